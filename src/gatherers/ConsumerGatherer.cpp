/*
 * Receives goods for a customer, counts them against the order lines and turns amounts owed into
 * bills that jump onto a money pile. Gather leads through Push, which stacks the item and raises
 * the gather event, to CountIn, which advances one order line and may report it complete.
 * IsAvailable reads the same _orders to decide what a storage may hand over next. Both payment
 * routes create their bills through the factory set in Inject, and report to MoneyFlow before the
 * first bill is pushed.
 */
#include "gatherers/ConsumerGatherer.h"

#include <algorithm>

#include "items/Order.h"
#include "frame/guards/MoneyFlow.h"
#include "gatherers/PlayerGatherer.h"
#include "movement/Player.h"
#include "platform/container/Container.h"
#include "platform/core/Engine.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/tween/TweenManager.h"
#include "presentation/ConsumerGathererView.h"
#include "storages/BaseStorage.h"
#include "storages/MoneyStorage.h"

void ConsumerGatherer::Inject(engine::Container& container) {
    HumanGatherer::Inject(container);
    // The player is optional: without one _player stays null, and Pay(int, pile) settles the last
    // part of a sum with a reduced bill.
    Constructor(container.Resolve<BaseCarriedObject::Factory<CarriedMoney>>(), container.TryResolve<Player>());
}

void ConsumerGatherer::Fields(engine::FieldVisitor& v) {
    HumanGatherer::Fields(v);
    v.Field("_view", _view);
}

void ConsumerGatherer::Awake() {
    HumanGatherer::Awake();
    _stack.PlaceOnPosisitionEvent.Subscribe(this, &ConsumerGatherer::InvokeGaherEventWrapper);
    TurnOnHandUpAnimation(1.f);
}

void ConsumerGatherer::InvokeGaherEventWrapper(BaseCarriedObject*) { InvokeGaherEvent(::ConsumableType::Null); }

void ConsumerGatherer::InvokeCompletingEvent() { CompletingOrderEvent.Invoke(); }

void ConsumerGatherer::Gather(BaseConsumableObject*) {}

void ConsumerGatherer::Gather(BaseCarriedObject* item) {
    if (!item) return;
    Push(item);
    engine().Tweens().Kill(&item->transform());
    CountIn(*item);
}

void ConsumerGatherer::CountIn(const BaseCarriedObject& item) {
    auto line = std::find_if(_orders.begin(), _orders.end(),
                             [&](const Order* order) { return order->ConsumableType() == item.ConsumableType(); });
    // An item of a kind nobody ordered stays on the stack but moves no line.
    if (line == _orders.end()) return;
    Order& order = **line;
    order.Increment();
    if (_view) _view->UpdatePanels(_orders);
    if (order.IsComplete()) InvokeCompletingEvent();
}

void ConsumerGatherer::Push(BaseCarriedObject* item) {
    if (!item) return;
    _stack.Push(item, _jumpPower, _jumpTime);
    InvokeGaherEvent(item->ConsumableType());
    TurnOnHandUpAnimation(1.f);
}

BaseCarriedObject* ConsumerGatherer::PutEndObject() {
    BaseCarriedObject* item = _stack.Pop();
    if (_stack.IsEmpty()) TurnOffHandUpAnimation();
    return item;
}

bool ConsumerGatherer::IsAvailable(BaseStorage* storage, bool isLoadingToStorage) {
    if (!storage) return false;
    const ::ConsumableType kind = storage->ConsumableType();
    // With lines A complete, B open and C open, a storage of B passes, while C has to wait for B
    // and A is refused.
    auto open = std::find_if(_orders.begin(), _orders.end(), [](const Order* order) { return !order->IsComplete(); });
    if (open == _orders.end()) return false;
    if ((*open)->ConsumableType() != kind) return false;
    const bool doneWithKind = std::any_of(_orders.begin(), _orders.end(), [kind](const Order* order) {
        return order->IsComplete() && order->ConsumableType() == kind;
    });
    if (doneWithKind) return false;
    // Unloading into a storage needs no room on the stack; taking from one does.
    return isLoadingToStorage || !_stack.IsFull();
}

void ConsumerGatherer::StartQuest() {}
void ConsumerGatherer::CompleteQuest() {}
void ConsumerGatherer::OnSpawned() {}

std::vector<CarriedMoney*> ConsumerGatherer::Bills(std::int32_t cost) {
    std::vector<CarriedMoney*> bills;
    CarriedMoney* first = _factory.Create();
    if (!first) return bills;
    // A template bill worth nothing would make the count meaningless: one bill then.
    const std::int32_t value = first->Cost();
    // A cost of 25 with bills of 10 gives 25 / 10 = 2 bills; a cost of 4 gives 0, raised to 1.
    const std::int32_t count = value > 0 ? std::max(cost / value, 1) : 1;
    bills.push_back(first);
    for (std::int32_t i = 1; i < count; ++i) {
        if (CarriedMoney* bill = _factory.Create()) bills.push_back(bill);
    }
    // Summed from the bills really created, so a factory that runs short lowers the reported
    // payment too.
    std::int64_t total = 0;
    for (CarriedMoney* bill : bills) {
        bill->transform().SetPosition(transform().Position());
        total += bill->Cost();
    }
    MoneyFlow::Payment(*this, total);
    return bills;
}

void ConsumerGatherer::Pay(BaseCarriedObject* item, MoneyStorage* storage) {
    if (!item || !storage) return;
    for (CarriedMoney* bill : Bills(item->Cost())) storage->PushObject(bill, _jumpPower, _jumpTime);
}

void ConsumerGatherer::Pay(std::int32_t cost, MoneyStorage* storage) {
    if (!storage || cost <= 0) return;
    PlayerGatherer* wallet = _player ? _player->Gatherer() : nullptr;
    std::vector<CarriedMoney*> bills;
    std::int32_t left = cost;
    std::int32_t change = 0;
    while (left > 0) {
        CarriedMoney* bill = _factory.Create();
        if (!bill) break;
        // For a cost of 25 and bills of 10, two bills leave 5. With a wallet the third bill is
        // despawned and change is 5; without one it is cut to 5 below.
        if (bill->Cost() > left && wallet) {
            bill->Despawn();
            change = left;
            break;
        }
        bill->transform().SetPosition(transform().Position());
        if (bill->Cost() <= 0 || bill->Cost() > left) bill->SetCost(left);
        left -= bill->Cost();
        bills.push_back(bill);
    }
    // In that example this is 25 - 5 + 5 = 25 with a wallet and 25 - 0 + 0 without; if the factory
    // fails, the uncovered rest is left out.
    MoneyFlow::Payment(*this, cost - left + change);
    // Change is set only where wallet is not null, so no second check is needed.
    if (change > 0) wallet->Wallet().TakeChange(change);
    for (std::size_t k = 0; k < bills.size(); ++k) {
        storage->PushObject(bills[k], _jumpPower + 2.f, _jumpTime + 0.5f + 0.1f * static_cast<float>(k));
    }
}
