// Marks the carriers a money pile hands its bills to: the player and the
// thief. A money storage serves only available gatherers that carry this mark.
#pragma once

class IMoneyGatherer {
public:
    virtual ~IMoneyGatherer() = default;
};
