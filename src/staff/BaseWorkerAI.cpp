/*
 * Joins a worker's mover and carrier: Awake subscribes the reactions, and these set the busy and
 * trashcan flags, switch the subclass's events and start the next walk. A leftover load leads to
 * the trashcan, an emptied carrier to the wait point. A missing mover, carrier or walk target is
 * skipped rather than treated as an error.
 */
#include "staff/BaseWorkerAI.h"

#include "gatherers/AssistantGatherer.h"
#include "movement/NPCMover.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/scene/FieldVisitor.h"
#include "storages/Storage.h"

void BaseWorkerAI::Fields(engine::FieldVisitor& v) {
    v.Field("_waitPoint", _waitPoint);
    v.Field("_trashcanThrowPoint", _trashcanThrowPoint);
    v.Field("_mover", _mover);
    v.Field("_gatherer", _gatherer);
}

void BaseWorkerAI::UpgradeSpeed(float value) {
    if (_mover && _mover->Agent()) _mover->Agent()->SetSpeed(value);
}

void BaseWorkerAI::UpgradeCapacity(std::int32_t value) {
    if (_gatherer) _gatherer->Stack().UpgradeCapacity(value);
}

void BaseWorkerAI::Awake() {
    if (_mover) {
        _mover->GoalAchievingEvent.Subscribe(static_cast<BaseMover*>(_mover), &BaseMover::StopMove);
        _moverLife.Reset(_mover);
    }
    if (_gatherer) {
        // Pointers to virtual methods dispatch on the object, so a subclass's overrides run here.
        _gatherer->GatherLastItemEvent.Subscribe(this, &BaseWorkerAI::GoToLoadPoint);
        _gatherer->PutLastItemEvent.Subscribe(this, &BaseWorkerAI::OnPutLastItem);
        _gatherer->PutNotLastItemEvent.Subscribe(this, &BaseWorkerAI::OnPutNotLastItem);
    }
    TurnOnEvents();
}

// The worker's own subscriptions end with it. The mover's stop on arrival is
// the mover's subscription, made for this worker: it ends here, if the mover
// still stands.
void BaseWorkerAI::OnDestroy() {
    if (NPCMover* mover = _moverLife.Get())
        mover->GoalAchievingEvent.Unsubscribe(static_cast<BaseMover*>(mover), &BaseMover::StopMove);
}

void BaseWorkerAI::WalkTo(engine::Transform* target) {
    if (_mover && target) _mover->MoveToTarget(target);
}

// The worker stays busy with its events off for the trip; GoToWaitPoint undoes both.
void BaseWorkerAI::GoToTrashcan() {
    SetGoingToTrashcan(true);
    if (_mover) _mover->GoalAchievingEvent.Unsubscribe(this, &BaseWorkerAI::GoToTrashcan);
    SetIsBusy(true);
    if (_gatherer) _gatherer->SetConsumableType(::ConsumableType::Null);
    TurnOffEvents();
    WalkTo(_trashcanThrowPoint);
}

void BaseWorkerAI::GoToWaitPoint() {
    SetGoingToTrashcan(false);
    if (_mover) _mover->GoalAchievingEvent.Unsubscribe(this, &BaseWorkerAI::GoToWaitPoint);
    TurnOnEvents();
    SetIsBusy(false);
    WalkTo(_waitPoint);
}

// GoToWaitPoint is virtual, so a subclass's version runs here and may start a new job before this
// returns.
void BaseWorkerAI::OnPutLastItem() {
    if (_mover) _mover->GoalAchievingEvent.Unsubscribe(this, &BaseWorkerAI::OnPutLastItem);
    GoToWaitPoint();
    SetGoingToTrashcan(false);
}

void BaseWorkerAI::OnPutNotLastItem() { GoToTrashcan(); }

// Besides giving the count, it registers the carrier with the source. A capacity of 6 gives 6,
// whatever the source holds; no carrier gives 0.
std::int32_t BaseWorkerAI::CalculateNeededCount(Storage* resourceStorage) {
    if (resourceStorage && _gatherer) resourceStorage->AddTargetedAssistant(_gatherer);
    return _gatherer ? _gatherer->Stack().MaxSize() : 0;
}
