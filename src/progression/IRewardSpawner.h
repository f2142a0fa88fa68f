// What the quest needs of the reward burst: `count` × `modifier` bills
// scattered for the player to walk over. The level's reward spawner is one.
#pragma once

#include <cstdint>

class IRewardSpawner {
public:
    virtual ~IRewardSpawner() = default;
    virtual void SpawnReward(std::int32_t count, float modifier) = 0;
};
