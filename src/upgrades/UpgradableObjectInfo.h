// Ties one upgradable thing (the player, a fabric, a shelf, a counter, a
// worker) to its two upgrade tables, its record and its plate in the menu.
// Embedded in an upgrade station, which sets UpgradableObject and calls Init.
//
// Init loads the record and restores both levels, or, on a first start, gives
// level 1 of each table free and saves the record. A paid upgrade charges the
// next level's price (a balance equal to the price is enough), applies the new
// value, saves and raises SuccessEvent; it refuses, charging nothing, when the
// table is complete or the money is short. Out-of-range saved levels restore
// as follows: speed clamps a level above the table to its last value (at level
// MaxLevel - 1), capacity falls back to level 0 with its first value; a saved 0
// restores as level 0 with the first value, so the next purchase charges
// Costs()[0] and reaches level 1.
//
// While UpgradableObject is unset every operation does nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "frame/save/UpgraderModel.h"
#include "platform/events/Event.h"
#include "upgrades/UpgradeInfo.h"

namespace engine {
class Component;
class FieldVisitor;
}  // namespace engine
class IUpgradable;
class Player;
class UpgradePlate;
class IPlateOrder;

class UpgradableObjectInfo {
public:
    engine::Event<> SuccessEvent;

    UpgradableObjectInfo() = default;
    UpgradableObjectInfo(const UpgradableObjectInfo&) = delete;
    UpgradableObjectInfo& operator=(const UpgradableObjectInfo&) = delete;

    void Fields(engine::FieldVisitor& v);
    void Constructor(Player* player) { _player = player; }

    UpgradeInfo<float>& SpeedUpgradeInfo() { return _speedUpgradeInfo; }
    const UpgradeInfo<float>& SpeedUpgradeInfo() const { return _speedUpgradeInfo; }
    UpgradeInfo<std::int32_t>& CapacityUpgradeInfo() { return _capacityUpgradeInfo; }
    const UpgradeInfo<std::int32_t>& CapacityUpgradeInfo() const { return _capacityUpgradeInfo; }
    UpgradePlate* GetUpgradePlate() const { return _upgradePlate; }
    void SetUpgradePlate(UpgradePlate* plate) { _upgradePlate = plate; }
    IPlateOrder* UpgadeSorter() const { return _upgadeSorter; }
    void SetUpgadeSorter(IPlateOrder* sorter) { _upgadeSorter = sorter; }
    UpgraderModel& Model() { return _model; }
    const std::string& SaveName() const { return _saveName; }
    IUpgradable* UpgradableObject() const { return _upgradableObject; }
    // The station owning this info, which traces for it.
    void SetUpgradableObject(IUpgradable* object, engine::Component* station, std::string tracedName) {
        _upgradableObject = object;
        _station = station;
        _tracedName = std::move(tracedName);
    }
    bool IsFullComplete() const { return _speedUpgradeInfo.IsComplete() && _capacityUpgradeInfo.IsComplete(); }

    void Init(const std::string& saveName);
    // Paid with the player's money; with no player, the next level free (Init's level 1).
    bool UpgradeSpeed(Player* player);
    bool UpgradeCapacity(Player* player);
    // Restores a saved level, unpaid and unsaved.
    void UpgradeSpeed(std::int32_t level);
    void UpgradeCapacity(std::int32_t level);
    void ShowPlate();
    void SaveModel();

private:
    template <class T>
    bool Upgrade(UpgradeInfo<T>& table, Player* player, std::string_view track);
    template <class T>
    void Apply(UpgradeInfo<T>& table);
    void CheckMaxLevel();
    void Trace(std::string_view track, std::int32_t level, std::int32_t price);
    void TraceRefused(std::string_view reason);

    UpgradeInfo<float> _speedUpgradeInfo;
    UpgradeInfo<std::int32_t> _capacityUpgradeInfo;
    UpgradePlate* _upgradePlate = nullptr;
    IPlateOrder* _upgadeSorter = nullptr;
    Player* _player = nullptr;
    UpgraderModel _model;
    std::string _saveName;
    IUpgradable* _upgradableObject = nullptr;
    engine::Component* _station = nullptr;
    std::string _tracedName;
};
