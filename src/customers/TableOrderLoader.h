// One restaurant table: a counter that seats a group, gives it one shared
// order, takes the dishes the player or a waiter brings onto its table top
// (TableStorage) and serves them out to the seats in strict rotation.
//
//   seating    the dispatcher sends customers to free seats (AddConsumer);
//   ordering   once every customer seated so far has arrived, the group's
//              order is drawn (the first table order of a game asks one dish
//              per seat) and each customer gets its own copy; the table's
//              whole order (FullOrders) is every line times the seats. A draw
//              that comes back empty (nothing on offer yet, or every kind at
//              its limit) is drawn again every second until it gives a line;
//   serving    only a full table is served: a carrier bringing something the
//              table lacks joins it, and the trade lays the dishes on the
//              table and hands them out; a carrier that walks away keeps what
//              it holds, what lies on the table is still served;
//   finishing  _finishTradeDelay after the last dish every customer's
//              CompleteQuest() runs; the table is free again (CompletedQuestEvent)
//              when its last customer has stood up.
//
// StartQuestEvent is raised for every customer seated and once more when the
// group has its order; AddConsumableEvent for every dish handed to a seat.
// A VIP table makes its customers VIPs, and _modifier multiplies what they
// pay. Trace: `serve` per dish laid on the table, `table_done` when it is
// free again.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "customers/OrderLoader.h"
#include "items/Order.h"
#include "platform/events/Event.h"
#include "platform/core/Handle.h"

namespace CoroutineWrapper {
class Timer;
}
class TableOrdersView;
class TableStorage;

class TableOrderLoader : public OrderLoader {
public:
    TableOrderLoader();
    ~TableOrderLoader() override;

    void Constructor(Order::Factory factory);
    void Inject(engine::Container& container) override;
    void Fields(engine::FieldVisitor& v) override;

    // Active, with a free seat.
    bool IsAvailable() const;
    void AddConsumer(Consumer* consumer);

    TableStorage* Storage() const { return _storage; }
    TableOrdersView* View() const { return _view; }
    bool IsVip() const { return _isVip; }
    std::int32_t Modifier() const { return _modifier; }
    const std::vector<Order*>& FullOrders() const { return _fullOrders; }
    std::int32_t NededConsumersCount() const { return _nededConsumersCount; }
    std::int32_t ConsumersCounter() const { return _consumersCounter; }
    std::int32_t ResourcePlaceCounter() const { return _resourcePlaceCounter; }
    // The seats: usage positions of the table top.
    std::int32_t Seats() const;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

protected:
    void Awake() override;
    void Start() override {}
    void OnDestroy() override;
    engine::Routine Trade() override;

private:
    static engine::Routine TableTrade(TableOrderLoader* self);
    static engine::Routine Deliver(TableOrderLoader* self, HumanGatherer* carrier);
    void OnConsuemerArriving();
    void GiveOrders();
    bool GenerateOrders();
    std::vector<Order*> GenerateOrderCopy();
    void OnCompletedQuest(Consumer* consumer);
    void OnTakenBack(Consumer* consumer);
    void FinishTrade();
    void ReturnOrders();
    bool ReadyToTrade() const;
    bool AllServed() const;
    bool Needs(const HumanGatherer& carrier) const;
    bool Seated(const Consumer* consumer) const;
    void Unseat(Consumer* consumer);
    void UpdatePanels();

    TableOrdersView* _view = nullptr;
    TableStorage* _storage = nullptr;
    float _finishTradeDelay = 0.5f;
    bool _isVip = false;
    std::int32_t _modifier = 1;

    Order::Factory _orderFactory;
    // The group's order as drawn; the first customer holds these very lines,
    // which may go back to their pool before the table lets them go.
    std::vector<engine::Handle<Order>> _orders;
    std::vector<Order*> _fullOrders;
    std::unique_ptr<CoroutineWrapper::Timer> _tradeDelayTimer;
    std::unique_ptr<CoroutineWrapper::Timer> _drawAgainTimer;
    std::int32_t _nededConsumersCount = 0;
    std::int32_t _resourcePlaceCounter = 0;
    std::int32_t _consumersCounter = 0;
    bool _delivering = false;
    // The seated customers' walks to their seats, each heard until it ends.
    struct Arrival {
        Consumer* consumer;
        std::shared_ptr<engine::Connection> connection;
    };
    std::vector<Arrival> _arrivals;
};
