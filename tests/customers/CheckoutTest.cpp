// Counters: the self-service checkout packs customers of its line while a
// trader stands at it; the cashier-served counter trades only while its
// cashier, with goods in hand, and a customer are inside. Stepping in and out
// is told to the counter as its trigger volume would.
#include <gtest/gtest.h>

#include "CustomersFixture.h"
#include "customers/ICashier.h"
#include "customers/ITrader.h"
#include "customers/IndependentConsumer.h"
#include "customers/IndependentOrderLoader.h"
#include "customers/OrderLoader.h"
#include "gatherers/HumanGatherer.h"
#include "storages/Storage.h"

using namespace engine;

namespace {

class StandInTrader : public Component, public ITrader {};

// Fetches nothing; remembers what it was sent for.
class StandInCashier : public Component, public ICashier {
public:
    void Use(HumanGatherer* hands) { _hands = hands; }
    HumanGatherer* Hands() const override { return _hands; }
    HumanGatherer* Gatherer() const { return _hands; }
    bool WithGathering() const override { return false; }
    void MakeOrder(const std::vector<Order*>& orders) override { sentFor.push_back(orders.size()); }
    void WaitTryGather() override {}
    std::vector<std::size_t> sentFor;

private:
    HumanGatherer* _hands = nullptr;
};

class Checkout : public CustomersShop {
protected:
    ObjectPool& customers = CustomerPool<Consumer>();
    ObjectPool& wheat = GoodsPool<CarriedWheat>(3);

    Consumer& Spawn() { return *customers.Spawn().GetComponent<Consumer>(); }
    static Collider& Body(Component& c) { return *c.gameObject().GetComponent<SphereCollider>(); }
    void Carry(Consumer& c, int n) {
        for (int i = 0; i < n; ++i) c.Gatherer()->Gather(wheat.Spawn().GetComponent<BaseCarriedObject>());
    }

    template <class T>
    T& Someone(const std::string& name) {
        GameObject& o = scene.CreateObject(name);
        o.AddComponent<SphereCollider>()->SetRadius(0.3f);
        return *o.AddComponent<T>();
    }

    IndependentOrderLoader& SelfService() {
        GameObject& object = scene.CreateObject("Checkout");
        object.SetActive(false);
        GameObject& line = scene.CreateObject("Line", &object.transform());
        auto& queue = *line.AddComponent<ConsumersQueue>();
        std::vector<std::string> poses;
        for (int i = 0; i < 3; ++i) poses.push_back(Spot("C" + std::to_string(i), {0.f, 0.f, -static_cast<float>(i)}).gameObject().Path());
        SetFields(queue, {{"_queuePoses", poses}});
        auto& loader = *object.AddComponent<IndependentOrderLoader>();
        SetFields(loader, {{"_durationBetweenTrade", 0.2}, {"_queue", line.Path()}});
        loader.Constructor(&loaders, &shelfs);
        object.SetActive(true);
        return loader;
    }
    // In the line, inside the counter, arrived: it turns and is ready _rotationDuration later.
    Consumer& ReadyCustomer(IndependentOrderLoader& checkout, int goods) {
        Consumer& c = Spawn();
        c.StartQuest({Line(ConsumableType::Wheat, goods)});
        Carry(c, goods);
        checkout.AddConsumerInQueue(&c);
        checkout.OnTriggerEnter(Body(c));
        c.Mover()->GoalAchievingEvent.Invoke();
        return c;
    }
};

TEST_F(Checkout, PackingWaitsForATraderAndGoesOnWithoutOne) {
    IndependentOrderLoader& checkout = SelfService();
    auto& player = Someone<StandInTrader>("Player");
    scene.Awaken();
    int served = 0;
    checkout.CompletedQuestEvent.Subscribe([&] { ++served; });
    Consumer& c = ReadyCustomer(checkout, 3);
    Seconds(1.f);
    EXPECT_TRUE(c.IsReady());
    EXPECT_FALSE(checkout.IsTrading()) << "nobody serves";
    EXPECT_EQ(c.Gatherer()->Stack().Count(), 3);

    checkout.OnTriggerEnter(Body(player));
    EXPECT_TRUE(checkout.IsTrading()) << "a trader and a ready customer";
    Frames(2);
    checkout.OnTriggerExit(Body(player));
    Seconds(1.5f);
    EXPECT_EQ(c.Gatherer()->Stack().Count(), 1) << "packed to the end: only its box is left on its stack";
    EXPECT_EQ(served, 1);
    EXPECT_TRUE(checkout.Consumers().empty());
    EXPECT_TRUE(checkout.Queue()->IsEmpty()) << "it left the line with its box";
}

TEST_F(Checkout, ATraderAlreadyThereStartsPackingWhenTheCustomerIsReady) {
    IndependentOrderLoader& checkout = SelfService();
    auto& player = Someone<StandInTrader>("Player");
    scene.Awaken();
    checkout.OnTriggerEnter(Body(player));
    Consumer& c = ReadyCustomer(checkout, 1);
    EXPECT_FALSE(checkout.IsTrading()) << "still turning to the counter";
    Seconds(0.3f);
    EXPECT_TRUE(c.IsReady());
    EXPECT_TRUE(checkout.IsTrading());
}

// The trader walks away while the customer is still turning: it is ready
// with nobody behind the desk, and waits for the next trader.
TEST_F(Checkout, ACustomerReadyAfterTheLastTraderLeftWaitsForTheNext) {
    IndependentOrderLoader& checkout = SelfService();
    auto& player = Someone<StandInTrader>("Player");
    auto& cashier = Someone<StandInTrader>("Cashier");
    scene.Awaken();
    int served = 0;
    checkout.CompletedQuestEvent.Subscribe([&] { ++served; });
    checkout.OnTriggerEnter(Body(player));
    checkout.OnTriggerEnter(Body(cashier));
    ReadyCustomer(checkout, 2);
    checkout.OnTriggerExit(Body(cashier));
    Seconds(0.3f);
    EXPECT_TRUE(checkout.IsTrading()) << "one trader is still there";
    Seconds(1.f);
    EXPECT_EQ(served, 1);

    Consumer& next = ReadyCustomer(checkout, 2);
    checkout.OnTriggerExit(Body(player));
    Seconds(1.f);
    EXPECT_TRUE(next.IsReady());
    EXPECT_FALSE(checkout.IsTrading()) << "nobody behind the desk";
    EXPECT_EQ(next.Gatherer()->Stack().Count(), 2);

    checkout.OnTriggerEnter(Body(player));
    EXPECT_TRUE(checkout.IsTrading()) << "the next trader packs it";
    Seconds(1.f);
    EXPECT_EQ(next.Gatherer()->Stack().Count(), 1) << "only its box is left on its stack";
    EXPECT_EQ(served, 2);
}

// A self-service customer that found nothing on offer retries on a repeating
// timer, which its own retry cannot stop. Once it has shopped, joined the
// line and paid, those retries must not draw it a second order: lines of a
// customer on its way out are never returned and block their kind for good.
TEST_F(Checkout, ACustomerThatWaitedForAnOrderDrawsOnlyOne) {
    orderGenerator = &MakeOrderGenerator({Weight("Wheat", 1.f)});
    IndependentOrderLoader& checkout = SelfService();
    ObjectPool& shoppers = CustomerPool<IndependentConsumer>();
    scene.Awaken();
    auto& c = *shoppers.Spawn().GetComponent<IndependentConsumer>();
    Seconds(0.5f);
    EXPECT_TRUE(c.Orders().empty()) << "nothing on offer yet";
    consumables.AddConsumable(ConsumableType::Wheat);
    Seconds(1.f);
    ASSERT_EQ(c.Orders().size(), 1u) << "the retry drew an order";
    c.Orders().front()->SetCurrentCount(c.Orders().front()->Count());  // picked up
    Seconds(1.f);
    ASSERT_TRUE(checkout.Queue()->Contains(&c)) << "done shopping, in the checkout line";
    // Paid: its lines go back, as the payment returns them.
    for (Order* line : c.Orders()) line->Despawn();
    c.StartQuest({});
    Seconds(5.f);
    EXPECT_TRUE(c.Orders().empty());
    EXPECT_TRUE(orderGenerator->OrdersInScene().empty()) << "a second order drawn on the way out";
}

// A shelf hands goods only to a customer whose first unfinished line is of its
// kind. With no room in the line of that shelf, the customer waits for it
// rather than queue at the shelf of a later line, where it would never be
// served and would hold the line behind it.
TEST_F(Checkout, ACustomerQueuesOnlyForItsFirstUnfinishedLine) {
    orderGenerator = &MakeOrderGenerator({Weight("Corn", 1.f)});
    ObjectPool& shoppers = CustomerPool<IndependentConsumer>();
    const auto shelf = [&](const std::string& name, const char* kind) -> Storage& {
        GameObject& object = scene.CreateObject(name);
        GameObject& line = scene.CreateObject("Line", &object.transform());
        SetFields(*line.AddComponent<ConsumersQueue>(),
                  {{"_queuePoses", {Spot(name + "Place", {0.f, 0.f, 0.f}).gameObject().Path()}}});
        Storage& storage = *object.AddComponent<Storage>();
        SetFields(storage, {{"_consumableType", kind}, {"_queue", line.Path()}});
        return storage;
    };
    Storage& wheatShelf = shelf("WheatShelf", "Wheat");
    Storage& cornShelf = shelf("CornShelf", "Corn");
    scene.Awaken();
    consumables.AddConsumable(ConsumableType::Corn);
    auto& c = *shoppers.Spawn().GetComponent<IndependentConsumer>();
    Frames(2);
    ASSERT_FALSE(c.Orders().empty()) << "it has drawn an order and found no shelf open";
    Consumer& before = Spawn();
    shelfs.Add(wheatShelf);
    shelfs.Add(cornShelf);
    wheatShelf.AddConsumer(&before);  // the wheat shelf's one place is taken
    c.StartQuest({Line(ConsumableType::Wheat, 1), Line(ConsumableType::Corn, 1)});
    c.Gatherer()->CompletingOrderEvent.Invoke();  // it looks for a shelf again
    EXPECT_EQ(c.Shelf(), nullptr) << "waits for the wheat shelf";
    EXPECT_FALSE(cornShelf.Queue()->Contains(&c));
    wheatShelf.Queue()->CompleteQuest(&before);
    Seconds(1.1f);
    EXPECT_EQ(c.Shelf(), &wheatShelf);
    EXPECT_TRUE(wheatShelf.Queue()->Contains(&c));
}

// A pooled customer keeps the shelf it queues at by a handle: when the shelf
// goes first, the customer reports no shelf, and leaving its line on the way
// back to the pool calls nothing of it (the shelf's memory is gone by then).
TEST_F(Checkout, ACustomerWhoseShelfIsGoneLeavesNoLineOnItsWayBackToThePool) {
    orderGenerator = &MakeOrderGenerator({Weight("Wheat", 1.f)});
    ObjectPool& shoppers = CustomerPool<IndependentConsumer>();
    GameObject& object = scene.CreateObject("WheatShelf");
    GameObject& line = scene.CreateObject("Line", &object.transform());
    SetFields(*line.AddComponent<ConsumersQueue>(), {{"_queuePoses", {Spot("Place", {0.f, 0.f, 0.f}).gameObject().Path()}}});
    Storage& shelf = *object.AddComponent<Storage>();
    SetFields(shelf, {{"_consumableType", "Wheat"}, {"_queue", line.Path()}});
    scene.Awaken();
    shelfs.Add(shelf);
    consumables.AddConsumable(ConsumableType::Wheat);
    auto& c = *shoppers.Spawn().GetComponent<IndependentConsumer>();
    Frames(2);
    ASSERT_EQ(c.Shelf(), &shelf) << "it has drawn its order and queues for it";
    ASSERT_TRUE(shelf.Queue()->Contains(&c));

    engine.Destroy(object);
    Frames(1);
    EXPECT_EQ(c.Shelf(), nullptr) << "the shelf is gone";
    c.Despawn();
    Frames(1);
    EXPECT_FALSE(c.gameObject().ActiveSelf());
    EXPECT_EQ(c.Shelf(), nullptr);
}

TEST_F(Checkout, ACustomerOfAnotherLineWalkingThroughIsIgnored) {
    IndependentOrderLoader& checkout = SelfService();
    auto& player = Someone<StandInTrader>("Player");
    scene.Awaken();
    checkout.OnTriggerEnter(Body(player));
    Consumer& c = Spawn();
    c.StartQuest({Line(ConsumableType::Wheat, 1)});
    Carry(c, 1);
    checkout.OnTriggerEnter(Body(c));
    c.Mover()->GoalAchievingEvent.Invoke();
    Seconds(1.f);
    EXPECT_TRUE(checkout.Consumers().empty());
    EXPECT_FALSE(c.IsReady()) << "it was never turned to this counter";
    EXPECT_EQ(c.Gatherer()->Stack().Count(), 1);
}

// A second customer becoming ready restarts packing over everybody inside: the
// one being packed has its lines counted again from zero, from the goods still
// on its stack, and pays once for every item.
TEST_F(Checkout, ACustomerBeingPackedIsRecountedWhenAnotherBecomesReady) {
    IndependentOrderLoader& checkout = SelfService();
    auto& player = Someone<StandInTrader>("Player");
    scene.Awaken();
    checkout.OnTriggerEnter(Body(player));
    Consumer& a = ReadyCustomer(checkout, 3);
    Order* line = a.Orders()[0];
    int countedAtPayment = -1;
    std::int32_t costAtPayment = -1;
    a.GoingPayEvent.Subscribe([&](Consumer*) {
        countedAtPayment = line->CurrentCount();
        costAtPayment = a.Cost();
    });
    Seconds(0.3f);  // ready: the first item goes into its box at once
    ASSERT_TRUE(checkout.IsTrading());
    ASSERT_EQ(a.Gatherer()->Stack().Count(), 2);
    Consumer& b = Spawn();
    b.StartQuest({Line(ConsumableType::Wheat, 1)});
    Carry(b, 1);
    int leftOnA = -1;  // when B is ready, before packing starts again
    b.PrepareForTradeEvent.Subscribe([&] { leftOnA = a.Gatherer()->Stack().Count(); });
    checkout.AddConsumerInQueue(&b);
    checkout.OnTriggerEnter(Body(b));
    b.Mover()->GoalAchievingEvent.Invoke();
    Seconds(3.f);
    ASSERT_GT(leftOnA, 0) << "B became ready while A was being packed";
    ASSERT_LT(leftOnA, 3);
    EXPECT_EQ(countedAtPayment, leftOnA) << "counted again from the items left, not from all three";
    EXPECT_EQ(costAtPayment, 9) << "each of the three items paid once";
    EXPECT_EQ(b.Gatherer()->Stack().Count(), 1) << "then B was packed too: only its box is left";
}

// A customer taken back to its pool while it is being packed (the level
// closing, say): packing ends, it never pays or leaves later, its goods are
// back in their pool, and its next life is not served by the old routine.
TEST_F(Checkout, ACustomerTakenBackMidPackingLeavesNothingBehind) {
    IndependentOrderLoader& checkout = SelfService();
    auto& player = Someone<StandInTrader>("Player");
    scene.Awaken();
    checkout.OnTriggerEnter(Body(player));
    int served = 0, paid = 0, left = 0;
    checkout.CompletedQuestEvent.Subscribe([&] { ++served; });
    Consumer& c = ReadyCustomer(checkout, 3);
    c.GoingPayEvent.Subscribe([&](Consumer*) { ++paid; });
    c.CompletedQuestEvent.Subscribe([&](Consumer*) { ++left; });
    Seconds(0.3f);
    ASSERT_TRUE(checkout.IsTrading());
    ASSERT_EQ(c.Gatherer()->Stack().Count(), 2);
    checkout.OnTriggerExit(Body(c));
    c.Despawn();
    EXPECT_EQ(wheat.ActiveCount(), 1u) << "only the one in its box is out of the pool";
    Seconds(2.f);
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(left, 0);
    EXPECT_FALSE(checkout.IsTrading());
    EXPECT_EQ(served, 1) << "the routine closes its turn once";
    EXPECT_FALSE(checkout.Queue()->Contains(&c)) << "nobody waits for it in the line";

    Consumer& again = Spawn();
    ASSERT_EQ(&again, &c);
    again.StartQuest({Line(ConsumableType::Wheat, 2)});
    Carry(again, 2);
    Seconds(1.f);
    EXPECT_EQ(again.Gatherer()->Stack().Count(), 2) << "not packed by anybody: it has not come to the counter";
    EXPECT_EQ(again.Cost(), 0);
}

class CashierCounter : public Checkout {
protected:
    OrderLoader& Counter() {
        MakeOrderGenerator({Weight("Wheat", 1.f)}, {"Wheat"});
        GameObject& object = scene.CreateObject("Counter");
        object.SetActive(false);
        auto& counter = *object.AddComponent<OrderLoader>();
        SetFields(counter, {{"_durationBetweenTrade", 0.2}, {"_orderGenerator", "Orders0"}});
        object.SetActive(true);
        return counter;
    }
    StandInCashier& MakeCashier() {
        auto& cashier = Someone<StandInCashier>("Cashier");
        GameObject& handsAt = scene.CreateObject("CashierHands", &cashier.transform());
        auto* hands = cashier.gameObject().AddComponent<IndependentConsumerGatherer>();
        SetFields(*hands, {{"_stack", {{"_startPoint", handsAt.Path()}, {"_maxSize", 10}}}});
        cashier.Use(hands);
        return cashier;
    }
    void Hand(StandInCashier& cashier, int goods) {
        for (int i = 0; i < goods; ++i) cashier.Gatherer()->Gather(wheat.Spawn().GetComponent<BaseCarriedObject>());
        ASSERT_EQ(cashier.Gatherer()->Stack().Count(), goods);
    }
    Consumer& Customer() {
        Consumer& c = Spawn();
        return c;
    }
};

TEST_F(CashierCounter, EmptyHandsSendTheCashierToFetchAndNothingIsTraded) {
    OrderLoader& counter = Counter();
    StandInCashier& cashier = MakeCashier();
    scene.Awaken();
    Seconds(0.1f);
    counter.OnTriggerEnter(Body(cashier));
    Consumer& c = Customer();
    counter.OnTriggerEnter(Body(c));
    ASSERT_FALSE(c.Orders().empty()) << "the counter gave it an order";
    EXPECT_EQ(cashier.sentFor, (std::vector<std::size_t>{c.Orders().size()}));
    EXPECT_FALSE(counter.IsTrading());
}

TEST_F(CashierCounter, OnlyTheFirstCustomerIsServedAndSteppingOutStopsBetweenTwoItems) {
    OrderLoader& counter = Counter();
    StandInCashier& cashier = MakeCashier();
    scene.Awaken();
    Hand(cashier, 4);
    Seconds(0.1f);
    Consumer& first = Customer();
    Consumer& second = Customer();
    Carry(first, 1);  // goods of its own: its bill stays open while the cashier hands over
    counter.OnTriggerEnter(Body(first));
    counter.OnTriggerEnter(Body(second));
    const std::int32_t secondCost = second.Cost();
    counter.OnTriggerEnter(Body(cashier));
    ASSERT_TRUE(counter.IsTrading());
    Seconds(0.5f);  // two items at 0.2 s apart
    const int handed = 4 - cashier.Gatherer()->Stack().Count();
    EXPECT_EQ(handed, 2);
    EXPECT_EQ(first.Cost(), 3 * handed);
    EXPECT_EQ(second.Cost(), secondCost) << "the second customer waits";
    counter.OnTriggerExit(Body(cashier));
    EXPECT_FALSE(counter.IsTrading());
    Seconds(1.f);
    EXPECT_EQ(cashier.Gatherer()->Stack().Count(), 4 - handed) << "nothing more after it stepped out";
}

// With nothing on its own stack the customer pays for the first item it gets;
// the cashier keeps the rest instead of handing it to a closed order.
TEST_F(CashierCounter, ACustomerWhoHasPaidTakesNothingMore) {
    OrderLoader& counter = Counter();
    StandInCashier& cashier = MakeCashier();
    scene.Awaken();
    Hand(cashier, 4);
    Seconds(0.1f);
    Consumer& c = Customer();
    counter.OnTriggerEnter(Body(c));
    counter.OnTriggerEnter(Body(cashier));
    Seconds(1.5f);
    EXPECT_EQ(c.Cost(), 3);
    EXPECT_TRUE(c.Orders().empty()) << "it paid";
    EXPECT_EQ(cashier.Gatherer()->Stack().Count(), 3);
    EXPECT_EQ(wheat.ActiveCount(), 3u) << "every other item is still in the cashier's hands";
}

}  // namespace
