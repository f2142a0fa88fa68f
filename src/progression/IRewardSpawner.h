// What the quest needs of the reward burst: `count` × `modifier` bills
// scattered for the player to walk over, or a burst worth an amount of money.
// The level's reward spawner is one.
#pragma once

#include <cstdint>

class IRewardSpawner {
public:
    virtual ~IRewardSpawner() = default;
    virtual void SpawnReward(std::int32_t count, float modifier) = 0;
    // `money` × `modifier` in whole bills of the level's money, the part below
    // one bill straight into the player's balance.
    virtual void SpawnRewardMoney(std::int32_t money, float modifier) = 0;
};
