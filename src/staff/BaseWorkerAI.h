// The core every hired worker shares (assistant, cashier, waiter): the walks
// to a wait point and to the trashcan, the reactions to its carrier's events,
// and the speed and capacity upgrades. The trashcan opens its lid for any
// worker and takes items only from one that is heading there to throw
// leftovers away.
//
// Every arrival stops the walk; the carrier's GatherLastItemEvent sends the
// worker to unload (GoToLoadPoint), PutLastItemEvent and PutNotLastItemEvent
// tell it whether it is empty now. Subclasses pick the jobs.
#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "storages/ITrashcanThrowing.h"
#include "upgrades/IUpgradable.h"

namespace engine {
class Transform;
}
class AssistantGatherer;
class NPCMover;
class Storage;

class BaseWorkerAI : public engine::Component, public IUpgradable, public ITrashcanThrowing {
public:
    void Fields(engine::FieldVisitor& v) override;

    AssistantGatherer* Gatherer() const { return _gatherer; }
    NPCMover* Mover() const { return _mover; }
    engine::Transform* WaitPoint() const { return _waitPoint; }
    engine::Transform* TrashcanThrowPoint() const { return _trashcanThrowPoint; }
    bool IsBusy() const { return _isBusy; }
    // On its way to the trashcan, or standing at it.
    bool GoingToTrashcan() const { return _goingToTrashcan; }

    void UpgradeSpeed(float value) override;
    void UpgradeCapacity(std::int32_t value) override;

    // The reactions, public as the events they are subscribed to name them.
    virtual void TurnOnEvents() = 0;
    virtual void SelectStorage() = 0;
    virtual void TurnOffEvents() = 0;
    virtual void GoToLoadPoint() = 0;
    virtual void GoToTrashcan();
    virtual void OnPutLastItem();
    virtual void OnPutNotLastItem();
    virtual void GoToWaitPoint();

protected:
    void SetGoingToTrashcan(bool going) { _goingToTrashcan = going; }
    void SetIsBusy(bool busy) { _isBusy = busy; }
    void SetWaitPoint(engine::Transform* point) { _waitPoint = point; }

    void Awake() override;
    void OnDestroy() override;

    // The load to fetch from a source: the carrier's whole capacity.
    virtual std::int32_t CalculateNeededCount(Storage* resourceStorage);

    void WalkTo(engine::Transform* target);

    engine::Transform* _waitPoint = nullptr;
    engine::Transform* _trashcanThrowPoint = nullptr;
    NPCMover* _mover = nullptr;
    // The same mover, to know in OnDestroy whether it still stands.
    engine::Handle<NPCMover> _moverLife;
    AssistantGatherer* _gatherer = nullptr;

private:
    bool _isBusy = false;
    bool _goingToTrashcan = false;
};
