/*
 * Drives a counter's worker along one of two chains, with OnArrived as the switch: flags set
 * before a walk say what to do when it ends. Standing, MakeOrder walks to the goods,
 * GatherOrderRoutine picks them up and GoToLoadPoint brings them back, while two timers drive the
 * retries. Gathering, SelectStorage picks a path, FindResource walks to its source, GoToLoadPoint
 * carries the load and GoToTrashcan decides about leftovers. _currentStorage points into
 * _storagesWithPath, so that vector must not be resized after Start.
 */
#include "staff/Cashier.h"

#include <algorithm>

#include "customers/ConsumersQueue.h"
#include "customers/OrderGenerator.h"
#include "customers/OrderLoader.h"
#include "gatherers/AssistantGatherer.h"
#include "items/BaseCarriedObject.h"
#include "items/Order.h"
#include "movement/NPCMover.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/tween/TweenManager.h"
#include "production/BaseFabric.h"
#include "storages/BaseStorage.h"
#include "storages/CashTableStorage.h"
#include "storages/Storage.h"

Cashier::Cashier() = default;
Cashier::~Cashier() = default;

void Cashier::Fields(engine::FieldVisitor& v) {
    BaseWorkerAI::Fields(v);
    v.Field("_withGathering", _withGathering);
    v.Field("_standingWaitPoint", _standingWaitPoint);
    v.Field("_storagesWithPath", _storagesWithPath);
    v.Field("_orderLoader", _orderLoader);
    v.Field("_storagesWithQueue", _storagesWithQueue);
}

HumanGatherer* Cashier::Hands() const { return _gatherer; }

// Builds a new list without the dead handles, so it can be shorter than _orders. TryGather relies
// on the copy: MakeOrder clears _orders before it reads the list it was given.
std::vector<Order*> Cashier::Orders() const {
    std::vector<Order*> live;
    for (const engine::Handle<Order>& line : _orders) {
        if (Order* order = line.Get()) live.push_back(order);
    }
    return live;
}

void Cashier::Awake() {
    if (_withGathering) {
        BaseWorkerAI::Awake();
    } else {
        // With a jump time of 0.2 the try timer gets 0.2 s and the wait timer 0.4 s.
        // GatherLastItemEvent is not subscribed for a standing cashier, because GatherOrderRoutine
        // itself calls GoToLoadPoint when it has been through the lines.
        const float jumpTime = _gatherer ? _gatherer->JumpTime() : 0.2f;
        _tryGatherTimer = std::make_unique<CoroutineWrapper::TimerWithProbability>(*this, [this] { TryGather(); },
                                                                                   jumpTime, 1.f);
        _waitTimer = std::make_unique<CoroutineWrapper::TimerWithProbability>(*this, [this] { WaitTryGather(); },
                                                                              2.f * jumpTime, 1.f);
        if (_mover) {
            _mover->GoalAchievingEvent.Subscribe(static_cast<BaseMover*>(_mover), &BaseMover::StopMove);
            _moverLife.Reset(_mover);
        }
        if (_gatherer) _gatherer->PutLastItemEvent.Subscribe(this, &Cashier::OnHandsEmptied);
    }
    // In both ways this comes after the StopMove subscription. OnArrived may start the next walk,
    // and a StopMove running after it would halt that walk.
    if (_mover) _mover->GoalAchievingEvent.Subscribe(this, &Cashier::OnArrived);
}

void Cashier::Start() {
    if (_withGathering) {
        if (_gatherer) {
            for (ConsumableWithPath& path : _storagesWithPath) {
                if (path.GetStorage()) _gatherer->AddStorage(path.GetStorage());
                if (path.ResourceStorage()) _gatherer->AddStorage(path.ResourceStorage());
            }
        }
        if (!_storagesWithPath.empty()) _currentStorage = &_storagesWithPath.front();
        SubscribeEvents();
        TurnOnEvents();
        SelectStorage();
        return;
    }
    _gatherOrder = std::make_unique<CoroutineWrapper::CoroutineObject>(*this, [this] { return GatherOrderRoutine(); });
    _gatherWaiter = engine::WaitForSeconds{_gatherer ? _gatherer->JumpTime() : 0.2f};
    if (_standingWaitPoint) SetWaitPoint(_standingWaitPoint);
    if (!_storagesWithPath.empty()) _currentStorage = &_storagesWithPath.front();
    WalkTo(_waitPoint);
}

// One handler for every arrival: it does what the walk was for.
void Cashier::OnArrived() {
    if (!_withGathering && _waitPoint) {
        // After every walk it turns the way its wait point faces.
        engine().Tweens().Rotate(transform(), _waitPoint->Rotation().EulerAngles(), 0.1f);
    }
    // The flag is cleared first, so one MakeOrder walk starts one gathering; the return keeps the
    // other arrival actions out of it.
    if (_gatherOnArrival) {
        _gatherOnArrival = false;
        GatherOrder();
        return;
    }
    // A round of a field goes on from arrival to arrival until the flag is cleared, as
    // GoToLoadPoint does when the load is complete.
    if (_changingPosition) ChangePosition();
    if (_unloadOnArrival) {
        _unloadOnArrival = false;
        OnArrivedAtLoadPoint();
    }
}

// ---- standing cashier

void Cashier::MakeOrder(const std::vector<Order*>& orders) {
    if (_mover && _mover->Agent()) _mover->Agent()->SetEnabled(true);
    // With goods still in hand the new lines are not taken over; the earlier ones stay.
    if (_gatherer && !_gatherer->Stack().IsEmpty()) return;
    _orders.clear();
    for (Order* order : orders) _orders.emplace_back(order);
    // Set before the check on goods, so that an order that can't be served yet is kept and
    // TryGather can take it up later.
    _hasOrder = true;
    if (!CheckAvailableResouces()) return;
    if (_storagesWithPath.empty()) return;
    _gatherOnArrival = true;
    WalkTo(_storagesWithPath.front().GetCurrentPoint());
}

// One incomplete line whose kind lies on the sales counter is enough. No counter, no live lines or
// only complete lines give false.
bool Cashier::CheckAvailableResouces() const {
    const CashTableStorage* counter = _orderLoader ? _orderLoader->CashTableStorage() : nullptr;
    if (!counter) return false;
    for (Order* order : Orders()) {
        if (!order->IsComplete() && counter->HasItemOf(order->ConsumableType())) return true;
    }
    return false;
}

void Cashier::GatherOrder() {
    if (_gatherOrder) _gatherOrder->Start();
}

engine::Routine Cashier::GatherOrderRoutine() {
    CashTableStorage* counter = _orderLoader ? _orderLoader->CashTableStorage() : nullptr;
    for (const engine::Handle<Order>& line : _orders) {
        while (counter && _gatherer) {
            // The handle is read anew on each pass, since the line may have gone during the wait
            // below. A break leaves only this line and goes on to the next.
            const Order* order = line.Get();
            if (!order || !counter->HasItemOf(order->ConsumableType())) break;
            // For a line of 3 with 1 already delivered, lacking is 2, so picking up stops once the
            // hands hold 2 of that kind.
            const std::int32_t lacking = order->Count() - order->CurrentCount();
            if (_gatherer->Stack().GetCountOf(order->ConsumableType()) >= lacking) break;
            BaseCarriedObject* item = counter->GetObjectOf(order->ConsumableType());
            if (!item) break;
            _gatherer->Gather(item);
            co_await _gatherWaiter;
        }
    }
    // Set only after gathering, so that the hands going empty restarts the try timer. The wait
    // timer leads to the same retry without that event.
    _tryOnHandsEmptied = true;
    if (_waitTimer) _waitTimer->Start();
    GoToLoadPoint();
}

void Cashier::WaitTryGather() {
    if (_tryGatherTimer) _tryGatherTimer->Start();
}

void Cashier::OnHandsEmptied() {
    if (_tryOnHandsEmptied) WaitTryGather();
}

void Cashier::TryGather() {
    if (!_hasOrder) return;
    // The gathering routine walks through _orders across its waits, so this retry must not replace
    // the list while it runs.
    if (_gatherOrder && _gatherOrder->IsProcessing()) return;
    if (_gatherer && !_gatherer->Stack().IsEmpty()) return;
    if (!CheckAvailableResouces()) return;
    _tryOnHandsEmptied = false;
    const std::vector<Order*> live = Orders();
    if (std::any_of(live.begin(), live.end(), [](const Order* o) { return !o->IsComplete(); })) {
        MakeOrder(live);
        return;
    }
    _orders.clear();
    _hasOrder = false;
}

// ---- both

void Cashier::GoToLoadPoint() {
    // Events go off and busy goes on before the walk, so a storage event can't re-plan it. Only a
    // gathering cashier marks the arrival for unloading.
    TurnOffEvents();
    SetIsBusy(true);
    SetGoingToTrashcan(false);
    _changingPosition = false;
    if (_withGathering) {
        _unloadOnArrival = true;
        if (_gatherer) _gatherer->SetNeededCount(_gatherer->Stack().MaxSize());
    }
    if (_currentStorage) WalkTo(_currentStorage->LoadPoint());
}

// Unlike GoToLoadPoint, this leaves the busy flag, the events and the needed count as they are.
void Cashier::WalkToLoadPoint() {
    _unloadOnArrival = true;
    if (_currentStorage) WalkTo(_currentStorage->LoadPoint());
}

// ---- gathering cashier

void Cashier::SubscribeEvents() {
    // A second call must not subscribe the handlers again, or one event would run them twice.
    if (_subscribed) return;
    _subscribed = true;
    if (_orderLoader) {
        _orderLoader->StartQuestEvent.Subscribe(this, &Cashier::OnEvent);
        _orderLoader->AddConsumableEvent.Subscribe(this, &Cashier::OnEvent);
        if (OrderGenerator* generator = _orderLoader->OrderGenerator())
            generator->FinishAddConsumableEvent.Subscribe(this, &Cashier::OnEvent);
    }
    for (ConsumableWithPath& path : _storagesWithPath) {
        if (BaseStorage* target = path.GetStorage()) {
            target->SuccessEvent.Subscribe(this, &Cashier::OnEvent);
            target->FailEvent.Subscribe(this, &Cashier::OnTargetFailed);
        }
        if (Storage* source = path.ResourceStorage(); source && source->Fabric())
            source->Fabric()->ProduceEvent.Subscribe(this, &Cashier::OnEvent);
    }
}

// The subscriptions are made once and switched by a flag, as the assistant's are.
void Cashier::TurnOnEvents() { _eventsOn = true; }
void Cashier::TurnOffEvents() { _eventsOn = false; }

void Cashier::OnEvent() {
    if (_eventsOn) SelectStorage();
}

void Cashier::OnTargetFailed() {
    if (_eventsOn) GoToTrashcan();
}

void Cashier::SelectStorage() {
    if (!_withGathering || IsBusy() || _storagesWithPath.empty()) return;
    const std::int32_t last = static_cast<std::int32_t>(_storagesWithPath.size()) - 1;
    // A result of -1 becomes 0, so with no workable path the first one is still looked at, and the
    // source check below decides. A path without a source storage passes that check.
    const std::int32_t i = std::clamp(FindStorageWithMinimalCount(), 0, last);
    ConsumableWithPath& path = _storagesWithPath[static_cast<std::size_t>(i)];
    if (!path.ResourceStorage() || !path.ResourceStorage()->IsEmpty()) {
        // Busy is set before FindResource, which clears it again when it finds that no trip can
        // start.
        SetIsBusy(true);
        FindResource(path);
        return;
    }
    SetIsBusy(false);
}

std::int32_t Cashier::QueueLength(const ConsumableWithPath& path) const {
    const BaseStorage* target = path.GetStorage();
    return target && target->Queue() ? static_cast<std::int32_t>(target->Queue()->Consumers().size()) : 0;
}

// Without a generator nothing counts as on offer, so the choice by fewest items then stays with
// the first available path.
bool Cashier::OnOffer(::ConsumableType kind) const {
    const ::OrderGenerator* generator = _orderLoader ? _orderLoader->OrderGenerator() : nullptr;
    if (!generator) return false;
    const auto& offered = generator->AvailableConsumables();
    return std::find(offered.begin(), offered.end(), kind) != offered.end();
}

std::int32_t Cashier::FindStorageWithMinimalCount() {
    const std::int32_t n = static_cast<std::int32_t>(_storagesWithPath.size());
    std::int32_t best = -1;
    // The first available path is the starting choice; the second loop only replaces it with a
    // better one.
    for (std::int32_t i = 0; i < n && best < 0; ++i) {
        if (_storagesWithPath[static_cast<std::size_t>(i)].IsAvailable()) best = i;
    }
    if (best < 0 || n == 1) return best;
    for (std::int32_t i = 0; i < n; ++i) {
        const ConsumableWithPath& path = _storagesWithPath[static_cast<std::size_t>(i)];
        const ConsumableWithPath& chosen = _storagesWithPath[static_cast<std::size_t>(best)];
        if (!path.GetStorage()) continue;
        // Only a strictly longer queue wins, so a tie keeps the choice already made: with queues
        // of 1, 3 and 3, no full target and the first path as the start, the second is chosen.
        if (_storagesWithQueue) {
            if (QueueLength(path) > QueueLength(chosen) && !path.GetStorage()->IsFull()) best = i;
            continue;
        }
        const bool fewer = !chosen.GetStorage() || path.GetStorage()->Count() < chosen.GetStorage()->Count();
        const bool sourceHasGoods = !path.ResourceStorage() || !path.ResourceStorage()->IsEmpty();
        if (OnOffer(path.ConsumableType()) && fewer && path.IsAvailable() && sourceHasGoods) best = i;
    }
    return best;
}

void Cashier::FindResource(ConsumableWithPath& path) {
    if (path.WayPoints().empty() || !path.WayPoints().front() ||
        !path.WayPoints().front()->gameObject().ActiveInHierarchy()) {
        SetIsBusy(false);  // its source is not built yet
        return;
    }
    path.Setup();
    _currentStorage = &path;
    if (_gatherer) {
        _gatherer->SetConsumableType(path.ConsumableType());
        _gatherer->SetNeededCount(CalculateNeededCount(path.ResourceStorage()));
    }
    // Fewer than two way points means fetching at one spot, with the source's fabric given to the
    // carrier. Two or more mean a round of a field, where each arrival leads on to the next point
    // and no fabric is set.
    if (path.WayPoints().size() < 2) {
        BaseFabric* fabric = path.ResourceStorage() ? path.ResourceStorage()->Fabric() : nullptr;
        if (_gatherer) _gatherer->SetFabric(fabric);
        // A fabric is found only through the source storage, so a non-null fabric means the source
        // may be read here.
        if (fabric && fabric->IsReady() && path.ResourceStorage()->IsEmpty()) {
            // Nothing to fetch: the fabric's next cycle wakes it.
            SetIsBusy(false);
            TurnOnEvents();
            return;
        }
    } else {
        _changingPosition = true;
        if (_gatherer) _gatherer->SetFabric(nullptr);
    }
    SetGoingToTrashcan(false);
    TurnOffEvents();
    WalkTo(path.GetCurrentPoint());
}

void Cashier::ChangePosition() {
    if (_currentStorage) WalkTo(_currentStorage->GetCurrentPoint());
}

void Cashier::GoToTrashcan() {
    // Also the arrival action at the load point, so the pending unload is dropped first.
    _unloadOnArrival = false;
    const std::int32_t carried = _gatherer ? _gatherer->Stack().Count() : 0;
    if (carried == 0) {
        SelectStorage();
        return;
    }
    const BaseStorage* target = _currentStorage ? _currentStorage->GetStorage() : nullptr;
    // The worker stays while the target has at least two free places. With a maximum of 10 it
    // stays at 8, and goes to the trashcan at 9 or 10.
    if (target && !target->IsFull() && target->Count() + 1 != target->MaxCount()) return;  // it goes on taking
    BaseWorkerAI::GoToTrashcan();
}

void Cashier::GoToWaitPoint() {
    // Both flags are cleared so that reaching the wait point neither continues a field round nor
    // unloads. The base call clears busy, which SelectStorage needs, and a new job may then
    // replace the walk to the wait point.
    _changingPosition = false;
    _unloadOnArrival = false;
    BaseWorkerAI::GoToWaitPoint();
    SelectStorage();
}

void Cashier::OnPutLastItem() {
    // The next job is picked on the spot, without a walk to the wait point first. Busy must be
    // cleared before SelectStorage, which returns at once while it is set.
    SetGoingToTrashcan(false);
    TurnOnEvents();
    SetIsBusy(false);
    SelectStorage();
}

void Cashier::OnPutNotLastItem() { GoToTrashcan(); }
