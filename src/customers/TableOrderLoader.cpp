/*
 * Serves one seated group at a time from a single drawn order. Guests are added first and counted
 * as they arrive; when the count matches the group, GiveOrders hands every guest its lines and
 * gives the storage the total for all seats. Carriers entering the trigger start a trade that
 * first moves dishes from hands to storage and then deals them out to the guests in turn. A delay
 * timer then completes the guests, and the last one to be released clears the orders, counters and
 * timers for the next group. _orders holds the drawn lines and _fullOrders the table's totals;
 * both must go back to their pool through ReturnOrders or a new draw.
 */
#include "customers/TableOrderLoader.h"

#include <algorithm>

#include "customers/Consumer.h"
#include "customers/IWaiter.h"
#include "customers/OrderGenerator.h"
#include "frame/coroutines/Timer.h"
#include "frame/save/PreferenceKeys.h"
#include "gatherers/HumanGatherer.h"
#include "gatherers/PlayerGatherer.h"
#include "items/BaseCarriedObject.h"
#include "movement/NPCMover.h"
#include "movement/Player.h"
#include "platform/container/Container.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/persistence/PreferenceStore.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/trace/TraceEvents.h"
#include "presentation/TableOrdersView.h"
#include "storages/BodyComponent.h"
#include "storages/TableStorage.h"

namespace {
// How long a table whose draw came back empty waits before it draws again.
constexpr float kDrawAgainDelay = 1.f;
}  // namespace

TableOrderLoader::TableOrderLoader() = default;
TableOrderLoader::~TableOrderLoader() = default;

void TableOrderLoader::Constructor(Order::Factory factory) { _orderFactory = factory; }

void TableOrderLoader::Inject(engine::Container& container) { Constructor(container.Resolve<Order::Factory>()); }

void TableOrderLoader::Fields(engine::FieldVisitor& v) {
    OrderLoader::Fields(v);
    v.Field("_view", _view);
    v.Field("_storage", _storage, engine::Required{});
    v.Field("_finishTradeDelay", _finishTradeDelay, engine::Range{0, 60});
    v.Field("_isVip", _isVip);
    v.Field("_modifier", _modifier, engine::Range{1, 100});
}

void TableOrderLoader::Awake() {
    OrderLoader::Awake();
    if (_view) _view->TurnPanels(false, nullptr);
    _tradeDelayTimer = std::make_unique<CoroutineWrapper::Timer>(*this, [this] { FinishTrade(); }, _finishTradeDelay, false);
    _drawAgainTimer = std::make_unique<CoroutineWrapper::Timer>(*this, [this] { GiveOrders(); }, kDrawAgainDelay, true);
    // Taken once here. Order totals and ReadyToTrade() use this number of seats, not the number of
    // guests actually seated.
    _nededConsumersCount = Seats();
}

void TableOrderLoader::OnDestroy() {
    ReturnOrders();
    OrderLoader::OnDestroy();
}

std::int32_t TableOrderLoader::Seats() const {
    return _storage ? static_cast<std::int32_t>(_storage->UsagePositions().size()) : 0;
}

bool TableOrderLoader::IsAvailable() const {
    return gameObject().ActiveInHierarchy() && _storage && _storage->HasAvailableUsagePosition();
}

bool TableOrderLoader::Seated(const Consumer* consumer) const {
    return std::find(_consumers.begin(), _consumers.end(), consumer) != _consumers.end();
}

// ---- seating and ordering

void TableOrderLoader::AddConsumer(Consumer* consumer) {
    // A guest seated twice would be counted twice in the group size but arrive once, and the order
    // would never be given.
    if (!consumer || Seated(consumer)) return;
    _consumers.push_back(consumer);
    InvokeStartQuestEvent();
    consumer->TakenBackEvent.Subscribe(this, &TableOrderLoader::OnTakenBack);
    if (NPCMover* mover = consumer->Mover()) {
        // Only the arrival at the seat counts: the connection ends with it.
        auto arrival = std::make_shared<engine::Connection>();
        *arrival = mover->GoalAchievingEvent.Connect([this, arrival] {
            arrival->Disconnect();
            OnConsuemerArriving();
        });
        // Kept so that Unseat() can cut the connection of a guest who leaves before reaching its
        // seat. The holder is shared because the callback needs the connection that Connect() has
        // yet to return.
        _arrivals.push_back({consumer, arrival});
    }
}

void TableOrderLoader::OnConsuemerArriving() {
    ++_consumersCounter;
    // With three guests seated, the first two arrivals give 1 and 2 and wait; the third gives 3
    // and the order is made.
    if (_consumersCounter != static_cast<std::int32_t>(_consumers.size())) return;
    GiveOrders();
}

void TableOrderLoader::GiveOrders() {
    if (_consumers.empty() || _consumersCounter != static_cast<std::int32_t>(_consumers.size())) return;
    bool drewNow = false;
    // Lines already drawn are kept. If a guest joins after the others were given their order, its
    // arrival leads here again and everyone receives a copy of the same dishes.
    if (_orders.empty()) {
        if (!GenerateOrders()) {
            // Nothing could be drawn now; a table that never drew again would
            // never be served.
            if (_drawAgainTimer && !_drawAgainTimer->IsProcessing()) _drawAgainTimer->Start();
            return;
        }
        drewNow = true;
    }
    if (_drawAgainTimer) _drawAgainTimer->Stop();
    for (std::size_t i = 0; i < _consumers.size(); ++i) {
        Consumer* consumer = _consumers[i];
        // A fresh copy replaces an earlier one, which goes back to its pool.
        for (Order* old : consumer->Orders()) {
            const bool drawn = std::any_of(_orders.begin(), _orders.end(),
                                           [old](const engine::Handle<Order>& h) { return h.Refers(old); });
            // Lines in _orders survive even when a guest holds them, since they are the pattern
            // GenerateOrderCopy() reads below.
            if (!drawn) old->Despawn();
        }
        std::vector<Order*> orders;
        // Right after a draw the first guest gets the drawn lines themselves and the others get
        // copies, so each guest counts its dishes on lines of its own.
        if (drewNow && i == 0) {
            for (const engine::Handle<Order>& line : _orders) {
                if (Order* order = line.Get()) orders.push_back(order);
            }
        } else {
            orders = GenerateOrderCopy();
        }
        consumer->StartQuest(std::move(orders), _moneyStorage);
        // GiveOrders() can run more than once for the same guest; removing the handler first
        // leaves exactly one subscription.
        consumer->GoingPayEvent.Unsubscribe(this, &TableOrderLoader::OnCompletedQuest);
        consumer->GoingPayEvent.Subscribe(this, &TableOrderLoader::OnCompletedQuest);
        consumer->SetMoneyBost(static_cast<float>(_modifier));
    }
    std::int32_t dishes = 0;
    // The storage must be able to take everything the group will eat: totals of 8 and 4 give a
    // capacity of 12.
    for (const Order* line : _fullOrders) dishes += line->Count();
    if (_storage) {
        _storage->StartSeating();
        _storage->UpgradeCapacity(dishes);
        _storage->SetOrders(_fullOrders);
    }
    if (_view) _view->TurnPanels(true, &_fullOrders);
    // The group has its order now: whoever serves tables hears of it.
    InvokeStartQuestEvent();
    // A carrier may have been waiting at the table for the group to be complete.
    if (ReadyToTrade()) RestartTrade();
}

bool TableOrderLoader::GenerateOrders() {
    // The first guest may hold these same lines, so they are reached through handles, and one that
    // no longer gives an order is skipped.
    for (const engine::Handle<Order>& line : _orders) {
        if (Order* order = line.Get()) order->Despawn();
    }
    _orders.clear();
    std::vector<Order*> drawn = _orderGenerator ? _orderGenerator->Generate() : std::vector<Order*>{};
    // A failed draw leaves _orders empty, which is what makes the next GiveOrders() try again. The
    // old totals are replaced only once a draw has succeeded.
    if (drawn.empty()) return false;
    engine::PreferenceStore& prefs = engine::Preferences();
    // While the key is 0, the first successful draw has its first line cut to one item. The key is
    // set at the same time, so later draws keep their counts.
    if (prefs.GetInt(PreferenceKeys::CompleteTablePart, 0) == 0) {
        prefs.SetInt(PreferenceKeys::CompleteTablePart, 1);
        drawn.front()->SetCount(1);
    }
    for (Order* line : _fullOrders) line->Despawn();
    _fullOrders.clear();
    const std::int32_t seats = _nededConsumersCount;
    for (Order* line : drawn) {
        _orders.emplace_back(line);
        Order* whole = _orderFactory.Create();
        if (!whole) continue;
        whole->SetConsumableType(line->ConsumableType());
        whole->SetSprite(line->Sprite());
        // Drawn counts are per guest: a line of 2 at a table with four seats becomes a total of 8.
        whole->SetCount(line->Count() * seats);
        whole->SetCurrentCount(0);
        _fullOrders.push_back(whole);
    }
    return true;
}

std::vector<Order*> TableOrderLoader::GenerateOrderCopy() {
    std::vector<Order*> copy;
    for (const engine::Handle<Order>& line : _orders) {
        const Order* drawn = line.Get();
        if (!drawn) continue;
        Order* order = _orderFactory.Create();
        if (!order) continue;
        order->SetConsumableType(drawn->ConsumableType());
        order->SetSprite(drawn->Sprite());
        order->SetCount(drawn->Count());
        // A copy starts unserved, whatever the drawn line has already counted.
        order->SetCurrentCount(0);
        copy.push_back(order);
    }
    return copy;
}

void TableOrderLoader::UpdatePanels() {
    if (_view) _view->UpdatePanels(_fullOrders);
}

// ---- carriers

bool TableOrderLoader::Needs(const HumanGatherer& carrier) const {
    // True if the carrier holds at least one item of a kind whose total is still short; a finished
    // line does not count, even if its kind is in the stack.
    return std::any_of(_fullOrders.begin(), _fullOrders.end(), [&carrier](const Order* line) {
        return !line->IsComplete() && carrier.Stack().HasItemOfType(line->ConsumableType());
    });
}

bool TableOrderLoader::ReadyToTrade() const {
    // The test for more than zero matters for a table without storage or seats, where 0 arrived
    // guests would otherwise satisfy 0 needed ones.
    return !_gatherers.empty() && _consumersCounter >= _nededConsumersCount && _nededConsumersCount > 0;
}

void TableOrderLoader::OnTriggerEnter(engine::Collider& other) {
    if (BodyComponent<Consumer>(other)) return;  // guests are seated by the dispatcher
    HumanGatherer* carrier = nullptr;
    if (Player* player = BodyComponent<Player>(other)) {
        carrier = player->Gatherer();
        if (!carrier || !Needs(*carrier)) return;  // empty-handed, or nothing it lacks
    } else if (IWaiter* waiter = BodyComponent<IWaiter>(other)) {
        carrier = waiter->WaiterHands();
        if (!carrier) return;
        if (!Needs(*carrier)) {
            // A waiter with nothing to hand over here is told to pick another table, while a
            // player in the same position is simply ignored.
            waiter->ChangeTable();
            return;
        }
    } else {
        return;
    }
    // One entry per carrier, because leaving removes only one; a second would make a departed
    // carrier look present to Deliver().
    if (std::find(_gatherers.begin(), _gatherers.end(), carrier) == _gatherers.end()) _gatherers.push_back(carrier);
    if (ReadyToTrade()) RestartTrade();
}

void TableOrderLoader::OnTriggerExit(engine::Collider& other) {
    HumanGatherer* carrier = BodyComponent<HumanGatherer>(other);
    if (!carrier) return;
    // Leaving does not stop the routine, since dishes already on the table can still be dealt out.
    // Deliver() notices the missing entry before its next dish.
    if (auto it = std::find(_gatherers.begin(), _gatherers.end(), carrier); it != _gatherers.end()) _gatherers.erase(it);
}

// ---- trade

engine::Routine TableOrderLoader::Trade() { return TableTrade(this); }

// Hands over one carrier's dishes, line by line, until the totals are met, the stack has no more
// of the kind or the storage is full. _delivering reports back whether at least one dish moved.
engine::Routine TableOrderLoader::Deliver(TableOrderLoader* self, HumanGatherer* carrier) {
    self->_delivering = false;
    for (std::size_t i = 0; i < self->_fullOrders.size(); ++i) {
        Order* line = self->_fullOrders[i];
        const ::ConsumableType kind = line->ConsumableType();
        while (!line->IsComplete() && carrier->Stack().HasItemOfType(kind) && self->_storage->HasRoom()) {
            // Asked again for every dish, because the carrier or the guests may have gone during
            // the wait below.
            const bool carrierHere =
                std::find(self->_gatherers.begin(), self->_gatherers.end(), carrier) != self->_gatherers.end();
            if (!carrierHere || self->_consumers.empty()) co_return;
            // Counted first: the carrier's put events let a waiter plan with
            // the table's need as it is after this dish.
            line->Increment();
            BaseCarriedObject* item = carrier->Put(kind);
            if (!item) {
                // Nothing was handed over, so the early count is taken back: a line raised from 3
                // to 4 returns to 3.
                line->SetCurrentCount(line->CurrentCount() - 1);
                break;
            }
            self->_storage->PushObject(item, self->_storage->JumpPower(), self->_storage->JumpTime());
            self->_delivering = true;
            engine::Engine& engine = self->engine();
            engine.Cues().Raise(engine::Cue::DishServed, self->transform().Position(), 0, static_cast<std::int32_t>(kind));
            if (engine.Trace().Enabled()) {
                engine.Trace().Emit(engine::trace::Serve, {{"table", self->gameObject().Path()},
                                                           {"kind", ConsumableTypeName(kind)},
                                                           {"carrier", carrier->gameObject().Path()}});
            }
            self->UpdatePanels();
            co_await self->_waiter;
        }
        self->UpdatePanels();
    }
}

// Runs in two stages, carriers to storage and then storage to guests, and starts the finish timer
// if the meal is done. If it ends early, a carrier entering later starts it again and the
// storage's dishes are dealt then.
engine::Routine TableOrderLoader::TableTrade(TableOrderLoader* self) {
    if (!self->_storage) co_return;
    // Works on a copy, as trigger events can add or remove carriers during the waits and would
    // upset iteration over the live list.
    const std::vector<HumanGatherer*> carriers = self->_gatherers;
    for (HumanGatherer* carrier : carriers) {
        // The carrier's own presence is checked inside Deliver(); here the loop only ends early
        // once no carrier at all is left.
        while (self->_storage->HasRoom() && !carrier->Stack().IsEmpty() && !self->_gatherers.empty()) {
            co_await Deliver(self, carrier);
            // What it still holds the table does not lack (or it has gone):
            // another step would hand nothing over.
            if (!self->_delivering) break;
        }
    }
    while (self->_storage->GetCount() > 0 && !self->AllServed() && !self->_consumers.empty()) {
        // The group may have shrunk since the counter was stored: a counter of 3 with two guests
        // left gives seat 1.
        const std::size_t seat = static_cast<std::size_t>(self->_resourcePlaceCounter) % self->_consumers.size();
        Consumer* guest = self->_consumers[seat];
        // A guest without lines would ignore a dish, so nothing is taken from the storage for it
        // and the turn passes on without a wait.
        if (!guest->Orders().empty()) {
            BaseCarriedObject* dish = self->_storage->GetObject();
            if (!dish) break;
            guest->AddConsumable(dish);
            self->InvokeAddConsumableEvent();
            co_await self->_waiter;
        }
        // Guests can leave during the wait, and the remainder below must not be taken with a group
        // size of zero.
        if (self->_consumers.empty()) break;
        // Moving on after each dish shares them out: with three guests the seats go 0, 1, 2, 0.
        // The counter outlives the routine, so a restarted trade continues with the next guest.
        self->_resourcePlaceCounter =
            (self->_resourcePlaceCounter + 1) % static_cast<std::int32_t>(self->_consumers.size());
    }
    // std::all_of is true for an empty range, so without the first test a table with no totals
    // would count as fully delivered.
    const bool allDelivered = !self->_fullOrders.empty() &&
                              std::all_of(self->_fullOrders.begin(), self->_fullOrders.end(),
                                          [](const Order* line) { return line->IsComplete(); });
    // Either condition is enough: every guest complete, or every total delivered. AllServed() is
    // also true for an empty table, hence the check for guests.
    if (!self->_consumers.empty() && (self->AllServed() || allDelivered) && self->_tradeDelayTimer)
        self->_tradeDelayTimer->Start();
}

bool TableOrderLoader::AllServed() const {
    return std::all_of(_consumers.begin(), _consumers.end(), [](const Consumer* c) { return c->IsComplete(); });
}

void TableOrderLoader::FinishTrade() {
    // Completing a guest can raise the event that leads to Unseat(), which erases from _consumers,
    // so the loop runs over a copy.
    const std::vector<Consumer*> seated = _consumers;
    for (Consumer* consumer : seated) {
        // An earlier guest's completion may already have released this one.
        if (!Seated(consumer)) continue;
        consumer->CompleteQuest();
        // A guest who pays at the table raises no GoingPayEvent: it stands up
        // here, its meal done.
        if (Seated(consumer)) OnCompletedQuest(consumer);
    }
}

// ---- release

void TableOrderLoader::Unseat(Consumer* consumer) {
    // Dropping the arrival connection keeps a guest who has left the group from raising the
    // arrival count when it next reaches a goal.
    std::erase_if(_arrivals, [consumer](Arrival& a) {
        if (a.consumer != consumer) return false;
        a.connection->Disconnect();
        return true;
    });
    consumer->GoingPayEvent.Unsubscribe(this, &TableOrderLoader::OnCompletedQuest);
    consumer->TakenBackEvent.Unsubscribe(this, &TableOrderLoader::OnTakenBack);
    if (auto it = std::find(_consumers.begin(), _consumers.end(), consumer); it != _consumers.end()) _consumers.erase(it);
}

void TableOrderLoader::OnTakenBack(Consumer* consumer) {
    if (!Seated(consumer)) return;
    Unseat(consumer);
    // Keeps the count within the group: if all three had arrived and one is taken back, 3 becomes
    // 2. With one arrival among three, it stays 1.
    _consumersCounter = std::min(_consumersCounter, static_cast<std::int32_t>(_consumers.size()));
}

void TableOrderLoader::OnCompletedQuest(Consumer* consumer) {
    // The test on Seated() lets this be reached both from the event and from FinishTrade() without
    // releasing a guest twice.
    if (!consumer || !Seated(consumer) || !consumer->IsComplete()) return;
    Unseat(consumer);
    // Guests are released one by one, and only the last of them clears the table.
    if (!_consumers.empty()) return;
    if (_view) _view->TurnPanels(false, nullptr);
    if (_storage) {
        _storage->ResetPositions();
        _storage->UpgradeCapacity(0);
    }
    _consumersCounter = 0;
    ReturnOrders();
    // The routine keeps pointers to total lines across its waits, and those lines have just gone
    // back, so it must not resume.
    if (_trade) _trade->Stop();
    engine::TraceLog& trace = engine().Trace();
    if (trace.Enabled()) trace.Emit(engine::trace::TableDone, {{"table", gameObject().Path()}});
    // Raised after the seats, arrival count and orders are cleared, so a listener finds the table
    // empty.
    InvokeCompleteQuestEvent();
    _resourcePlaceCounter = 0;
    if (_tradeDelayTimer) _tradeDelayTimer->Stop();
    if (_drawAgainTimer) _drawAgainTimer->Stop();
}

void TableOrderLoader::ReturnOrders() {
    for (const engine::Handle<Order>& line : _orders) {
        if (Order* order = line.Get()) order->Despawn();
    }
    _orders.clear();
    std::vector<Order*> whole;
    // The member is emptied before the first line is returned, so code that runs during Despawn()
    // finds no returned line in _fullOrders.
    whole.swap(_fullOrders);
    for (Order* line : whole) line->Despawn();
    // The storage was given these lines in GiveOrders(), so it is handed an empty list once they
    // are gone.
    if (_storage) _storage->SetOrders({});
}
