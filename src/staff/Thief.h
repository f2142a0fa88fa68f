// The raider of money piles. A pile hands its money to the thief's carrier
// while the thief stands on it; the raid itself (entry, escape, being caught)
// comes with the staff code.
#pragma once

#include "platform/core/Component.h"

class AssistantGatherer;

class Thief : public engine::Component {
public:
    // Carries the stolen money; its kind is Money.
    AssistantGatherer* Gatherer() const { return _gatherer; }

protected:
    AssistantGatherer* _gatherer = nullptr;
};
