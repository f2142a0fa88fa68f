// Restaurant tables and their dispatcher on a small scene: three tables (4
// seats, 2 seats, a VIP table of 2 with a multiplier of 2), a waiting line, a
// cash desk and its money pile. Groups order two coffees a head unless a test
// says otherwise (the cases that differ load the fixture with a field edited).
// Customers walk by being put where they are sent.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "customers/Consumer.h"
#include "customers/ConsumersQueue.h"
#include "customers/DistributeSystem.h"
#include "customers/IndependentOrderLoader.h"
#include "customers/OrderGenerator.h"
#include "customers/TableConsumer.h"
#include "customers/TableOrderLoader.h"
#include "frame/level/InvariantCheck.h"
#include "frame/save/PreferenceKeys.h"
#include "gatherers/PlayerGatherer.h"
#include "items/CarriedGoods.h"
#include "items/Order.h"
#include "movement/NPCMover.h"
#include "platform/container/Container.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/persistence/PreferenceStore.h"
#include "platform/physics/Collider.h"
#include "purchases/PurchaseFixture.h"
#include "storages/MoneyStorage.h"
#include "storages/TableStorage.h"
#include "support/EditedFixture.h"
#include "support/WalkedByHand.h"

using namespace engine;

namespace {

// A meal runs in a fixed order: Come spawns guests and has them seated, Arrive puts them at their
// seats, Carry fills the player's hands, WalkUp brings the player to the table, and Seconds lets
// the dishes change hands. WalkUp and WalkAway call the trigger handlers directly, so the player's
// body never has to move.
class Tables : public PurchaseScene {
protected:
    using Edit = std::function<void(nlohmann::json&)>;
    void SetUp() override { Open(); }
    // The fixture, as it is or with `edit` applied to it.
    void Open(const Edit& edit = {}, bool firstTableOrderDone = true) {
        // Set before either load, since the edited copy is made from the file in this folder.
        folder = "customers";
        // Written before the scene loads, so its objects find the value from their first frame.
        // With 1 the special first order is over and tables ask for the drawn count; 0 makes the
        // next order the first of the game.
        Preferences().SetInt(PreferenceKeys::CompleteTablePart, firstTableOrderDone ? 1 : 0);
        if (edit) LoadFile(testsupport::EditedFixture(scratch, folder, "restaurant.json", edit));
        else Load("restaurant.json");
        Frames(2);
    }
    testsupport::TemporaryDirectory scratch{"barnloop-tables"};
    TableOrderLoader& Table(const std::string& name) { return Get<TableOrderLoader>(name); }
    DistributeSystem& Dispatcher() { return Get<DistributeSystem>("Dispatcher"); }
    Consumer* Guest() { return Container::Of(*scene)->Resolve<Consumer::Factory>().Create(); }
    // Spawned and handed to the dispatcher, in this order.
    std::vector<Consumer*> Come(int n) {
        // The order decides the seating: guests 0 to 3 fill Table4, 4 and 5 Table2, 6 and 7
        // VipTable, and from 8 on they wait in line. Tests pick guests by these indexes, so a
        // change to the fixture's seats or table order shifts them all.
        std::vector<Consumer*> guests;
        for (int i = 0; i < n; ++i) {
            guests.push_back(Guest());
            Dispatcher().Assign(guests.back());
        }
        return guests;
    }
    static void Arrive(Consumer& guest) { testsupport::ArriveAtTarget(*guest.Mover()); }
    static void ArriveAll(const std::vector<Consumer*>& guests) {
        for (Consumer* guest : guests) Arrive(*guest);
    }
    // The table it was sent to.
    static std::string SeatOf(const Consumer& guest) {
        const std::string path = testsupport::DestinationOf(*guest.Mover());
        // The first part of the path names the table. Without a slash, find gives npos and substr
        // returns the whole path.
        return path.substr(0, path.find('/'));
    }
    template <class Goods>
    void Carry(int n, const std::string& who = "Player") {
        auto& factory = Container::Of(*scene)->Resolve<BaseCarriedObject::Factory<Goods>>();
        auto& hands = Get<HumanGatherer>(who);
        // Pushed straight onto the stack, so nothing has to be picked up from a storage.
        for (int i = 0; i < n; ++i) hands.Stack().Push(factory.Create(), 1.f, 0.f);
    }
    int Held(const std::string& who = "Player") { return Get<HumanGatherer>(who).Stack().Count(); }
    Collider& Body(const std::string& who) { return *scene->Find(who)->GetComponent<Collider>(); }
    void WalkUp(const std::string& table, const std::string& who = "Player") { Table(table).OnTriggerEnter(Body(who)); }
    void WalkAway(const std::string& table, const std::string& who = "Player") { Table(table).OnTriggerExit(Body(who)); }
    // Sums what the order lines record as received. This is separate from Cost: a test can set a
    // line's count by hand without anything being billed.
    static int Served(const Consumer& guest) {
        int n = 0;
        for (const Order* line : guest.Orders()) n += line->CurrentCount();
        return n;
    }
    static constexpr int kCoffee = 12;  // a coffee's price in the fixture
};

}  // namespace

TEST_F(Tables, FourSeatsAndAGroupOrderOfTwoCoffeesGiveAWholeOrderOfEight) {
    const std::vector<Consumer*> group = Come(4);
    ArriveAll(group);
    TableOrderLoader& table = Table("Table4");
    ASSERT_EQ(table.FullOrders().size(), 1u);
    EXPECT_EQ(table.FullOrders()[0]->ConsumableType(), ConsumableType::Coffee);
    // Four guests with two coffees each: 4 x 2 = 8, merged into one line because the kind is the
    // same. The table's storage takes its limit from this total.
    EXPECT_EQ(table.FullOrders()[0]->Count(), 8);
    EXPECT_EQ(table.Storage()->MaxCount(), 8);
    for (Consumer* guest : group) {
        ASSERT_EQ(guest->Orders().size(), 1u);
        EXPECT_EQ(guest->Orders()[0]->Count(), 2);
    }
    EXPECT_NE(group[0]->Orders()[0], group[1]->Orders()[0]) << "every guest has its own copy";
}

class FreshGame : public Tables {
protected:
    void SetUp() override { Open({}, false); }
};

TEST_F(FreshGame, TheFirstTableOrderOfAGameAsksOneDishPerSeatAndLaterOnesTheDrawnCount) {
    ArriveAll(Come(4));
    ASSERT_EQ(Table("Table4").FullOrders().size(), 1u);
    // One dish per seat: four seats, four coffees instead of eight.
    EXPECT_EQ(Table("Table4").FullOrders()[0]->Count(), 4);
    // The first order sets the flag itself, which is what switches every later order, at whichever
    // table, to the drawn count.
    EXPECT_EQ(Preferences().GetInt(PreferenceKeys::CompleteTablePart, 0), 1);
    ArriveAll(Come(2));
    ASSERT_EQ(Table("Table2").FullOrders().size(), 1u);
    // Also 4, but reached differently: two seats with two coffees each. One dish per seat would
    // give 2.
    EXPECT_EQ(Table("Table2").FullOrders()[0]->Count(), 4);
}

TEST_F(Tables, ATableThatIsNotFullIsNeverServedAndIsOnceItsLastSeatIsTaken) {
    std::vector<Consumer*> group = Come(3);
    ArriveAll(group);
    TableOrderLoader& table = Table("Table4");
    ASSERT_EQ(table.FullOrders().size(), 1u) << "orders are drawn once every guest seated so far has arrived";
    Carry<CarriedCoffee>(4);
    // The only time the player walks up in this test. The table refuses the dishes now but must
    // remember the carrier, because nothing announces the player again once the fourth guest sits
    // down.
    WalkUp("Table4");
    Seconds(2.f);
    EXPECT_EQ(Held(), 4) << "three of four seats taken";
    EXPECT_EQ(table.Storage()->Count(), 0);

    Consumer* last = Come(1).front();
    Arrive(*last);
    Seconds(2.f);
    EXPECT_EQ(Held(), 0) << "the full table takes what the player has been holding";
    // Four of the eight ordered are delivered, so the order stays open and the table is not reset
    // before this check.
    EXPECT_EQ(table.Storage()->Count(), 4);
}

TEST_F(Tables, ThePlayerEmptyHandedOrWithNothingTheTableLacksDoesNothing) {
    ArriveAll(Come(4));
    WalkUp("Table4");
    EXPECT_TRUE(Table("Table4").Gatherers().empty());
    // The fixture's orders are for coffee alone, so muffins match no line.
    Carry<CarriedMuffin>(2);
    // The player enters again without leaving first. The earlier visit registered nobody, so this
    // one is judged afresh.
    WalkUp("Table4");
    EXPECT_TRUE(Table("Table4").Gatherers().empty());
    EXPECT_FALSE(Table("Table4").IsTrading());
    Seconds(1.f);
    EXPECT_EQ(Held(), 2);
}

TEST_F(Tables, DishesGoToTheSeatsInRotationEvenToAGuestWhoHasAll) {
    // Six guests, because the first four are needed to fill Table4; only the last two matter here.
    const std::vector<Consumer*> pair = Come(6);  // the last two sit at the table of two
    ASSERT_EQ(SeatOf(*pair[4]), "Table2");
    ArriveAll(pair);
    Consumer& first = *pair[4];
    Consumer& second = *pair[5];
    // Sets the record without billing, so Cost still starts at 0 and shows only the dishes handed
    // over below.
    first.Orders()[0]->SetCurrentCount(2);  // as if it had had its two already
    Carry<CarriedCoffee>(4);
    WalkUp("Table2");
    Seconds(3.f);
    // Each is billed per dish it was handed: two each, in turn.
    EXPECT_EQ(first.Cost(), 2 * kCoffee) << "two more for the one who had all";
    EXPECT_EQ(second.Cost(), 2 * kCoffee);
    EXPECT_TRUE(Table("Table2").Consumers().empty()) << "and the table is done";
}

TEST_F(Tables, ACarrierThatWalksAwayKeepsWhatItHoldsAndWhatLiesOnTheTableIsServed) {
    const std::vector<Consumer*> group = Come(4);
    ArriveAll(group);
    // Fewer than the eight ordered, so the meal cannot finish and reset the counts that are
    // compared below.
    Carry<CarriedCoffee>(6);
    WalkUp("Table4");
    Frames(20);  // a dish every 0.2 s: two laid down
    WalkAway("Table4");
    const int kept = Held();
    const int laid = Table("Table4").Storage()->Count();
    // How many dishes are down after 20 frames depends on timing, so the test fixes the sum and
    // not the split.
    EXPECT_EQ(kept + laid, 6);
    EXPECT_GE(laid, 1);
    Seconds(3.f);
    // Three more seconds would have emptied the hands at a dish every 0.2 s, had leaving not ended
    // the transfer.
    EXPECT_EQ(Held(), kept);
    int served = 0;
    for (Consumer* guest : group) served += Served(*guest);
    EXPECT_EQ(served, laid);
}

TEST_F(Tables, AVipTablesMultiplierReachesWhatItsGuestsPay) {
    const std::vector<Consumer*> guests = Come(8);
    ASSERT_EQ(SeatOf(*guests[6]), "VipTable");
    ArriveAll(guests);
    EXPECT_EQ(guests[6]->MoneyBost(), 2.f);
    EXPECT_EQ(guests[0]->MoneyBost(), 1.f);
    Carry<CarriedCoffee>(4);
    WalkUp("VipTable");
    Seconds(3.f);
    // Four coffees at 12 with the multiplier of 2 make 96, against 48 at an ordinary table.
    EXPECT_EQ(guests[6]->Cost() + guests[7]->Cost(), 4 * 2 * kCoffee);
}

TEST_F(Tables, TheLastGuestStandingUpResetsTheTableAndItIsFreeAgain) {
    const std::vector<Consumer*> pair = Come(6);
    ArriveAll(pair);
    TableOrderLoader& table = Table("Table2");
    // Equal to end means absent: a table with all its seats taken is not offered to newcomers.
    ASSERT_TRUE(std::find(Dispatcher().AvailableTables().begin(), Dispatcher().AvailableTables().end(), &table) ==
                Dispatcher().AvailableTables().end());
    Carry<CarriedCoffee>(4);
    WalkUp("Table2");
    Seconds(3.f);
    EXPECT_TRUE(table.Consumers().empty());
    EXPECT_TRUE(table.FullOrders().empty());
    EXPECT_EQ(table.ConsumersCounter(), 0);
    EXPECT_EQ(table.ResourcePlaceCounter(), 0);
    EXPECT_EQ(table.Storage()->MaxCount(), 0);
    EXPECT_TRUE(table.IsAvailable());
    // Counted rather than searched for, so that a table put back twice fails as well.
    EXPECT_EQ(std::count(Dispatcher().AvailableTables().begin(), Dispatcher().AvailableTables().end(), &table), 1);
    for (Consumer* guest : {pair[4], pair[5]}) {
        // The dispatcher and its guests are handled as Consumer; GoPay needs the derived type. The
        // null check comes first because a failed pointer cast gives null.
        auto* eater = dynamic_cast<TableConsumer*>(guest);
        ASSERT_NE(eater, nullptr);
        EXPECT_TRUE(eater->GoPay()) << "on its way to the cash desk";
        EXPECT_TRUE(Get<ConsumersQueue>("DeskLine").Contains(guest));
    }
}

// Starts with no kind on offer by emptying the order generator's starting list in a copy of the
// fixture.
class NothingOnOffer : public Tables {
protected:
    void SetUp() override {
        Open([](nlohmann::json& doc) {
            testsupport::FieldsOf(doc, "Orders", "OrderGenerator")["_startConsumables"] = nlohmann::json::array();
        });
    }
};

TEST_F(NothingOnOffer, ATableWhoseDrawCameBackEmptyDrawsAgainOnceAKindIsOnOffer) {
    const std::vector<Consumer*> group = Come(4);
    ArriveAll(group);
    EXPECT_TRUE(Table("Table4").FullOrders().empty());
    // All guests have arrived, so any further draw must come from the table trying again in time.
    // These draws stay empty too, as there is still nothing to choose from.
    Seconds(2.f);
    EXPECT_TRUE(Table("Table4").FullOrders().empty());
    Get<OrderGenerator>("Orders").AddConsumable(ConsumableType::Coffee);
    // No guest arrives and nobody calls the table, so the order that appears comes from its own
    // repeated attempt, within 1.5 seconds of the kind being added.
    Seconds(1.5f);
    ASSERT_EQ(Table("Table4").FullOrders().size(), 1u);
    EXPECT_EQ(Table("Table4").FullOrders()[0]->Count(), 8);
    for (Consumer* guest : group) EXPECT_EQ(guest->Orders().size(), 1u);
}

class PayPerDish : public Tables {
protected:
    void SetUp() override {
        Open([](nlohmann::json& doc) {
            // Changes the component type on the template that guests are made from, so each guest
            // of this scene pays at the table. The string must match the registered type name
            // letter for letter.
            testsupport::ComponentOf(doc, "Templates/Customer", "TableConsumer")["type"] = "IndependanteTableConsumer";
        });
    }
};

TEST_F(PayPerDish, GuestsPayAtTheTableForEachDishAndTheTableIsFreedWhenTheLastOneHasEaten) {
    const std::vector<Consumer*> pair = Come(6);
    ArriveAll(pair);
    auto& pile = Get<MoneyStorage>("Pile");
    const int before = pile.Count();
    Carry<CarriedCoffee>(4);
    WalkUp("Table2");
    // Long enough for a first payment, too short for all four dishes: both checks below depend on
    // stopping in mid-meal.
    Seconds(1.5f);
    EXPECT_GT(pile.Count(), before) << "paid as the first dishes come";
    EXPECT_FALSE(Table("Table2").Consumers().empty());
    Seconds(3.f);
    EXPECT_TRUE(Table("Table2").Consumers().empty());
    EXPECT_TRUE(Table("Table2").IsAvailable());
    // Each coffee is paid alone: 12 gives one bill and 2 over, so four coffees leave 4 bills on
    // the pile and 8 in the balance.
    EXPECT_EQ(pile.Count() - before, 4) << "a coffee of 12: a bill of 10, the 2 below a bill into the balance";
    EXPECT_TRUE(Get<ConsumersQueue>("DeskLine").Consumers().empty()) << "nobody goes to the desk";
}

TEST_F(Tables, EveryDishIsPaidForOnceAtTheCashDesk) {
    const std::vector<Consumer*> pair = Come(6);
    ArriveAll(pair);
    Carry<CarriedCoffee>(4);
    WalkUp("Table2");
    Seconds(3.f);
    auto& desk = Get<IndependentOrderLoader>("Desk");
    auto& pile = Get<MoneyStorage>("Pile");
    const int before = pile.Count();
    // The player goes to the desk first, so somebody is there to serve when the guests step up.
    desk.OnTriggerEnter(Body("Player"));
    for (Consumer* guest : {pair[4], pair[5]}) {
        // Read before paying, since the desk brings the cost down to 0.
        EXPECT_EQ(guest->Cost(), 2 * kCoffee);
        Arrive(*guest);  // at its place in the desk's line
        desk.OnTriggerEnter(*guest->gameObject().GetComponent<Collider>());
    }
    Seconds(3.f);
    // 24 each: two bills of 10 on the pile, the 4 below a bill into the balance.
    EXPECT_EQ(pile.Count() - before, 4);
    EXPECT_EQ(pair[4]->Cost() + pair[5]->Cost(), 0);
    // Everyone is still inside the desk's trigger, so a second charge would have time to show.
    Seconds(2.f);
    EXPECT_EQ(pile.Count() - before, 4) << "nobody pays twice";
}

TEST_F(Tables, TheDispatcherQueuesInSpawnOrderAndAFreedTableSeatsTheNewcomerFirstThenTheFront) {
    const std::vector<Consumer*> guests = Come(10);  // 8 seats
    auto& waiting = Get<ConsumersQueue>("Waiting");
    ASSERT_EQ(waiting.Consumers().size(), 2u);
    EXPECT_EQ(waiting.Consumers()[0], guests[8]);
    EXPECT_EQ(waiting.Consumers()[1], guests[9]);
    EXPECT_TRUE(Dispatcher().AvailableTables().empty());

    // Only the pair at Table2 is seated; the other tables stay full with guests still on their
    // way.
    ArriveAll({guests[4], guests[5]});
    Carry<CarriedCoffee>(4);
    WalkUp("Table2");
    Seconds(3.f);
    ASSERT_TRUE(Table("Table2").Consumers().empty());
    EXPECT_EQ(waiting.Consumers().size(), 2u) << "a table that comes free does not pull from the line";

    // Handing over a newcomer is what makes the dispatcher look at the line. The newcomer takes
    // one seat of Table2, guest 8 from the front takes the other, and guest 9 is left waiting.
    Consumer* newcomer = Come(1).front();
    EXPECT_EQ(SeatOf(*newcomer), "Table2");
    EXPECT_EQ(SeatOf(*guests[8]), "Table2");
    ASSERT_EQ(waiting.Consumers().size(), 1u);
    EXPECT_EQ(waiting.Consumers()[0], guests[9]);
    EXPECT_TRUE(Dispatcher().AvailableTables().empty()) << "its second seat taken, it leaves the list again";
}

class CheckedTables : public Tables {
protected:
    void SetUp() override {
        // Installed before the scene is opened, so the check also covers the frames run while
        // loading.
        check = &InvariantCheck::Install(engine);
        check->OnBroken([this](const std::string& message) { reports.push_back(message); });
        Open();
    }
    InvariantCheck* check = nullptr;
    std::vector<std::string> reports;
};

// A table's top counts what was delivered and is not lowered as the guests
// eat: the check holds it to delivered minus eaten instead.
TEST_F(CheckedTables, TheFrameCheckHoldsThroughAMealAndKnowsWhatLiesOnATable) {
    const std::vector<Consumer*> pair = Come(6);
    ArriveAll(pair);
    Carry<CarriedCoffee>(4);
    WalkUp("Table2");
    Seconds(1.f);
    TableStorage& top = *Table("Table2").Storage();
    // Both conditions are needed: with nothing eaten, or everything, the check would not show that
    // it subtracts the eaten dishes.
    ASSERT_GT(top.Eaten(), 0);
    ASSERT_LT(top.Eaten(), top.Count()) << "mid-meal: some eaten, some on the table";
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(reports.empty()) << reports.front();
    // One more than was really delivered, so the count no longer agrees with the dishes lying
    // there; the next frame must report it.
    top.SetCount(top.Count() + 1);
    Frames(1);
    ASSERT_FALSE(reports.empty());
    EXPECT_NE(reports.front().find("storage Table2/Top counts"), std::string::npos) << reports.front();
    // Puts the count back and drops the provoked reports, so that the rest of the meal is judged
    // by itself.
    top.SetCount(top.Count() - 1);
    reports.clear();
    Seconds(3.f);
    EXPECT_TRUE(reports.empty()) << reports.front();
    EXPECT_TRUE(Table("Table2").Consumers().empty());
}
