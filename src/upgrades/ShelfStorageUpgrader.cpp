/*
 * Makes a storage the object of the station's building upgrades and checks at authoring time that
 * its capacity table fits. Upgrade behaviour is the base station's, unchanged. The check asks the
 * storage how much its layout can hold and reports an error against the station's table.
 */
#include "upgrades/ShelfStorageUpgrader.h"

#include <algorithm>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldVisitor.h"
#include "storages/BaseStorage.h"

void ShelfStorageUpgrader::Fields(engine::FieldVisitor& v) {
    BaseWorkerUpgrader::Fields(v);
    v.Field("_storage", _storage);
}

IUpgradable* ShelfStorageUpgrader::BuildingObject() const { return _storage; }
std::string ShelfStorageUpgrader::BuildingRecordName() const { return gameObject().Name() + "storage"; }
std::string ShelfStorageUpgrader::WorkerRecordName() const { return gameObject().Name() + "assistant"; }

// A capacity past the slots would show a count the shelf can never reach,
// while loaders refuse every item beyond its room.
void ShelfStorageUpgrader::CheckCapacityFits(ShelfStorageUpgrader& station, engine::AuthoringContext& context) {
    if (!station._storage) return;
    // Starting from 0 lets an empty table pass whenever the room is not negative.
    std::int32_t largest = 0;
    for (std::int32_t value : station.BuildingInfo().CapacityUpgradeInfo().ValueOnlevels()) largest = std::max(largest, value);
    const std::int32_t room = station._storage->RoomForCapacity();
    // A capacity equal to the room fits: with room for 6, a table ending in 6 passes and one
    // ending in 8 is reported.
    if (largest <= room) return;
    context.Error("_buildingInfo", "capacity " + std::to_string(largest) + " is more than " +
                                       station._storage->gameObject().Path() + " has room for (" + std::to_string(room) +
                                       ")");
}
