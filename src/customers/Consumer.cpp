/*
 * Takes a pooled customer through one visit, mostly by events. StartQuest stores the order;
 * reaching the goal leads through RotateToTrade and a timer to PrepareForTrade, which marks the
 * customer ready. AddConsumable adds up _cost until the gatherer's stack is empty, then
 * CompleteQuest pays, and the closed box leads to GatherBox and CompletedQuestEvent. The steps
 * subscribe to shared objects as they go, so OnSpawned and OnDespawned must remove what an
 * interrupted visit left behind.
 */
#include "customers/Consumer.h"

#include <algorithm>
#include <cmath>

#include "items/Order.h"
#include "frame/coroutines/Timer.h"
#include "gatherers/ConsumerGatherer.h"
#include "customers/CarriedBox.h"
#include "movement/NPCMover.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/random/Random.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/trace/TraceEvents.h"
#include "platform/trace/TraceLog.h"
#include "platform/tween/TweenManager.h"
#include "presentation/BoxAnimation.h"
#include "presentation/ConsumerGathererView.h"
#include "storages/MoneyStorage.h"
#include "storages/Trashcan.h"

Consumer* Consumer::Factory::Create() const {
    if (!pool_) return nullptr;
    return pool_->Spawn().GetComponent<Consumer>();
}

Consumer::Consumer() = default;
Consumer::~Consumer() = default;

void Consumer::Fields(engine::FieldVisitor& v) {
    v.Field("_mover", _mover);
    v.Field("_box", _box);
    v.Field("_rotationDuration", _rotationDuration);
    v.Field("_gatherer", _gatherer);
    v.Field("_customerModels", _customerModels);
    v.Field("_baseCustomerAnimator", _baseCustomerAnimator);
    v.Field("_vipCustomerModels", _vipCustomerModels);
    v.Field("_vipCustomerAnimators", _vipCustomerAnimators);
}

void Consumer::Awake() {
    _moneyBost = 1.f;
    if (_box) {
        // Remembered before the box is first carried off, because GatherBox pushes it onto the
        // gatherer and ResetBox has to find the way back.
        _startBoxPos = _box->transform().LocalPosition();
        // Subscribed once for the object's whole life; the pool callbacks leave it in place,
        // unlike the handlers on the mover and the trashcan.
        if (BoxAnimation* animation = _box->BoxAnimation()) animation->ClosedEvent.Subscribe(this, &Consumer::GatherBox);
    }
    // Runs as long as the turn in RotateToTrade, so the customer becomes ready when the turn is
    // done.
    _prepareForTradeTimer =
        std::make_unique<CoroutineWrapper::Timer>(*this, [this] { PrepareForTrade(); }, _rotationDuration, false);
    if (_id.empty()) _id = gameObject().Name();
}

// ---- pool

void Consumer::ForgetMoverHandlers() {
    if (!_mover) return;
    _mover->GoalAchievingEvent.Unsubscribe<Consumer>(this, &Consumer::Despawn);
    _mover->GoalAchievingEvent.Unsubscribe<BaseMover>(_mover, &BaseMover::StopMove);
    _mover->GoalAchievingEvent.Unsubscribe(this, &Consumer::RotateToTrade);
}

void Consumer::ResetBox() {
    if (!_box) return;
    // The parent comes first, as the stored position is relative to the customer.
    _box->transform().SetParent(&transform());
    _box->transform().SetLocalPosition(_startBoxPos);
    _box->gameObject().SetActive(false);
}

void Consumer::SetAnimators(engine::Animator* animator) {
    if (_mover) _mover->SetAnimator(animator);
    if (_gatherer) _gatherer->SetAnimator(animator);
}

void Consumer::OnSpawned(engine::ObjectPool& pool) {
    ForgetMoverHandlers();
    _pool = &pool;
    // An id equal to the object's name is only the default from Awake and gets the pool index:
    // "Guest" at index 3 becomes "Guest#3". A different id is kept, so the number is not appended
    // again on the next spawn.
    if (_id.empty() || _id == gameObject().Name()) {
        _id = gameObject().Name() + "#" + std::to_string(pool.IndexOf(gameObject()));
    }
    ResetBox();
    if (_mover) _mover->GoalAchievingEvent.Subscribe<BaseMover>(_mover, &BaseMover::StopMove);
    transform().SetLocalScale(engine::Vector3::One());
    if (!_customerModels.empty()) {
        const auto index = static_cast<std::size_t>(
            engine::Rng().Range(0, static_cast<std::int32_t>(_customerModels.size())));
        SetCustomerModel(_customerModels[index]);
    }
    // Undoes ConvertToVipConsumer, which may have set another animator in an earlier life.
    SetAnimators(_baseCustomerAnimator);
    if (_gatherer) _gatherer->StartQuest();
    _cost = 0;
    _moneyBost = 1.f;
}

void Consumer::CloseQuestHandlers() {
    if (_prepareForTradeTimer) _prepareForTradeTimer->Stop();
    if (_box && _box->Trashcan()) _box->Trashcan()->PutItemEvent.Unsubscribe(this, &Consumer::CompleteQuest);
    // A token of 0 means that no pickup is awaited, so this can be called at any stage of the
    // visit.
    if (_gatherer && _boxPickupToken != 0) {
        _gatherer->GatherEvent.Unsubscribe(_boxPickupToken);
        _boxPickupToken = 0;
    }
}

void Consumer::OnDespawned() {
    // Raised first, while the orders and the money storage of this life are still in place for the
    // listeners.
    TakenBackEvent.Invoke(this);
    ForgetMoverHandlers();
    // A customer taken back mid-packing must not pay or leave later.
    CloseQuestHandlers();
    // Until OnSpawned sets it again, further calls to Despawn do nothing.
    _pool = nullptr;
    // A turn still running would go on rotating the object after it has returned to the pool.
    engine().Tweens().Kill(&transform());
    ResetBox();
    _isReady = false;
    if (_gatherer) {
        _gatherer->Clear();
        _gatherer->CompleteQuest();
        _gatherer->SetOrders({});
    }
    if (_currentModel) _currentModel->SetActive(false);
    _orders.clear();
    _moneyStorage.Reset();
    _cost = 0;
    // Whoever listened to this life (generator, queues, counters) is done with it.
    GoingPayEvent.Clear();
    CompletedQuestEvent.Clear();
    PrepareForTradeEvent.Clear();
    TakenBackEvent.Clear();
}

void Consumer::Despawn() {
    if (_pool) _pool->Despawn(gameObject());
}

// ---- orders

void Consumer::TraceOrders() const {
    engine::TraceLog& trace = engine().Trace();
    if (!trace.Enabled()) return;
    for (const Order* order : _orders) {
        trace.Emit(engine::trace::Order,
                   {{"customer", _id}, {"kind", ConsumableTypeName(order->ConsumableType())}, {"count", order->Count()}});
    }
}

void Consumer::StartQuest(std::vector<Order*> orders, ::MoneyStorage* moneyStorage) {
    StartQuest(std::move(orders));
    _moneyStorage.Reset(moneyStorage);
    if (_mover) {
        // Removing the handler first keeps it single when a new order comes before the customer
        // has arrived; two would start the turn and the timer twice.
        _mover->GoalAchievingEvent.Unsubscribe(this, &Consumer::RotateToTrade);
        _mover->GoalAchievingEvent.Subscribe(this, &Consumer::RotateToTrade);
    }
}

void Consumer::StartQuest(std::vector<Order*> orders) {
    _orders = std::move(orders);
    // IsComplete reads the gatherer's list and NeedConsumableOfType reads _orders, so both have to
    // be set together.
    if (_gatherer) _gatherer->SetOrders(_orders);
    _cost = 0;
    TraceOrders();
}

bool Consumer::IsComplete() const {
    if (!_gatherer) return true;
    const std::vector<Order*>& orders = _gatherer->Orders();
    // An empty list counts as complete, since all_of is true for an empty range.
    return std::all_of(orders.begin(), orders.end(), [](const Order* o) { return o->IsComplete(); });
}

bool Consumer::NeedConsumableOfType(::ConsumableType kind) const {
    return std::any_of(_orders.begin(), _orders.end(),
                       [kind](const Order* o) { return o->ConsumableType() == kind && !o->IsComplete(); });
}

void Consumer::AddConsumable(BaseCarriedObject* item) {
    if (!item || _orders.empty()) return;
    // Each item is truncated by itself: with a boost of 1.5, two items costing 5 add 7 + 7 = 14,
    // not 15.
    _cost += static_cast<std::int32_t>(std::trunc(_moneyBost * static_cast<float>(item->Cost())));
    if (_box) {
        _box->gameObject().SetActive(true);
        _box->PutObjectInside(item);
    } else {
        item->Despawn();
    }
    auto line = std::find_if(_orders.begin(), _orders.end(),
                             [kind = item->ConsumableType()](const Order* o) { return o->ConsumableType() == kind; });
    if (line != _orders.end()) (*line)->Increment();
    // Even an item of no ordered kind may be the last one handed over; the
    // customer still pays then.
    if (_gatherer && !_gatherer->Stack().IsEmpty()) return;
    InvokeGoingPayEvent();
    if (_box && _box->Trashcan()) {
        // Payment waits for the trashcan's next PutItemEvent. Unsubscribing first keeps a second
        // pass from making the customer pay twice.
        _box->Trashcan()->PutItemEvent.Unsubscribe(this, &Consumer::CompleteQuest);
        _box->Trashcan()->PutItemEvent.Subscribe(this, &Consumer::CompleteQuest);
    } else {
        CompleteQuest();
    }
}

void Consumer::ClearOrders() {
    // Returning a line raises its CompletedEvent; go over a copy.
    std::vector<Order*> orders;
    // _orders is already empty when the first CompletedEvent is raised, so a listener that changes
    // it cannot disturb the loop below.
    orders.swap(_orders);
    for (Order* order : orders) order->Despawn();
    if (_gatherer) _gatherer->SetOrders({});
}

// ---- trading

void Consumer::RotateToTrade() {
    // One arrival, one turn: the mover's later goals must not start the trade again.
    if (_mover) _mover->GoalAchievingEvent.Unsubscribe(this, &Consumer::RotateToTrade);
    if (_mover && _mover->Target()) {
        engine().Tweens().Rotate(transform(), _mover->Target()->Rotation().EulerAngles(), _rotationDuration);
    }
    // Started even when there is no target to turn to; otherwise the customer would never become
    // ready.
    if (_prepareForTradeTimer) _prepareForTradeTimer->Start();
}

void Consumer::PrepareForTrade() {
    _isReady = true;
    PrepareForTradeEvent.Invoke();
}

void Consumer::CompleteQuest() {
    ClearOrders();
    if (_gatherer && _gatherer->View()) _gatherer->View()->TurnSmile();
    if (_gatherer) _gatherer->CompleteQuest();
    // Whatever lands in the trashcan after this must not trigger another payment.
    if (_box && _box->Trashcan()) _box->Trashcan()->PutItemEvent.Unsubscribe(this, &Consumer::CompleteQuest);
    engine().Cues().Raise(engine::Cue::CustomerPays, transform().Position(), 0, _cost);
    engine::TraceLog& trace = engine().Trace();
    if (trace.Enabled()) {
        trace.Emit(engine::trace::Pay,
                   {{"customer", _id},
                    {"storage", MoneyStorage() ? MoneyStorage()->gameObject().Path() : std::string()},
                    {"amount", _cost}});
    }
    if (_gatherer) _gatherer->Pay(_cost, MoneyStorage());
    if (_mover) _mover->GoalAchievingEvent.Unsubscribe(this, &Consumer::RotateToTrade);
    if (_box) {
        _box->Finish();
        // A box without a lid to close is picked up at once.
        if (!_box->BoxAnimation()) GatherBox();
    } else {
        GatherBox();
    }
}

void Consumer::GatherBox() {
    // Trading ends as soon as the box is picked up, before the visit is reported as finished.
    _isReady = false;
    if (!_gatherer || !_box) {
        InvokeCompleteQuestEvent(::ConsumableType::Null);
        return;
    }
    // The handler is a lambda and can only be removed by its token. Dropping an earlier one keeps
    // a repeated call from reporting the end twice.
    if (_boxPickupToken != 0) _gatherer->GatherEvent.Unsubscribe(_boxPickupToken);
    _boxPickupToken = _gatherer->GatherEvent.Subscribe([this](::ConsumableType kind) {
        // Removed before the event goes out, because a listener may despawn the customer, and
        // CloseQuestHandlers should then find nothing left to remove.
        _gatherer->GatherEvent.Unsubscribe(_boxPickupToken);
        _boxPickupToken = 0;
        InvokeCompleteQuestEvent(kind);
    });
    // Comes after the subscription, so that a GatherEvent raised within Push is not missed.
    _gatherer->Push(_box);
}

void Consumer::InvokeCompleteQuestEvent(::ConsumableType) {
    engine::TraceLog& trace = engine().Trace();
    if (trace.Enabled()) trace.Emit(engine::trace::Leave, {{"customer", _id}});
    CompletedQuestEvent.Invoke(this);
}

void Consumer::InvokeGoingPayEvent() { GoingPayEvent.Invoke(this); }

// ---- models

void Consumer::SetCustomerModel(engine::GameObject* model) {
    // Hiding comes before showing: if the same model is picked again, the reverse order would
    // leave it hidden.
    if (_currentModel) _currentModel->SetActive(false);
    _currentModel = model;
    if (_currentModel) _currentModel->SetActive(true);
}

void Consumer::ConvertToVipConsumer() {
    if (_vipCustomerModels.empty()) return;
    const auto index =
        static_cast<std::size_t>(engine::Rng().Range(0, static_cast<std::int32_t>(_vipCustomerModels.size())));
    SetCustomerModel(_vipCustomerModels[index]);
    // Models and animators are paired by index. With three models and two animators, the model at
    // index 2 gets a null animator rather than a read past the end.
    SetAnimators(index < _vipCustomerAnimators.size() ? _vipCustomerAnimators[index] : nullptr);
}
