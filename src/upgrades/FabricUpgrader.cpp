#include "upgrades/FabricUpgrader.h"

#include "movement/DirectCamera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/scene/FieldVisitor.h"
#include "production/BaseFabric.h"

FabricUpgrader::~FabricUpgrader() = default;

void FabricUpgrader::Fields(engine::FieldVisitor& v) {
    BaseWorkerUpgrader::Fields(v);
    v.Field("_fabric", _fabric);
    v.Field("_buildingUpgraderParticle", _buildingUpgraderParticle);
}

IUpgradable* FabricUpgrader::BuildingObject() const { return _fabric; }
std::string FabricUpgrader::BuildingRecordName() const { return gameObject().Name() + "fabric" + scene().Name(); }
std::string FabricUpgrader::WorkerRecordName() const { return gameObject().Name() + "assistant" + scene().Name(); }

void FabricUpgrader::OnDestroy() {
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
    if (_buildingUpgraderParticle && GetDirectCamera() && !_burstPending) {
        _buildingUpgraderParticle->transform().SetPosition(_fabric->transform().Position());
        _burstPending = true;
        GetDirectCamera()->FovIncreasedEvent.Subscribe(this, &FabricUpgrader::BurstAtFabric);
    }
}

void FabricUpgrader::BurstAtFabric() {
    _burstPending = false;
    GetDirectCamera()->FovIncreasedEvent.Unsubscribe(this, &FabricUpgrader::BurstAtFabric);
    if (_buildingUpgraderParticle) _buildingUpgraderParticle->Play();
}
