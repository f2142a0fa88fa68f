// Marks the carriers a money pile hands its bills to: the player and the
// thief. A money storage serves only available gatherers that carry this mark.
#pragma once

class IMoneyGatherer {
public:
    virtual ~IMoneyGatherer() = default;
    // Bills it takes stay in the pile's record until it gives them up (the
    // thief's bag); the player banks what it takes at once.
    virtual bool KeepsBillsInPileRecord() const { return false; }
};
