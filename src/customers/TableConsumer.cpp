/*
 * Carries a guest from sitting down to paying, with _goPay telling the meal at the table from the
 * visit to the cash desk. Served dishes go through AddConsumable, which reckons the price, and
 * CountServed, which passes the dish on and advances an order line. CompleteQuest ends the meal
 * and starts the stand-up timer, whose callback is the virtual StandUp. The base guest then queues
 * at its money storage and is completed a second time there, while the derived one has paid per
 * dish and is finished when the timer fires.
 */
#include "customers/TableConsumer.h"

#include <cmath>

#include "frame/coroutines/Timer.h"
#include "gatherers/ConsumerGatherer.h"
#include "items/BaseCarriedObject.h"
#include "items/Order.h"
#include "movement/NPCMover.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/trace/TraceEvents.h"
#include "presentation/ConsumerGathererView.h"
#include "storages/MoneyStorage.h"

TableConsumer::TableConsumer() = default;
TableConsumer::~TableConsumer() = default;

void TableConsumer::Fields(engine::FieldVisitor& v) {
    Consumer::Fields(v);
    v.Field("_standUpTime", _standUpTime, engine::Range{0, 60});
}

void TableConsumer::Awake() {
    Consumer::Awake();
    _standUpTimer = std::make_unique<CoroutineWrapper::Timer>(*this, [this] { StandUp(); }, _standUpTime, false);
}

void TableConsumer::OnSpawned(engine::ObjectPool& pool) {
    Consumer::OnSpawned(pool);
    if (_gatherer && _gatherer->View()) _gatherer->View()->TurnPanels(false, {});
    if (_gatherer) _gatherer->TurnOffHandUpAnimation();
}

void TableConsumer::OnDespawned() {
    if (_standUpTimer) _standUpTimer->Stop();
    SetSitting(false);
    Consumer::OnDespawned();
    // A guest taken from the pool again must begin at the table stage; a leftover true would keep
    // it standing and make its first CompleteQuest() pay.
    _goPay = false;
}

void TableConsumer::SetSitting(bool sitting) {
    if (engine::Animator* animator = _mover ? _mover->Animator() : nullptr) animator->SetBool("IsSit", sitting);
}

void TableConsumer::StartQuest(std::vector<Order*> orders, ::MoneyStorage* moneyStorage) {
    // At the cash desk it still owes what it ate.
    const std::int32_t owed = _goPay ? _cost : 0;
    Consumer::StartQuest(std::move(orders));
    // The bill is read before the base call and written after it, so it does not depend on what
    // the base does with _cost. A guest owing 30 at the desk still owes 30; one starting a meal
    // owes 0.
    _cost = owed;
    _moneyStorage.Reset(moneyStorage);
    // Seated (or standing at the desk) already: it turns to its place at once.
    RotateToTrade();
}

void TableConsumer::PrepareForTrade() {
    _isReady = true;
    PrepareForTradeEvent.Invoke();
    if (!_goPay) SetSitting(true);
}

void TableConsumer::CountServed(BaseCarriedObject* item) {
    // The kind is read before the push, because afterwards the item belongs to the carrier.
    const ::ConsumableType kind = item->ConsumableType();
    // The dish lands in front of the guest, whose carrier then returns it.
    if (_gatherer) _gatherer->Push(item);
    for (Order* order : _orders) {
        if (order->ConsumableType() == kind) {
            order->Increment();
            break;
        }
    }
}

void TableConsumer::AddConsumable(BaseCarriedObject* item) {
    if (!item || _orders.empty()) return;
    // Rounding down happens per dish, not on the total: with a boost of 1.5, dishes costing 3 and
    // 5 add 4 and 7, so the bill is 11 and not 12.
    _cost += static_cast<std::int32_t>(std::trunc(_moneyBost * static_cast<float>(item->Cost())));
    CountServed(item);
}

void TableConsumer::PayNow(std::int32_t amount) {
    engine().Cues().Raise(engine::Cue::CustomerPays, transform().Position(), 0, amount);
    engine::TraceLog& trace = engine().Trace();
    if (trace.Enabled()) {
        trace.Emit(engine::trace::Pay,
                   {{"customer", Id()},
                    {"storage", MoneyStorage() ? MoneyStorage()->gameObject().Path() : std::string()},
                    {"amount", amount}});
    }
    if (_gatherer) _gatherer->Pay(amount, MoneyStorage());
}

void TableConsumer::CompleteQuest() {
    if (!_goPay) {
        if (_mover) _mover->GoalAchievingEvent.Unsubscribe<Consumer>(this, &TableConsumer::RotateToTrade);
        if (_standUpTimer) _standUpTimer->Stop();
        SetSitting(false);
        // The lines go before the going-to-pay event, whose listeners may release the guest's
        // seat.
        ClearOrders();
        if (_gatherer && _gatherer->View()) _gatherer->View()->TurnCash();
        if (_gatherer) _gatherer->CompleteQuest();
        InvokeGoingPayEvent();
        if (_standUpTimer) _standUpTimer->Start();
        return;
    }
    PayNow(_cost);
    // Clearing the bill keeps a paid amount from being charged again.
    _cost = 0;
    if (_gatherer && _gatherer->View()) _gatherer->View()->TurnSmile();
    _isReady = false;
    InvokeCompleteQuestEvent(::ConsumableType::Null);
}

void TableConsumer::StandUp() {
    // Set before joining the queue, so that a StartQuest() from the desk keeps the bill and leaves
    // the guest standing.
    _goPay = true;
    if (::MoneyStorage* pile = MoneyStorage()) pile->AddConsumer(this);
}

void IndependanteTableConsumer::AddConsumable(BaseCarriedObject* item) {
    if (!item || _orders.empty()) return;
    // Paid from the item's cost while the guest still has the item in hand; CountServed() gives it
    // away.
    PayNow(static_cast<std::int32_t>(std::trunc(_moneyBost * static_cast<float>(item->Cost()))));
    CountServed(item);
}

void IndependanteTableConsumer::CompleteQuest() {
    if (_standUpTimer) _standUpTimer->Stop();
    SetSitting(false);
    ClearOrders();
    if (_gatherer && _gatherer->View()) _gatherer->View()->TurnSmile();
    if (_gatherer) _gatherer->CompleteQuest();
    if (_mover) _mover->GoalAchievingEvent.Unsubscribe<Consumer>(this, &IndependanteTableConsumer::RotateToTrade);
    // No going-to-pay event is raised on this path; the guest reports completion from StandUp()
    // once the timer has run.
    if (_standUpTimer) _standUpTimer->Start();
}

void IndependanteTableConsumer::StandUp() {
    _isReady = false;
    InvokeCompleteQuestEvent(::ConsumableType::Null);
}
