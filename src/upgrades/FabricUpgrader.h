// The station of a fabric: its speed and capacity tables (records
// NAME + "fabric" + scene, NAME + "assistant" + scene). A building upgrade
// flies the camera to the fabric and bursts the "FabricParticle" there.
#pragma once

#include "upgrades/BaseWorkerUpgrader.h"

class BaseFabric;
namespace engine {
class AuthoringContext;
}

class FabricUpgrader final : public BaseWorkerUpgrader {
public:
    ~FabricUpgrader() override;

    void Fields(engine::FieldVisitor& v) override;

    BaseFabric* Fabric() const { return _fabric; }
    bool UpgradeBuildingSpeed() override;
    bool UpgradeBuildingCapacity() override;

    // Authoring rule: every capacity of the table fits each of the fabric's storages.
    static void CheckCapacityFits(FabricUpgrader& station, engine::AuthoringContext& context);

protected:
    IUpgradable* BuildingObject() const override;
    std::string BuildingRecordName() const override;
    std::string WorkerRecordName() const override;
    void OnDestroy() override;

private:
    void ShowUpgrade();
    void BurstAtFabric();

    BaseFabric* _fabric = nullptr;
    engine::ParticleSystem* _buildingUpgraderParticle = nullptr;
    bool _burstPending = false;
};
