// What a level plate needs of the level map that fills it: collecting a
// level's offline income, plain or doubled, and the map's own component, on
// which a hidden plate's notification timer keeps counting. The level map
// implements it.
#pragma once

#include <cstdint>

namespace engine {
class Component;
}

class ILevelMap {
public:
    virtual ~ILevelMap() = default;
    virtual void GatherOfflineMoney(std::int32_t level) = 0;
    virtual void GatherOfflineMoneyWithAds(std::int32_t level) = 0;
    virtual engine::Component& MapComponent() = 0;
};
