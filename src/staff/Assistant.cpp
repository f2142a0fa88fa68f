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
    BaseWorkerAI::Awake();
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

void Assistant::OnDestroy() {
    TurnOffEvents();
    if (_mover && !_mover->IsDestroyed()) {
        _mover->GoalAchievingEvent.Unsubscribe(this, &Assistant::ChangePosition);
        _mover->GoalAchievingEvent.Unsubscribe(Self(), &BaseWorkerAI::SelectStorage);
        _mover->GoalAchievingEvent.Unsubscribe(Self(), &BaseWorkerAI::GoToTrashcan);
    }
    BaseWorkerAI::OnDestroy();
}

// Subscribed once however often it is asked: a worker re-plans once per change.
void Assistant::TurnOnEvents() {
    if (_eventsOn) return;
    _eventsOn = true;
    for (StorageWithPath& path : _storagesWithPath) {
        if (BaseStorage* target = path.GetStorage()) {
            target->SuccessEvent.Subscribe(Self(), &BaseWorkerAI::SelectStorage);
            if (target->Fabric()) target->Fabric()->ProduceEvent.Subscribe(Self(), &BaseWorkerAI::SelectStorage);
        }
        if (Storage* source = path.ResourceStorage(); source && source->Fabric())
            source->Fabric()->ProduceEvent.Subscribe(Self(), &BaseWorkerAI::SelectStorage);
    }
}

void Assistant::TurnOffEvents() {
    if (!_eventsOn) return;
    _eventsOn = false;
    for (StorageWithPath& path : _storagesWithPath) {
        if (BaseStorage* target = path.GetStorage(); target && !target->IsDestroyed()) {
            target->SuccessEvent.Unsubscribe(Self(), &BaseWorkerAI::SelectStorage);
            if (target->Fabric() && !target->Fabric()->IsDestroyed())
                target->Fabric()->ProduceEvent.Unsubscribe(Self(), &BaseWorkerAI::SelectStorage);
        }
        if (Storage* source = path.ResourceStorage();
            source && !source->IsDestroyed() && source->Fabric() && !source->Fabric()->IsDestroyed())
            source->Fabric()->ProduceEvent.Unsubscribe(Self(), &BaseWorkerAI::SelectStorage);
    }
}

void Assistant::SelectStorage() {
    if (_mover) _mover->GoalAchievingEvent.Unsubscribe(Self(), &BaseWorkerAI::SelectStorage);
    if (!IsBusy() && _selectRoutine) _selectRoutine->Start();
}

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
    if (!best->GetStorage() || best->GetStorage()->IsFull()) {
        GoToWaitPoint();
        co_return;
    }
    if (!best->ResourceStorage()) SetIsBusy(true);
    TurnOffEvents();
    FindResource(*best);
}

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
            if (_mover && !_changingPosition) {
                _changingPosition = true;
                _mover->GoalAchievingEvent.Subscribe(this, &Assistant::ChangePosition);
            }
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
    if (_mover) {
        if (_changingPosition) {
            _changingPosition = false;
            _mover->GoalAchievingEvent.Unsubscribe(this, &Assistant::ChangePosition);
        }
        _mover->GoalAchievingEvent.Subscribe(Self(), &BaseWorkerAI::GoToTrashcan);
    }
    if (_currentStorage) WalkTo(_currentStorage->LoadPoint());
}

void Assistant::GoToTrashcan() {
    if (_mover) _mover->GoalAchievingEvent.Unsubscribe(Self(), &BaseWorkerAI::GoToTrashcan);
    const std::int32_t carried = _gatherer ? _gatherer->Stack().Count() : 0;
    BaseStorage* target = _currentStorage ? _currentStorage->GetStorage() : nullptr;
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
    SetIsBusy(false);
    SelectStorage();
}

void Assistant::GoToWaitPoint() {
    if (_mover && _changingPosition) {
        _changingPosition = false;
        _mover->GoalAchievingEvent.Unsubscribe(this, &Assistant::ChangePosition);
    }
    BaseWorkerAI::GoToWaitPoint();
}
