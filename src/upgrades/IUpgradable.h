// Anything an upgrade station can make bigger or faster: the player, workers,
// fabrics, storages and counters.
#pragma once

#include <cstdint>

class IUpgradable {
public:
    virtual ~IUpgradable() = default;
    virtual void UpgradeSpeed(float speedValue) = 0;
    virtual void UpgradeCapacity(std::int32_t newValue) = 0;
};
