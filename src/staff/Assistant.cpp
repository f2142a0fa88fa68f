/*
 * Keeps production supplied by sending a worker to the target storage that holds the fewest items,
 * gathering for it and unloading there. SelectStorage starts Select, which picks a path and hands
 * it to FindResource; GoToLoadPoint then leads back to the target, and OnPutLastItem begins the
 * next round. Arrivals are told apart by _changingPosition and _unloadOnArrival, while the busy
 * state and _eventsOn decide whether a change at a target may start a new choice.
 */
#include "staff/Assistant.h"

#include "gatherers/AssistantGatherer.h"
#include "movement/NPCMover.h"
#include "platform/scene/FieldVisitor.h"
#include "production/BaseFabric.h"
#include "storages/BaseStorage.h"
#include "storages/Storage.h"

Assistant::~Assistant() = default;

void Assistant::Fields(engine::FieldVisitor& v) {
    BaseWorkerAI::Fields(v);
    v.Field("_storagesWithPath", _storagesWithPath);
}

void Assistant::Awake() {
    _selectRoutine = std::make_unique<CoroutineWrapper::CoroutineObject>(*this, [this] { return Select(); });
    SubscribeToTargets();
    BaseWorkerAI::Awake();
    if (_mover) _mover->GoalAchievingEvent.Subscribe(this, &Assistant::OnArrived);
}

// After the mover has stopped: on round a field, or unload at the target.
void Assistant::OnArrived() {
    if (_changingPosition) ChangePosition();
    if (_unloadOnArrival) {
        _unloadOnArrival = false;
        GoToTrashcan();
    }
}

void Assistant::Start() {
    if (_gatherer) {
        for (StorageWithPath& path : _storagesWithPath) {
            if (path.GetStorage()) _gatherer->AddStorage(path.GetStorage());
            if (path.ResourceStorage()) _gatherer->AddStorage(path.ResourceStorage());
        }
    }
    if (!_storagesWithPath.empty()) _currentStorage = &_storagesWithPath.front();
    SelectStorage();
}

// The subscriptions are made once, when created, and the events are switched
// on and off by a flag: a worker busy all day then never touches the heap for
// its event lists.
void Assistant::TurnOnEvents() { _eventsOn = true; }

void Assistant::TurnOffEvents() { _eventsOn = false; }

// Once, when created; the subscriptions end with the worker.
void Assistant::SubscribeToTargets() {
    for (StorageWithPath& path : _storagesWithPath) {
        if (BaseStorage* target = path.GetStorage()) {
            target->SuccessEvent.Subscribe(this, &Assistant::OnTargetChanged);
            if (BaseFabric* fabric = target->Fabric()) fabric->ProduceEvent.Subscribe(this, &Assistant::OnTargetChanged);
        }
        if (Storage* source = path.ResourceStorage()) {
            if (BaseFabric* fabric = source->Fabric()) fabric->ProduceEvent.Subscribe(this, &Assistant::OnTargetChanged);
        }
    }
}

void Assistant::OnTargetChanged() {
    if (_eventsOn) SelectStorage();
}

void Assistant::SelectStorage() {
    if (_mover) _mover->GoalAchievingEvent.Unsubscribe(Self(), &BaseWorkerAI::SelectStorage);
    if (!IsBusy() && _selectRoutine) _selectRoutine->Start();
}

// Counts are read a frame after the request. The strict comparison keeps the first of equals:
// targets holding 4, 2 and 2 give the second path. A first path without a target gives way to the
// first one that has one.
engine::Routine Assistant::Select() {
    co_await engine::WaitForFrame{};
    if (_storagesWithPath.empty()) co_return;
    StorageWithPath* best = &_storagesWithPath.front();
    if (_storagesWithPath.size() >= 2) {
        for (StorageWithPath& path : _storagesWithPath) {
            if (!path.GetStorage()) continue;
            if (!best->GetStorage() || path.GetStorage()->Count() < best->GetStorage()->Count()) best = &path;
        }
    }
    // Going to wait returns before TurnOffEvents, so the event flag stays as it was and a change
    // at a target can still bring a new choice.
    if (!best->GetStorage() || best->GetStorage()->IsFull()) {
        GoToWaitPoint();
        co_return;
    }
    // With a resource storage the worker becomes busy only in GoToLoadPoint, so until then
    // SelectStorage may still choose again.
    if (!best->ResourceStorage()) SetIsBusy(true);
    TurnOffEvents();
    FindResource(*best);
}

// The path must have a target storage, which Select has checked. Fewer than two way points means
// one gathering spot tied to the source's fabric; with two or more the fabric is cleared and each
// arrival asks the path for its point again.
void Assistant::FindResource(StorageWithPath& path) {
    path.Setup();
    _currentStorage = &path;
    if (_gatherer) {
        _gatherer->SetConsumableType(path.GetStorage()->ConsumableType());
        _gatherer->SetNeededCount(CalculateNeededCount(path.ResourceStorage()));
        if (path.WayPoints().size() < 2) {
            _gatherer->SetFabric(path.ResourceStorage() ? path.ResourceStorage()->Fabric() : nullptr);
        } else {
            _gatherer->SetFabric(nullptr);
            _changingPosition = true;
        }
    }
    SetGoingToTrashcan(false);
    WalkTo(path.GetCurrentPoint());
}

void Assistant::ChangePosition() {
    if (_currentStorage) WalkTo(_currentStorage->GetCurrentPoint());
}

void Assistant::GoToLoadPoint() {
    TurnOffEvents();
    SetIsBusy(true);
    SetGoingToTrashcan(false);
    // Cleared before the walk, or the arrival at the load point would send the worker on round the
    // field.
    _changingPosition = false;
    _unloadOnArrival = true;
    if (_currentStorage) WalkTo(_currentStorage->LoadPoint());
}

void Assistant::GoToTrashcan() {
    _unloadOnArrival = false;
    const std::int32_t carried = _gatherer ? _gatherer->Stack().Count() : 0;
    BaseStorage* target = _currentStorage ? _currentStorage->GetStorage() : nullptr;
    // One free place left counts here: a target with 9 of 10, items in hand and another path to
    // serve send the worker to the trashcan.
    if (carried > 0 && target && target->Count() + 1 == target->MaxCount() && _storagesWithPath.size() > 1) {
        BaseWorkerAI::GoToTrashcan();
        return;
    }
    if (carried == 0) SelectStorage();
    // Otherwise it stands where it is: the target goes on taking items.
}

void Assistant::OnPutLastItem() {
    SetGoingToTrashcan(false);
    TurnOnEvents();
    // Must come before SelectStorage, which does nothing for a busy worker.
    SetIsBusy(false);
    SelectStorage();
}

void Assistant::GoToWaitPoint() {
    _changingPosition = false;
    BaseWorkerAI::GoToWaitPoint();
}
