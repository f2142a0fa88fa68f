// The carrier of a counter customer: what it receives it keeps in its box,
// counted against its order lines, and it pays in money bills.
//
// Customers never harvest. Arms stay up from creation (they hold their box).
// A storage may hand a customer something only while the first order line not
// yet complete is of the storage's kind and no complete line is of that kind,
// so the lines are filled in order. Every landing on its stack raises
// GatherEvent(Null); completing a line raises CompletingOrderEvent.
//
// Paying for an item: its price becomes price / (one bill's value) bills, at
// least one, jumping into a money pile. Paying a customer's bill, Pay(int,
// pile), sends whole bills, one after another, each 0.1 s later than the one
// before. A pile's record counts bills, so a bill worth less than a whole one
// would come back whole after a restart: the rest below one bill goes straight
// into the player's balance instead (and only without a player in the scene
// onto the pile as a bill worth just that), so every unit owed is paid once.
#pragma once

#include <cstdint>
#include <vector>

#include "gatherers/HumanGatherer.h"
#include "items/CarriedMoney.h"
#include "platform/events/Event.h"

class ConsumerGathererView;
class MoneyStorage;
class Order;
class OrderLoader;
class Player;

class ConsumerGatherer : public HumanGatherer {
public:
    engine::Event<> CompletingOrderEvent;

    void Constructor(BaseCarriedObject::Factory<CarriedMoney> factory, Player* player = nullptr) {
        _factory = factory;
        _player = player;
    }
    void Inject(engine::Container& container) override;
    void Fields(engine::FieldVisitor& v) override;

    ConsumerGathererView* View() const { return _view; }
    std::vector<Order*>& Orders() { return _orders; }
    const std::vector<Order*>& Orders() const { return _orders; }
    void SetOrders(std::vector<Order*> orders) { _orders = std::move(orders); }
    OrderLoader* Loader() const { return _loader; }
    void StayOnTradePlace(OrderLoader* loader) { _loader = loader; }

    using HumanGatherer::Gather;
    void Gather(BaseConsumableObject* crop) override;
    void Gather(BaseCarriedObject* item) override;
    BaseCarriedObject* PutEndObject() override;
    bool IsAvailable(BaseStorage* storage, bool isLoadingToStorage) override;

    virtual void StartQuest();
    virtual void Push(BaseCarriedObject* item);
    virtual void CompleteQuest();
    virtual void OnSpawned();
    virtual void Pay(BaseCarriedObject* item, MoneyStorage* storage);
    virtual void Pay(std::int32_t cost, MoneyStorage* storage);

protected:
    void Awake() override;
    void InvokeGaherEventWrapper(BaseCarriedObject* item);
    void InvokeCompletingEvent();
    // The order lines' share of a receipt: the first line of the item's kind
    // moves on, the view follows, a completed line is reported.
    void CountIn(const BaseCarriedObject& item);

    ConsumerGathererView* _view = nullptr;
    std::vector<Order*> _orders;
    OrderLoader* _loader = nullptr;
    BaseCarriedObject::Factory<CarriedMoney> _factory;
    Player* _player = nullptr;

private:
    // Bills for `cost`, spawned at the customer; empty without a money pool.
    std::vector<CarriedMoney*> Bills(std::int32_t cost);
};
