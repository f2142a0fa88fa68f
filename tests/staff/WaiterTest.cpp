// The waiter on the restaurant fixture of the customer tests: three tables
// (Table4, Table2, VipTable, in its order of priority), coffee and muffins
// fetched from two source storages, a trashcan throw point "Bin".
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "customers/Consumer.h"
#include "customers/DistributeSystem.h"
#include "customers/TableOrderLoader.h"
#include "frame/save/PreferenceKeys.h"
#include "gatherers/AssistantGatherer.h"
#include "items/CarriedGoods.h"
#include "items/Order.h"
#include "movement/NPCMover.h"
#include "platform/container/Container.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/persistence/PreferenceStore.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneLoader.h"
#include "production/BaseFabric.h"
#include "purchases/PurchaseFixture.h"
#include "staff/Waiter.h"
#include "storages/BaseStorage.h"
#include "storages/TableStorage.h"
#include "support/EditedFixture.h"
#include "support/WalkedByHand.h"

using namespace engine;

namespace {

class Waiters : public PurchaseScene {
protected:
    // The order matters: the preference is set before the scene loads, and both sources get room
    // for 10 before they are stocked, because Stock loops until Count() reaches the number asked
    // for and would not end on a storage that stops short of it.
    void SetUp() override {
        folder = "customers";
        Preferences().SetInt(PreferenceKeys::CompleteTablePart, 1);
        Load("restaurant.json");
        for (const char* source : {"CoffeeOut", "MuffinOut"}) Get<BaseStorage>(source).UpgradeCapacity(10);
        Stock<CarriedCoffee>("CoffeeOut", 6);
        Stock<CarriedMuffin>("MuffinOut", 6);
        Frames(2);
    }
    Waiter& Hand() { return Get<Waiter>("Waiter"); }
    std::string Destination() { return testsupport::DestinationOf(Get<NPCMover>("Waiter")); }
    void Arrive() { testsupport::ArriveAtTarget(Get<NPCMover>("Waiter")); }
    // Tops the storage up to `count` in total rather than adding `count`: with 4 items there, a
    // call for 6 pushes 2, and with 6 there it pushes none.
    template <class Goods>
    void Stock(const std::string& storage, int count) {
        auto& factory = Container::Of(*scene)->Resolve<BaseCarriedObject::Factory<Goods>>();
        auto& s = Get<BaseStorage>(storage);
        while (s.Count() < count) s.PushObject(factory.Create(), 1.f, 0.f);
    }
    // The load it went for, as if gathered at the source.
    template <class Goods>
    void Gathered(int count) {
        // The goods come from the factory and go straight onto the waiter's stack, so the source
        // storage keeps its own stock. No gathering takes place, which is why the event that ends
        // one is raised by hand; the waiter picks its next destination on it.
        auto& factory = Container::Of(*scene)->Resolve<BaseCarriedObject::Factory<Goods>>();
        auto& hands = *Hand().Gatherer();
        for (int i = 0; i < count; ++i) hands.Stack().Push(factory.Create(), 1.f, 0.f);
        hands.GatherLastItemEvent.Invoke();
    }
    // Groups seated and arrived at these tables, in this order.
    void Seat(const std::vector<std::string>& tables) {
        // Two passes over each group: all guests are added and sent to their seats before the
        // first one arrives, so no arrival happens at a half-filled table. Tables are filled one
        // after the other, so the first name in the list is the first to have a full group.
        auto& factory = Container::Of(*scene)->Resolve<Consumer::Factory>();
        for (const std::string& name : tables) {
            TableOrderLoader& table = Get<TableOrderLoader>(name);
            std::vector<Consumer*> group;
            for (int i = 0; i < table.Seats(); ++i) {
                group.push_back(factory.Create());
                table.AddConsumer(group.back());
                if (Transform* seat = table.Storage()->GetPosition()) group.back()->Mover()->MoveToTarget(seat);
            }
            for (Consumer* guest : group) testsupport::ArriveAtTarget(*guest->Mover());
        }
    }
    // Calls the table's trigger handler directly with the waiter's collider, so a test decides the
    // moment of contact instead of waiting for physics to notice it. Arrive alone hands nothing
    // over; serving needs this call and then some time. WalkAway is the counterpart, called before
    // the waiter goes on to another table.
    void WalkUp(const std::string& table) {
        Get<TableOrderLoader>(table).OnTriggerEnter(*scene->Find("Waiter")->GetComponent<Collider>());
    }
    void WalkAway(const std::string& table) {
        Get<TableOrderLoader>(table).OnTriggerExit(*scene->Find("Waiter")->GetComponent<Collider>());
    }
    int Held() { return Hand().Gatherer()->Stack().Count(); }
};

}  // namespace

TEST_F(Waiters, IdleAtItsWaitPointUntilATableHasAnOrderThenServesTheFirstListed) {
    EXPECT_FALSE(Hand().IsBusy());
    Seat({"Table2"});
    EXPECT_TRUE(Hand().IsBusy()) << "woken by a table";
    EXPECT_EQ(Hand().CurrentTable(), &Get<TableOrderLoader>("Table2"));
    Seat({"Table4"});  // both lack coffee now
    // The waiter is already bound to Table2, so it is sent back and made to choose afresh. Table4
    // wins although its guests sat down later: the order of the list decides, not the order of
    // seating.
    Hand().GoToWaitPoint();
    Hand().SelectStorage();
    EXPECT_EQ(Hand().CurrentTable(), &Get<TableOrderLoader>("Table4"));
    EXPECT_EQ(Destination(), "CoffeeFront");
    EXPECT_EQ(Hand().Gatherer()->ConsumableType(), ConsumableType::Coffee);
}

TEST_F(Waiters, CarriesWhatIsLeftToASecondTableWithoutGoingBack) {
    Seat({"Table2", "VipTable"});  // four coffees each
    ASSERT_EQ(Hand().CurrentTable(), &Get<TableOrderLoader>("Table2"));
    // Traced through the test: of 6 coffees Table2 takes its 4 and 2 are left, so the waiter turns
    // to VipTable instead of the source. VipTable gets those 2 of its 4 and stays the current
    // table while the waiter fetches the rest.
    Gathered<CarriedCoffee>(6);
    EXPECT_EQ(Destination(), "Table2/Load");
    Arrive();
    EXPECT_EQ(Destination(), "Table2/Load") << "it stands while the table needs what it holds";
    WalkUp("Table2");
    Seconds(2.f);
    EXPECT_EQ(Held(), 2);
    EXPECT_EQ(Hand().CurrentTable(), &Get<TableOrderLoader>("VipTable"));
    EXPECT_EQ(Destination(), "VipTable/Load");
    WalkAway("Table2");
    Arrive();
    WalkUp("VipTable");
    Seconds(2.f);
    EXPECT_EQ(Held(), 0);
    EXPECT_EQ(Get<TableOrderLoader>("VipTable").Storage()->Count(), 2);
    // Its hands empty, the first dish served at the VIP table sends it for the two still lacking.
    EXPECT_EQ(Destination(), "CoffeeFront");
    EXPECT_EQ(Hand().CurrentTable(), &Get<TableOrderLoader>("VipTable"));
}

TEST_F(Waiters, AtATableThatNeedsNoneOfItsDishesItPlansAgainAndThrowsAwayWhatNoTableNeeds) {
    Seat({"Table4"});
    ASSERT_EQ(Destination(), "CoffeeFront");
    Gathered<CarriedMuffin>(2);  // nobody ordered muffins
    // Arrival is where the load is compared with the order. Table4 wants coffee and the hands hold
    // 2 muffins, so the waiter plans again; no other table is seated that could take them, which
    // leaves the bin.
    Arrive();
    EXPECT_EQ(Destination(), "Bin");
    EXPECT_TRUE(Hand().GoingToTrashcan());
    EXPECT_TRUE(Get<TableOrderLoader>("Table4").Gatherers().empty());
    // Touching the table's volume on the way to the bin must not register the waiter as one of its
    // gatherers, nor change where it is going.
    WalkUp("Table4");
    EXPECT_TRUE(Get<TableOrderLoader>("Table4").Gatherers().empty()) << "it does not join a table it has nothing for";
    EXPECT_EQ(Destination(), "Bin");
}

TEST_F(Waiters, ATableFreedWakesAnIdleWaiter) {
    Seat({"Table2"});
    // Exactly the 4 coffees Table2 ordered, so the hands end up empty and the waiter goes to rest,
    // with neither a second table nor the bin to visit.
    Gathered<CarriedCoffee>(4);
    Arrive();
    WalkUp("Table2");
    Seconds(1.2f);
    ASSERT_EQ(Held(), 0);
    ASSERT_EQ(Destination(), "Rest");
    Arrive();
    EXPECT_FALSE(Hand().IsBusy());
    // The first group has to be gone before the next one sits down; otherwise the new guests would
    // join a table still in use and the wake-up would prove nothing about a freed one.
    Seconds(2.f);
    ASSERT_TRUE(Get<TableOrderLoader>("Table2").Consumers().empty()) << "the group has eaten and gone";
    // Gathered took nothing from CoffeeOut, so there is still coffee to fetch for the second
    // group.
    Seat({"Table2"});
    EXPECT_TRUE(Hand().IsBusy());
    EXPECT_EQ(Destination(), "CoffeeFront");
}

// The coffee comes out of a roaster, which roasts once beans are brought to it.
class RoastedCoffee : public Waiters {
protected:
    // Replaces the base SetUp without calling it, so CoffeeOut is not stocked and starts empty.
    // The scene is an edited copy in which the two ends name each other: CoffeeOut has the Roaster
    // as its fabric, and the Roaster has CoffeeOut as its output storage.
    void SetUp() override {
        folder = "customers";
        Preferences().SetInt(PreferenceKeys::CompleteTablePart, 1);
        LoadFile(testsupport::EditedFixture(scratch, folder, "restaurant.json", [](nlohmann::json& doc) {
            testsupport::FieldsOf(doc, "CoffeeOut", "Storage")["_fabric"] = "Roaster";
            doc["objects"].push_back(nlohmann::json::parse(R"({
                "name": "Roaster", "transform": {"position": [10, 0, 3]},
                "components": [
                    {"type": "CoffeeFabric", "fields": {"_produceTime": 0.5, "_recourcesArrivalTime": 0.1,
                        "_recourcesJumpPower": 1, "_scalingDuration": 0.1, "_scalingValue": 0.1,
                        "_inputStorageInfos": [{"_recourcesAmountFromInput": 1, "_inputStorage": "Roaster/Beans",
                                                "_endPosition": "Roaster"}],
                        "_outputStorage": "CoffeeOut"}},
                    {"type": "FabricUpgrader", "fields": {"_fabric": "Roaster", "_buildingInfo": {
                        "_speedUpgradeInfo": {"_valueOnlevels": [0.5], "_costs": [0]},
                        "_capacityUpgradeInfo": {"_valueOnlevels": [6], "_costs": [0]}}}}],
                "children": [{"name": "Beans", "components": [{"type": "ResourceLoader", "fields": {
                    "_consumableType": "CoffeeBeans", "_fabric": "Roaster",
                    "_stacks": [{"_maxSize": 6, "_startPoint": "Roaster/Beans"}]}}]}]
            })"));
        }));
        Frames(2);
    }
    // A member, so the directory exists before SetUp writes the edited scene into it and lasts as
    // long as the test.
    testsupport::TemporaryDirectory scratch{"barnloop-roasted-coffee"};
};

TEST_F(RoastedCoffee, TheWaiterIdlesWhileItsSourceFabricIsIdleAndGoesOnceItRoasts) {
    ASSERT_TRUE(Get<BaseStorage>("CoffeeOut").IsEmpty());
    Seat({"Table2"});
    EXPECT_FALSE(Hand().IsBusy()) << "nothing to fetch and nothing roasting";
    // Time alone must not set the waiter off: with an order waiting but no coffee and no roast, it
    // stays idle.
    Seconds(2.f);
    EXPECT_FALSE(Hand().IsBusy());
    EXPECT_NE(Destination(), "CoffeeFront");
    // Stock pushes the beans straight into the storage, so production has to be started
    // separately. A roast takes 1 bean, 0.1 s for it to arrive and 0.5 s to produce, so the first
    // coffee is due well within the 2 seconds.
    Stock<CarriedCoffeeBeans>("Roaster/Beans", 2);
    Get<BaseFabric>("Roaster").StartProduce();  // as a put into its loader does
    Seconds(2.f);
    EXPECT_FALSE(Get<BaseStorage>("CoffeeOut").IsEmpty()) << "roasted";
    EXPECT_TRUE(Hand().IsBusy()) << "woken by the roaster";
    EXPECT_EQ(Destination(), "CoffeeFront");
    EXPECT_EQ(Hand().CurrentTable(), &Get<TableOrderLoader>("Table2"));
}

// Two independent faults are edited into one scene, and both must appear in the same error list:
// loading returns null, but the checks do not stop at the first problem.
TEST(RestaurantData, ARestaurantWhoseCapIsBelowItsLargestTableOrWhoseWaiterLacksAPathIsRefused) {
    testsupport::TemporaryDirectory scratch{"barnloop-refused-restaurant"};
    const std::string file = testsupport::EditedFixture(scratch, "customers", "restaurant.json", [](nlohmann::json& doc) {
        nlohmann::json& customers = testsupport::FieldsOf(doc, "Customers", "ConsumerGenerator");
        customers["_maxCount"] = 3;
        // Kept level with the cap, so the mismatch under test is the one between the cap of 3 and
        // the 4 seats of the largest table.
        customers["_defaultSpawnCount"] = 3;
        nlohmann::json& paths = testsupport::FieldsOf(doc, "Waiter", "Waiter")["_storagesWithPath"];
        const auto muffinsToTable2 = std::find_if(paths.begin(), paths.end(), [](const nlohmann::json& path) {
            return path["_consumableType"] == "Muffin" && path["_storage"] == "Table2/Top";
        });
        // Erasing end() would be undefined, so the path must have been found first. The assertion
        // returns from this lambda only, not from the test.
        ASSERT_NE(muffinsToTable2, paths.end());
        paths.erase(muffinsToTable2);
    });
    Engine engine;
    ComponentRegistry registry;
    RegisterGameComponents(registry);
    SceneErrors errors;
    Scene* scene = LoadScene(engine, registry, {file, "Farm", 1, {}, {}}, errors);
    EXPECT_EQ(scene, nullptr);
    const std::string problems = errors.ToString();
    EXPECT_NE(problems.find("Dispatcher: DistributeSystem._tables: the customer cap of Customers (3) is below the "
                            "seats of the largest table (4)"),
              std::string::npos)
        << problems;
    EXPECT_NE(problems.find("Waiter: Waiter._storagesWithPath: no path brings Muffin to Table2"), std::string::npos)
        << problems;
}
