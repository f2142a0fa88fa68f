// The thief's bag: an assistant's carrier of kind Money that money piles hand
// their bills to, as far as it has room. The bills stay in the pile's record
// until the raid ends.
#pragma once

#include "gatherers/AssistantGatherer.h"
#include "gatherers/IMoneyGatherer.h"

class ThiefGatherer : public AssistantGatherer, public IMoneyGatherer {
public:
    bool KeepsBillsInPileRecord() const override { return true; }
};
