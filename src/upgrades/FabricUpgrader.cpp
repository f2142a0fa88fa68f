/*
 * Adds a camera flight and a particle burst to the base station's building upgrades. An upgrade
 * that succeeds targets the fabric at once, but the burst waits for the camera's
 * FovIncreasedEvent. _burstPending tells whether that one-shot subscription is open, and the
 * upgrade, the burst and the teardown all rely on it. A separate authoring check compares the
 * capacity table with the fabric's storages.
 */
#include "upgrades/FabricUpgrader.h"

#include <algorithm>
#include <string>

#include "movement/DirectCamera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/ComponentRegistry.h"
#include "production/BaseFabric.h"
#include "storages/BaseStorage.h"

FabricUpgrader::~FabricUpgrader() = default;

void FabricUpgrader::Fields(engine::FieldVisitor& v) {
    BaseWorkerUpgrader::Fields(v);
    v.Field("_fabric", _fabric);
    v.Field("_buildingUpgraderParticle", _buildingUpgraderParticle);
}

IUpgradable* FabricUpgrader::BuildingObject() const { return _fabric; }
// The scene name is part of the record name, so stations with the same object name in differently
// named scenes keep separate records.
std::string FabricUpgrader::BuildingRecordName() const { return gameObject().Name() + "fabric" + scene().Name(); }
std::string FabricUpgrader::WorkerRecordName() const { return gameObject().Name() + "assistant" + scene().Name(); }

void FabricUpgrader::OnDestroy() {
    // An open subscription would leave the camera calling into a destroyed station. The camera may
    // be destroyed first, hence the IsDestroyed test.
    if (_burstPending && GetDirectCamera() && !GetDirectCamera()->IsDestroyed())
        GetDirectCamera()->FovIncreasedEvent.Unsubscribe(this, &FabricUpgrader::BurstAtFabric);
    BaseWorkerUpgrader::OnDestroy();
}

bool FabricUpgrader::UpgradeBuildingSpeed() {
    if (!BaseWorkerUpgrader::UpgradeBuildingSpeed()) return false;
    ShowUpgrade();
    return true;
}

bool FabricUpgrader::UpgradeBuildingCapacity() {
    if (!BaseWorkerUpgrader::UpgradeBuildingCapacity()) return false;
    ShowUpgrade();
    return true;
}

void FabricUpgrader::ShowUpgrade() {
    if (!_fabric) return;
    TargetTo(&_fabric->transform());
    // A second upgrade before the event finds the flag set and does not subscribe again, so two
    // quick upgrades share one burst.
    if (_buildingUpgraderParticle && GetDirectCamera() && !_burstPending) {
        _buildingUpgraderParticle->transform().SetPosition(_fabric->transform().Position());
        _burstPending = true;
        GetDirectCamera()->FovIncreasedEvent.Subscribe(this, &FabricUpgrader::BurstAtFabric);
    }
}

void FabricUpgrader::BurstAtFabric() {
    _burstPending = false;
    // Without this, later FOV events on the same camera would replay the burst with no upgrade
    // behind them.
    GetDirectCamera()->FovIncreasedEvent.Unsubscribe(this, &FabricUpgrader::BurstAtFabric);
    if (_buildingUpgraderParticle) _buildingUpgraderParticle->Play();
}

void FabricUpgrader::CheckCapacityFits(FabricUpgrader& station, engine::AuthoringContext& context) {
    if (!station._fabric) return;
    std::int32_t largest = 0;
    // The largest value decides for the whole table: with capacities 4, 8 and 12, a storage whose
    // max count is 10 is reported, while one of 12 passes.
    for (std::int32_t value : station.BuildingInfo().CapacityUpgradeInfo().ValueOnlevels()) largest = std::max(largest, value);
    auto check = [&](const BaseStorage* storage) {
        if (!storage || storage->GetMaxCount() >= largest) return;
        context.Error("_buildingInfo", "capacity " + std::to_string(largest) + " is more than " +
                                           storage->gameObject().Path() + " has room for (" +
                                           std::to_string(storage->GetMaxCount()) + ")");
    };
    check(station._fabric->OutputStorage());
    for (const InputStorageInfo& input : station._fabric->InputStorageInfos()) check(input.InputStorage());
}
