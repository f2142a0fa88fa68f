/*
 * Checks how a hired worker picks a shelf to serve, unloads, and goes round a field, on the small
 * scene in staff.json. A test sets shelf counts, frees the worker with OnPutLastItem, lets two
 * frames pass so that it picks again, then reads where its mover was sent. Nothing walks by
 * itself: Arrive completes a leg, and that arrival is what triggers the worker's next decision.
 * Shelf counts must therefore be in place before the call that makes the worker look at them.
 */
#include <gtest/gtest.h>

#include <string>

#include "gatherers/AssistantGatherer.h"
#include "items/CarriedGoods.h"
#include "movement/NPCMover.h"
#include "platform/container/Container.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "purchases/PurchaseFixture.h"
#include "staff/Assistant.h"
#include "storages/BaseStorage.h"
#include "support/WalkedByHand.h"

using namespace engine;

namespace {

// Workers without a navigation mesh: a test walks them by putting them where
// they were sent and telling their mover it has arrived.
class Assistants : public PurchaseScene {
protected:
    void SetUp() override {
        folder = "staff";
        Load("staff.json");
        // With a capacity of 4, a count of 4 is full and a count of 3 is one item short of it; the
        // tests below rely on both.
        for (const char* shelf : {"WheatShelf", "CornShelf"}) Get<BaseStorage>(shelf).UpgradeCapacity(4);
        Frames(2);  // the first selection waits one frame
    }
    Assistant& Worker(const std::string& name) { return Get<Assistant>(name); }
    std::string Destination(const std::string& name) { return testsupport::DestinationOf(Get<NPCMover>(name)); }
    void Arrive(const std::string& name) { testsupport::ArriveAtTarget(Get<NPCMover>(name)); }
    // Puts wheat straight on the worker's stack, whatever it was sent to gather, so a test can
    // start at the unloading leg without a gathering trip.
    void Carry(const std::string& name, int count) {
        auto& wheat = Container::Of(*scene)->Resolve<BaseCarriedObject::Factory<CarriedWheat>>();
        auto& gatherer = Get<AssistantGatherer>(name);
        for (int i = 0; i < count; ++i) gatherer.Stack().Push(wheat.Create(), 1.f, 0.f);
    }
    // Real goods laid on a shelf, so its count and its stacks agree.
    template <class Goods>
    void Stock(const std::string& shelf, int count) {
        auto& goods = Container::Of(*scene)->Resolve<BaseCarriedObject::Factory<Goods>>();
        // The count is the total to reach, not an amount to add: Stock to 2 and later to 4 creates
        // two more items, and a shelf already at the total gets none.
        auto& storage = Get<BaseStorage>(shelf);
        while (storage.Count() < count) storage.PushObject(goods.Create(), 1.f, 0.f);
    }
};

}  // namespace

TEST_F(Assistants, EqualCountsServeTheTargetListedFirst) {
    Assistant& hand = Worker("Hand");
    ASSERT_NE(hand.CurrentStorage(), nullptr);
    EXPECT_EQ(hand.CurrentStorage()->GetStorage(), &Get<BaseStorage>("WheatShelf"));
    EXPECT_EQ(Destination("Hand"), "WheatFront");
    EXPECT_EQ(hand.Gatherer()->ConsumableType(), ConsumableType::Wheat);
}

TEST_F(Assistants, TheEmptiestTargetIsServedAndAFullOneSendsTheWorkerToRest) {
    Stock<CarriedWheat>("WheatShelf", 2);
    Stock<CarriedCorn>("CornShelf", 1);
    Assistant& hand = Worker("Hand");
    // Two wheat against one corn: corn is now the emptier shelf, although it is listed second.
    hand.OnPutLastItem();  // free again: it picks anew
    Frames(2);
    EXPECT_EQ(hand.CurrentStorage()->GetStorage(), &Get<BaseStorage>("CornShelf"));
    EXPECT_EQ(Destination("Hand"), "CornFront");

    Stock<CarriedWheat>("WheatShelf", 4);
    Stock<CarriedCorn>("CornShelf", 4);
    hand.OnPutLastItem();
    Frames(2);
    EXPECT_EQ(Destination("Hand"), "Rest");
    EXPECT_FALSE(hand.IsBusy());
}

TEST_F(Assistants, UnloadingThatFillsTheTargetSendsTheRestToTheTrashcanOnlyWithSeveralTargets) {
    struct Case {
        const char* worker;
        bool toTrashcan;
    };
    for (const Case c : {Case{"Hand", true}, Case{"Solo", false}}) {
        SCOPED_TRACE(c.worker);
        // The case before leaves the count at 3, so it is put back to 0 for the next worker.
        Get<BaseStorage>("WheatShelf").SetCount(0);
        Assistant& worker = Worker(c.worker);
        Carry(c.worker, 3);
        worker.GoToLoadPoint();
        EXPECT_EQ(Destination(c.worker), "WheatLoad");
        EXPECT_TRUE(worker.IsBusy());
        Get<BaseStorage>("WheatShelf").SetCount(3);  // the next item handed over fills it
        Arrive(c.worker);
        EXPECT_EQ(worker.GoingToTrashcan(), c.toTrashcan);
        // Solo stays at its load point and stays busy, still holding what the shelf could not
        // take.
        EXPECT_EQ(Destination(c.worker), c.toTrashcan ? "Bin" : "WheatLoad");
        EXPECT_TRUE(worker.IsBusy());
        if (c.toTrashcan) {
            EXPECT_EQ(worker.Gatherer()->ConsumableType(), ConsumableType::Null);
        }
    }
}

TEST_F(Assistants, ACapacityUpgradeCountsFromTheNextTrip) {
    Assistant& solo = Worker("Solo");
    ASSERT_EQ(solo.Gatherer()->NeededCount(), 3);
    solo.UpgradeCapacity(6);
    EXPECT_EQ(solo.Gatherer()->NeededCount(), 3);  // this trip keeps its load
    // The stack's limit rises at once, while the needed count is fixed when a trip is chosen.
    EXPECT_EQ(solo.Gatherer()->Stack().MaxSize(), 6);
    solo.OnPutLastItem();
    Frames(2);
    EXPECT_EQ(solo.Gatherer()->NeededCount(), 6);
}

TEST_F(Assistants, AFieldIsWalkedRoundItsWayPointsWhileGathering) {
    EXPECT_EQ(Destination("Picker"), "Row1");
    EXPECT_TRUE(Worker("Picker").IsBusy());  // a field has no source storage
    // Four arrivals on three points: the third wraps from Row3 to Row1, and the fourth shows that
    // the round goes on.
    for (const char* next : {"Row2", "Row3", "Row1", "Row2"}) {
        Arrive("Picker");
        EXPECT_EQ(Destination("Picker"), next);
    }
    Worker("Picker").GoToLoadPoint();
    EXPECT_EQ(Destination("Picker"), "CornLoad");
    Arrive("Picker");  // no more walking round the field
    EXPECT_EQ(Destination("Picker"), "CornLoad");
}
