// The station of a building that can have an assistant: the building's tables
// and record (which also remembers the hire), the worker's tables and record,
// and the worker itself, inactive until hired.
//
// Hiring: the linked hiring place's CompleteHiringEvent, TryCreateAssistant()
// for the price of _createAssistantCost, or, at creation, a saved hire. The
// worker's plate joins the menu then. After a paid upgrade the camera shows
// what was upgraded: fabrics get a flight and a particle burst, workers are
// followed by the camera while they walk, shelves and counters move no camera.
//
// Record names: each concrete station says them (BuildingRecordName,
// WorkerRecordName); they are built from the station's object name.
#pragma once

#include <string>
#include <vector>

#include "frame/save/UpgraderModel.h"
#include "platform/events/Event.h"
#include "upgrades/BaseUpgrader.h"
#include "upgrades/UpgradableObjectInfo.h"

namespace engine {
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace engine
class BaseWorkerAI;
class UIMenu;
class DirectCamera;
class FollowCamera;
class IUpgradable;
class Player;

class BaseWorkerUpgrader : public BaseUpgrader {
public:
    // The station's record and its worker's, named by the concrete station.
    std::vector<std::string> RecordFileNames() const override { return {BuildingRecordName(), WorkerRecordName()}; }
    ~BaseWorkerUpgrader() override;

    void Fields(engine::FieldVisitor& v) override;
    void Constructor(Player* player, DirectCamera* dCamera, FollowCamera* fCamera, UIMenu* menu);
    void Inject(engine::Container& container) override;

    UpgradableObjectInfo& BuildingInfo() { return _buildingInfo; }
    UpgradableObjectInfo& HelperWorkerInfo() { return _helperWorkerInfo; }
    BaseWorkerAI* Worker() const { return _worker; }
    Player* GetPlayer() const { return _player; }
    DirectCamera* GetDirectCamera() const { return _directCamera; }

    void Activate() override;
    void TryCreateAssistant();

    virtual bool UpgradeBuildingSpeed();
    virtual bool UpgradeBuildingCapacity();
    virtual void UpgradeAssistantSpeed();
    virtual void UpgradeAssistantCapacity();

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

protected:
    virtual IUpgradable* BuildingObject() const = 0;
    virtual std::string BuildingRecordName() const = 0;
    virtual std::string WorkerRecordName() const = 0;
    virtual void BeforeInit() {}

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    virtual void TargetTo(engine::Transform* target);
    virtual void TargetToDinamic(engine::Transform* target);
    virtual void CreateAssistant();
    void CloseMenu();

    engine::ParticleSystem* _characterUpgraderParticle = nullptr;

private:
    void BindButtons();

    UpgradableObjectInfo _buildingInfo;
    UpgradableObjectInfo _helperWorkerInfo;
    BaseWorkerAI* _worker = nullptr;
    Player* _player = nullptr;
    DirectCamera* _directCamera = nullptr;
    FollowCamera* _followCamera = nullptr;
    UIMenu* _menu = nullptr;
    float _standingSpeed = 0.f;
    bool _hired = false;
};
