/*
 * Runs a checkout from its trigger zone: entries and exits keep two lists, _consumers and
 * _traders, and packing starts when both a ready customer and a trader are there. That moment can
 * come from either side, through a customer's PrepareForTradeEvent or through a trader stepping
 * in, and both lead to StartTrade and from there to PackRoutine. The routine works on _snapshot,
 * because the trigger calls go on changing _consumers while it waits between items. The restaurant
 * variant at the end changes only who may be packed and what follows packing.
 */
#include "customers/IndependentOrderLoader.h"

#include <algorithm>

#include "customers/Consumer.h"
#include "customers/ConsumerGenerator.h"
#include "customers/ConsumersQueue.h"
#include "customers/ITrader.h"
#include "customers/TableConsumer.h"
#include "items/Order.h"
#include "gatherers/ConsumerGatherer.h"
#include "platform/container/Container.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/FieldVisitor.h"
#include "storages/BaseStorage.h"
#include "storages/BodyComponent.h"

void IndependentOrderLoader::Constructor(AvailableOrderLoaders* loaders, AvailableShelfs* shelfs) {
    _loaders = loaders;
    _shelfs = shelfs;
}

void IndependentOrderLoader::Inject(engine::Container& container) {
    Constructor(&container.Resolve<AvailableOrderLoaders>(), &container.Resolve<AvailableShelfs>());
}

void IndependentOrderLoader::Fields(engine::FieldVisitor& v) {
    OrderLoader::Fields(v);
    v.Field("_queue", _queue);
}

void IndependentOrderLoader::Awake() {
    // Only a checkout with a customer generator has spawning to restart, so both subscriptions
    // depend on it.
    if (_consumerGenerator) {
        if (_shelfs) _shelfs->SuccessAddEvent.Subscribe(this, &IndependentOrderLoader::OnShelfOpened);
        CompletedQuestEvent.Subscribe<OrderLoader>(this, &IndependentOrderLoader::StartSpawning);
    }
    OrderLoader::Awake();
    // Registered last, so that the base Awake has run before customers can pick this checkout from
    // the list.
    if (_loaders) _loaders->Add(*this);
}

void IndependentOrderLoader::OnDestroy() {
    if (_consumerGenerator && _shelfs) _shelfs->SuccessAddEvent.Unsubscribe(this, &IndependentOrderLoader::OnShelfOpened);
    OrderLoader::OnDestroy();
}

void IndependentOrderLoader::OnShelfOpened(BaseStorage&) { StartSpawning(); }

void IndependentOrderLoader::AddConsumerInQueue(Consumer* consumer) {
    if (_queue) _queue->Add(consumer);
}

std::size_t IndependentOrderLoader::QueueLength() const { return _queue ? _queue->Consumers().size() : 0; }

// ITrader is not a component type, so each component is tested with a cast. The collider's own
// object is searched first, then the object of the rigidbody it belongs to, which finds a trader
// whose collider sits on a child object.
ITrader* IndependentOrderLoader::TraderOf(engine::Collider& other) const {
    auto find = [](engine::GameObject& object) -> ITrader* {
        for (const auto& component : object.Components()) {
            if (auto* trader = dynamic_cast<ITrader*>(component.get())) return trader;
        }
        return nullptr;
    };
    if (ITrader* own = find(other.gameObject())) return own;
    if (engine::Rigidbody* body = other.AttachedRigidbody()) return find(body->gameObject());
    return nullptr;
}

void IndependentOrderLoader::OnTriggerEnter(engine::Collider& other) {
    if (Consumer* consumer = BodyComponent<Consumer>(other)) {
        // Customers merely walking through, or bound for another checkout, are not in this line
        // and are ignored.
        if (!_queue || !_queue->Contains(consumer)) return;
        // A second entry by the same customer must not list it twice or start its quest again.
        if (std::find(_consumers.begin(), _consumers.end(), consumer) != _consumers.end()) return;
        consumer->SetMoneyBost(static_cast<float>(_boostMoneyCoefficient));
        _consumers.push_back(consumer);
        consumer->StartQuest(consumer->Orders(), _moneyStorage);
        // Without a trader the customer is left unsubscribed; the next trader to step in makes the
        // subscription below. Unsubscribing first keeps it to one subscription however often this
        // runs.
        if (!_traders.empty()) {
            consumer->PrepareForTradeEvent.Unsubscribe(this, &IndependentOrderLoader::StartTrade);
            consumer->PrepareForTradeEvent.Subscribe(this, &IndependentOrderLoader::StartTrade);
        }
        return;
    }
    ITrader* trader = TraderOf(other);
    if (!trader) return;
    // One entry for each collider that enters, and OnTriggerExit removes one at a time, so a
    // trader with two colliders counts as present until both are out.
    _traders.push_back(trader);
    if (_consumers.empty()) return;
    // A customer still turning to the counter starts packing once ready.
    for (Consumer* consumer : _consumers) {
        if (consumer->IsReady()) continue;
        consumer->PrepareForTradeEvent.Unsubscribe(this, &IndependentOrderLoader::StartTrade);
        consumer->PrepareForTradeEvent.Subscribe(this, &IndependentOrderLoader::StartTrade);
    }
    // A customer that was ready before the trader came will not announce it again, so packing is
    // started here. Packing already under way is left alone.
    const bool anyReady = std::any_of(_consumers.begin(), _consumers.end(), [](Consumer* c) { return c->IsReady(); });
    if (!IsTrading() && anyReady) StartTrade();
}

void IndependentOrderLoader::OnTriggerExit(engine::Collider& other) {
    if (Consumer* consumer = BodyComponent<Consumer>(other)) {
        // Back to the neutral factor, so the boost given on entry does not follow the customer out
        // of this checkout.
        consumer->SetMoneyBost(1.f);
        if (auto it = std::find(_consumers.begin(), _consumers.end(), consumer); it != _consumers.end()) {
            _consumers.erase(it);
        }
        return;
    }
    if (ITrader* trader = TraderOf(other)) {
        if (auto it = std::find(_traders.begin(), _traders.end(), trader); it != _traders.end()) _traders.erase(it);
        // Nobody is left behind the desk: a customer still turning must not be
        // packed when it is ready. Packing already begun goes on.
        if (_traders.empty())
            for (Consumer* consumer : _consumers)
                consumer->PrepareForTradeEvent.Unsubscribe(this, &IndependentOrderLoader::StartTrade);
    }
}

void IndependentOrderLoader::StartTrade() { RestartTrade(); }

engine::Routine IndependentOrderLoader::Trade() { return PackRoutine(this); }

engine::Routine IndependentOrderLoader::PackRoutine(IndependentOrderLoader* self) {
    self->_snapshot.assign(self->_consumers.begin(), self->_consumers.end());
    // A restart replaces the snapshot: walk a copy of the index range only.
    for (std::size_t i = 0; i < self->_snapshot.size(); ++i) {
        Consumer* consumer = self->_snapshot[i];
        // This customer's turn has come, so its readiness must not restart the routine any more.
        consumer->PrepareForTradeEvent.Unsubscribe(self, &IndependentOrderLoader::StartTrade);
        if (!self->Packable(*consumer)) co_return;
        // The goods were counted once when picked up and are counted again as they land in the
        // box. A line that stands at 3 of 3 goes back to 0 here and climbs again item by item.
        for (Order* order : consumer->Orders()) order->SetCurrentCount(0);
        // Lets the queue drop the customer when its quest completes. It has to be in place before
        // the first item moves, since the last one can complete the quest.
        if (self->_queue) {
            consumer->CompletedQuestEvent.Unsubscribe(self->_queue, &ConsumersQueue::CompleteQuest);
            consumer->CompletedQuestEvent.Subscribe(self->_queue, &ConsumersQueue::CompleteQuest);
        }
        ConsumerGatherer* hands = consumer->Gatherer();
        while (hands && !hands->Stack().IsEmpty()) {
            BaseCarriedObject* item = hands->PutEndObject();
            consumer->AddConsumable(item);
            co_await self->_waiter;
            // Taken back to its pool meanwhile (the level is going): nothing more to pack.
            if (!consumer->gameObject().ActiveInHierarchy()) break;
        }
        // Searched for again by value, because the customer may have left the zone during the
        // waits and been erased already.
        if (auto it = std::find(self->_consumers.begin(), self->_consumers.end(), consumer);
            it != self->_consumers.end()) {
            self->_consumers.erase(it);
        }
        // The hook runs before the event, so a desk that closes the purchase itself has done so
        // before listeners hear of it and spawning restarts.
        self->AfterPacking(*consumer);
        self->InvokeCompleteQuestEvent();
    }
}

bool IndependentTableOrderLoader::Packable(const Consumer& consumer) const {
    // A guest who has eaten has handed its order lines back and comes to pay.
    const auto* guest = dynamic_cast<const TableConsumer*>(&consumer);
    return (guest && guest->GoPay()) || IndependentOrderLoader::Packable(consumer);
}

void IndependentTableOrderLoader::AfterPacking(Consumer& consumer) {
    // A guest who has eaten has no lines to recount, and with an empty stack the packing loop is
    // passed over, so this call is what completes its visit. Goods still on the stack mean packing
    // was broken off, and then nothing is completed.
    if (consumer.Gatherer() && consumer.Gatherer()->Stack().IsEmpty()) consumer.CompleteQuest();
}
