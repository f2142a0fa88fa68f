// The carrier of a hired worker (and of the waiter and the thief). A source
// storage shares its load among the assistants that chose it by setting each
// one's NeededCount: how many items to gather before delivering.
#pragma once

#include <cstdint>

#include "gatherers/HumanGatherer.h"
#include "gatherers/IFieldGatherer.h"

class AssistantGatherer : public HumanGatherer, public IFieldGatherer {
public:
    std::int32_t NeededCount() const { return _neededCount; }
    void SetNeededCount(std::int32_t count) { _neededCount = count; }

private:
    std::int32_t _neededCount = 0;
};
