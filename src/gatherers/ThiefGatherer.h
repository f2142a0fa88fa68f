// The thief's bag: an assistant's carrier of kind Money that money piles hand
// their bills to, as far as it has room.
#pragma once

#include "gatherers/AssistantGatherer.h"
#include "gatherers/IMoneyGatherer.h"

class ThiefGatherer : public AssistantGatherer, public IMoneyGatherer {};
