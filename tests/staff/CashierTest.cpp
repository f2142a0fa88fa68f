// The hired cashier on a small scene: a standing one fetching an order from
// the sales counter, and gathering ones restocking shelves by their two rules.
// Workers walk without a navigation mesh: a test puts them where they were
// sent and tells their mover it has arrived.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "customers/ConsumersQueue.h"
#include "customers/Consumer.h"
#include "customers/OrderGenerator.h"
#include "gatherers/AssistantGatherer.h"
#include "items/CarriedGoods.h"
#include "items/Order.h"
#include "movement/NPCMover.h"
#include "platform/container/Container.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "purchases/PurchaseFixture.h"
#include "staff/Cashier.h"
#include "storages/BaseStorage.h"
#include "support/WalkedByHand.h"
#include "storages/CashTableStorage.h"
#include "storages/PartCashTableStorage.h"

using namespace engine;

namespace {

// Loads cashier.json with its storages enlarged and offers helpers for orders, goods and queues.
// Worker names select the behaviour: Clerk is given orders and fetches for them, while the
// Stocker, QueueStocker and FieldStocker choose a path whenever OnPutLastItem frees them.
class Cashiers : public PurchaseScene {
protected:
    void SetUp() override {
        folder = "staff";
        Load("cashier.json");
        // Room for the five wheat that one test lays out. The shelves and sources below hold 4, so
        // 3 on a shelf is one short of full.
        Get<CashTableStorage>("SalesCounter").UpgradeCapacity(8);
        for (const char* storage : {"WheatShelf", "CornShelf", "WheatOut", "CornOut"})
            Get<BaseStorage>(storage).UpgradeCapacity(4);
        Frames(2);
    }
    Cashier& Worker(const std::string& name) { return Get<Cashier>(name); }
    std::string Destination(const std::string& name) { return testsupport::DestinationOf(Get<NPCMover>(name)); }
    void Arrive(const std::string& name) { testsupport::ArriveAtTarget(Get<NPCMover>(name)); }
    template <class Goods>
    Goods* Make() {
        return Container::Of(*scene)->Resolve<BaseCarriedObject::Factory<Goods>>().Create();
    }
    // Goods laid out as a carrier lays them: through the part of their kind.
    template <class Goods>
    void LayOut(const std::string& part, int count) {
        // Adds this many items on each call, unlike Stock, which fills up to a total.
        for (int i = 0; i < count; ++i) Get<PartCashTableStorage>("SalesCounter/" + part).PushObject(Make<Goods>(), 1.f, 0.f);
    }
    template <class Goods>
    void Stock(const std::string& storage, int count) {
        auto& s = Get<BaseStorage>(storage);
        while (s.Count() < count) s.PushObject(Make<Goods>(), 1.f, 0.f);
    }
    // The count is what was ordered and delivered is how much of it has already been handed over,
    // so a line of 3 with 1 delivered leaves 2 to fetch.
    Order* Line(ConsumableType kind, int count, int delivered = 0) {
        Order* order = Container::Of(*scene)->Resolve<Order::Factory>().Create();
        order->SetConsumableType(kind);
        order->SetCount(count);
        order->SetCurrentCount(delivered);
        return order;
    }
    void Queue(const std::string& line, int customers) {
        auto& factory = Container::Of(*scene)->Resolve<Consumer::Factory>();
        for (int i = 0; i < customers; ++i) Get<ConsumersQueue>(line).Add(factory.Create());
    }
    // The kind of the path a gathering cashier now serves.
    ConsumableType Serving(const std::string& name) {
        // A cashier without a path reads as the Null kind, so a wrong choice shows up as a failed
        // comparison and not as a null dereference.
        const ConsumableWithPath* path = Worker(name).CurrentStorage();
        return path ? path->ConsumableType() : ConsumableType::Null;
    }
};

}  // namespace

TEST_F(Cashiers, AStandingCashierWaitsForAKindNotLaidOutUntilItsPushThenFetchesAJumpLater) {
    Arrive("Clerk");
    ASSERT_EQ(Destination("Clerk"), "ClerkSpot");
    Cashier& clerk = Worker("Clerk");
    clerk.MakeOrder({Line(ConsumableType::Corn, 2)});
    LayOut<CarriedWheat>("WheatPart", 2);  // not what the order wants
    Seconds(1.f);
    EXPECT_EQ(Destination("Clerk"), "ClerkSpot") << "nothing of its kind on the sales counter";

    LayOut<CarriedCorn>("CornPart", 1);
    const float jump = clerk.Gatherer()->JumpTime();
    // The two checks bracket the jump at 60 frames a second: a jump of 0.5 s would be 30 frames,
    // checked at 28 and again at 32. A try made at the push itself would fail the first check.
    Frames(static_cast<int>(jump * 60.f) - 2);
    EXPECT_EQ(Destination("Clerk"), "ClerkSpot") << "the try comes a jump after the push";
    Frames(4);
    EXPECT_EQ(Destination("Clerk"), "CounterFront");
}

TEST_F(Cashiers, ALineOfThreeWithOneDeliveredAndFiveLaidOutIsFetchedTwoAndCarriedToTheCounter) {
    Cashier& clerk = Worker("Clerk");
    // The goods are laid out before the order is made, so the clerk sets off at once and no push
    // has to wake it.
    LayOut<CarriedWheat>("WheatPart", 5);
    clerk.MakeOrder({Line(ConsumableType::Wheat, 3, 1)});
    ASSERT_EQ(Destination("Clerk"), "CounterFront");
    Arrive("Clerk");
    Seconds(2.f);
    // Three ordered less one delivered makes two to carry, which leaves 5 - 2 = 3 on the counter.
    EXPECT_EQ(clerk.Gatherer()->Stack().Count(), 2);
    EXPECT_EQ(Get<CashTableStorage>("SalesCounter").GetCountOf(ConsumableType::Wheat), 3);
    EXPECT_EQ(Destination("Clerk"), "DeskSpot");
    EXPECT_TRUE(clerk.IsBusy());
}

// One row of the choice test: the worker, the state of both lines and both shelves, whether corn
// is added to the orders on offer, and the kind it must then serve.
struct Choice {
    const char* what;
    const char* worker;
    int wheatQueue, cornQueue;
    int wheatOnShelf, cornOnShelf;
    bool cornOnOffer;
    ConsumableType serves;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Choice; without it a failing row would be printed as raw bytes.
void PrintTo(const Choice& c, std::ostream* out) { *out << c.what; }

// The fixture already derives from the GoogleTest base class, so only the parameter interface is
// mixed in; TestWithParam would bring in that base a second time.
class CashierChoice : public Cashiers, public ::testing::WithParamInterface<Choice> {};

TEST_P(CashierChoice, AGatheringCashierChoosesItsTargetByItsRule) {
    const Choice& c = GetParam();
    SCOPED_TRACE(c.what);
    // Both sources get goods, so that a dry source cannot decide the choice in place of the rule
    // under test.
    Stock<CarriedWheat>("WheatOut", 2);
    Stock<CarriedCorn>("CornOut", 2);
    Stock<CarriedWheat>("WheatShelf", c.wheatOnShelf);
    Stock<CarriedCorn>("CornShelf", c.cornOnShelf);
    Queue("WheatLine", c.wheatQueue);
    Queue("CornLine", c.cornQueue);
    if (c.cornOnOffer) Get<OrderGenerator>("Orders").AddConsumable(ConsumableType::Corn);
    Cashier& worker = Worker(c.worker);
    // Everything the rule reads must be set before this call, because the choice is made inside
    // it: the checks follow without a frame passing.
    worker.OnPutLastItem();  // free: it chooses anew
    EXPECT_EQ(Serving(c.worker), c.serves);
    EXPECT_EQ(Destination(c.worker), c.serves == ConsumableType::Wheat ? "WheatFront" : "CornFront");
    EXPECT_TRUE(worker.IsBusy());
    EXPECT_EQ(worker.Gatherer()->ConsumableType(), c.serves);
}

// In the first two rows wheat has 3 and corn 0, and only corn being on offer turns the choice to
// corn. In the fourth, 3 customers beat 2 even though corn was not put on offer. In the last, corn
// still has the longer queue, but its shelf holds 4 of 4, so wheat is served.
INSTANTIATE_TEST_SUITE_P(
    Rules, CashierChoice,
    ::testing::Values(
        Choice{"fewest items, but corn is not asked for: the starting choice", "Stocker", 0, 0, 3, 0, false, ConsumableType::Wheat},
        Choice{"fewest items among the kinds on offer", "Stocker", 0, 0, 3, 0, true, ConsumableType::Corn},
        Choice{"ties keep the earlier path", "Stocker", 0, 0, 2, 2, true, ConsumableType::Wheat},
        Choice{"the longest queue", "QueueStocker", 2, 3, 0, 0, false, ConsumableType::Corn},
        Choice{"the longest queue among targets not full", "QueueStocker", 2, 3, 0, 4, false, ConsumableType::Wheat}));

// Nothing is stocked in WheatOut or CornOut here, so being freed gives the worker no path it can
// serve.
TEST_F(Cashiers, ADrySourceLeavesTheGatheringCashierIdle) {
    Cashier& stocker = Worker("Stocker");
    stocker.OnPutLastItem();
    EXPECT_FALSE(stocker.IsBusy());
    EXPECT_EQ(Destination("Stocker"), "");
}

TEST_F(Cashiers, APathWhoseFirstWayPointIsInactiveIsSkippedWithoutMoving) {
    Cashier& picker = Worker("FieldStocker");
    EXPECT_FALSE(picker.IsBusy());
    EXPECT_EQ(Destination("FieldStocker"), "");
    // Activating the field does not start the worker by itself in this test; the way point is
    // looked at again when OnPutLastItem makes it choose.
    scene->Find("Field")->SetActive(true);
    picker.OnPutLastItem();
    EXPECT_TRUE(picker.IsBusy());
    EXPECT_EQ(Destination("FieldStocker"), "Field/Row1");
    Arrive("FieldStocker");
    EXPECT_EQ(Destination("FieldStocker"), "Field/Row2") << "round the field while gathering";
}

class CashierUnloading : public Cashiers, public ::testing::WithParamInterface<int> {};

// With this many on the shelf when it arrives (of 4): full, or filled by the
// next item, sends the rest to the trashcan; otherwise it stands and unloads.
TEST_P(CashierUnloading, AGatheringCashierWhoseTargetFillsThrowsTheRestAway) {
    const int onShelf = GetParam();
    // Of a capacity of 4, 3 is filled by the next item and 4 has no room at all, while 0 still has
    // room after one item is handed over.
    const bool toTrashcan = onShelf >= 3;
    // The source needs goods or the worker would stay idle and never choose wheat.
    Stock<CarriedWheat>("WheatOut", 2);
    Cashier& stocker = Worker("Stocker");
    stocker.OnPutLastItem();
    ASSERT_EQ(Serving("Stocker"), ConsumableType::Wheat);
    for (int i = 0; i < 2; ++i) stocker.Gatherer()->Stack().Push(Make<CarriedWheat>(), 1.f, 0.f);
    stocker.GoToLoadPoint();
    EXPECT_EQ(Destination("Stocker"), "WheatLoad");
    // The shelf is filled only once the worker is on its way, so its fullness is met on arrival
    // and cannot change which target was chosen.
    Stock<CarriedWheat>("WheatShelf", onShelf);
    Arrive("Stocker");
    EXPECT_EQ(stocker.GoingToTrashcan(), toTrashcan);
    EXPECT_EQ(Destination("Stocker"), toTrashcan ? "Bin" : "WheatLoad");
    EXPECT_EQ(stocker.Gatherer()->ConsumableType(), toTrashcan ? ConsumableType::Null : ConsumableType::Wheat);
}

// The values are an empty shelf, the lowest count that sends the rest to the trashcan, and a full
// shelf.
INSTANTIATE_TEST_SUITE_P(OnTheShelf, CashierUnloading, ::testing::Values(0, 3, 4));
