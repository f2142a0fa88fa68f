/*
 * Checks, frame by frame, how loaders draw carried items out of gatherers' stacks into their own.
 * The first fixture covers a loader that starts and stops by itself as gatherers enter and leave,
 * the second a car bay whose target list and put routine the tests drive by hand. Items come from
 * pools, so a pool's active count tells whether one was lost or given back. Time passes in whole
 * frames, with FramesFor turning a loader's own time offset into the length of one tick.
 */
#include <gtest/gtest.h>

#include <vector>

#include "production/FabricFixture.h"
#include "production/Fabrics.h"
#include "storages/CarLoader.h"
#include "storages/ResourceLoader.h"
#include "storages/CarrierFixture.h"

namespace {

class ResourceLoaderTest : public CarrierFixture {
protected:
    engine::ObjectPool& wheat = PoolOf<CarriedWheat>(8);
    engine::ObjectPool& milk = PoolOf<CarriedMilk>(4);
    // Frames in one tick. Input replaces it with the value of the loader it builds; a test that
    // builds its loader directly runs with this 6.
    int pace = 6;

    // Builds a wheat loader and measures its tick. Callers keep the capacity within the stack size
    // of 10, so capacity and not room is what stops the loading. With a null fabric no mill
    // consumes what is loaded.
    ResourceLoader& Input(int capacity, BaseFabric* fabric = nullptr) {
        auto& loader = Make<ResourceLoader>("MillInput", {.stackSize = 10, .type = ConsumableType::Wheat, .fabric = fabric});
        loader.UpgradeCapacity(capacity);
        pace = FramesFor(loader.TimeOffset());
        return loader;
    }
};

}  // namespace

TEST_F(ResourceLoaderTest, AtCapacityTheTestFailsAndEveryLaterTickChecksAgain) {
    ResourceLoader& loader = Input(2);
    auto& player = MakeGatherer("Player");
    Give<CarriedWheat>(player, wheat, 4);
    int fails = 0;
    loader.FailEvent.Subscribe([&] { ++fails; });

    Enter(player, loader);
    // One frame lets the entry register, then two ticks move one item each, so the 4 carried split
    // into 2 and 2.
    Frames(1 + 2 * pace);
    EXPECT_EQ(loader.Count(), 2);
    EXPECT_EQ(player.Stack().Count(), 2);
    EXPECT_FALSE(loader.IsReady());  // its next test finds it full

    Frames(pace);
    EXPECT_TRUE(loader.IsReady());
    // How many failures came before is left open; only the growth from here on is checked exactly.
    const int failed = fails;
    EXPECT_GE(failed, 1);
    Frames(2 * pace);
    EXPECT_EQ(fails, failed + 2);  // a fresh put routine per tick, each failing at once

    // No new entry is needed: the ticks are still running, so the next one finds room for a third
    // item.
    loader.UpgradeCapacity(3);
    Frames(pace);
    EXPECT_EQ(loader.Count(), 3);
    EXPECT_EQ(player.Stack().Count(), 1);
}

// A capacity past the room of the stacks (two places, capacity 5): the loader
// takes only what it can lay out, and every item stays held by a stack.
TEST_F(ResourceLoaderTest, ACapacityPastItsRoomTakesOnlyWhatTheStacksHold) {
    auto& loader = Make<ResourceLoader>("Small", {.stackSize = 2, .type = ConsumableType::Wheat});
    loader.UpgradeCapacity(5);
    auto& player = MakeGatherer("Player");
    Give<CarriedWheat>(player, wheat, 4);

    Enter(player, loader);
    Frames(1 + 6 * pace);
    EXPECT_EQ(loader.GetCount(), 2);
    EXPECT_EQ(loader.Count(), 2);
    EXPECT_EQ(player.Stack().Count(), 2);
    // Two in the loader and two on the player make the four spawned. Capacity alone, at 5, would
    // have let all four in.
    EXPECT_EQ(wheat.ActiveCount(), 4u);
    EXPECT_TRUE(loader.IsReady()) << "its test answers false while nothing fits";
}

TEST_F(ResourceLoaderTest, EachGathererGivesOneItemOfTheKindPerStepInArrivalOrder) {
    // A mill that needs three wheat a cycle.
    engine::GameObject& mill = scene.CreateObject("Mill");
    // Kept inactive until its inputs and output are set, so that the mill does not wake half
    // wired.
    mill.SetActive(false);
    auto& fabric = *mill.AddComponent<FlourFabric>();
    ResourceLoader& loader = Input(10, &fabric);
    auto& output = Make<Storage>("MillOutput", {.type = ConsumableType::Flour, .fabric = &fabric});
    FabricTesting::Apply(fabric, {}, {InputStorageInfo(3, &loader, nullptr)}, &output);
    mill.SetActive(true);
    output.UpgradeCapacity(5);
    auto& first = MakeGatherer("Assistant", 0, 3);
    auto& second = MakeGatherer("Player", 9);
    Give<CarriedWheat>(first, wheat, 3);  // a full carrier still gives
    Give<CarriedMilk>(second, milk, 1);
    // Lies between two milks, so the loader has to search the stack by kind instead of taking the
    // top.
    Give<CarriedWheat>(second, wheat, 1);
    Give<CarriedMilk>(second, milk, 1);
    std::vector<BaseCarriedObject*> loaded;
    loader.LoadingEvent.Subscribe([&](BaseCarriedObject* item) { loaded.push_back(item); });

    Enter(first, loader);
    Frames(1);
    Enter(second, loader);
    Frames(1);
    ASSERT_EQ(loader.Targets(), (std::vector<BaseGatherer*>{&first, &second}));
    // Both items are noted before the tick moves them, because the stacks change with it. Index 1
    // is the wheat between the milks.
    BaseCarriedObject* firstTop = first.Stack().ConsumableObjects().back();
    BaseCarriedObject* secondWheat = second.Stack().ConsumableObjects()[1];

    Frames(pace - 1);  // the first tick, counted from the first arrival
    EXPECT_EQ(loaded, (std::vector<BaseCarriedObject*>{firstTop, secondWheat}));
    EXPECT_EQ(loader.Count(), 2);
    EXPECT_TRUE(fabric.IsReady()) << "two of three";

    // The first gatherer gives its second wheat, which brings the loader from 2 to the 3 that one
    // cycle takes.
    Frames(pace);
    EXPECT_EQ(loaded.size(), 3u);  // the second has only milk left
    EXPECT_EQ(second.Stack().GetCountOf(ConsumableType::Milk), 2);
    EXPECT_FALSE(fabric.IsReady()) << "the poke after the third item started a cycle";
    EXPECT_EQ(loader.Count(), 0) << "which took all three";
    EXPECT_EQ(loader.GetCount(), 0);
}

TEST_F(ResourceLoaderTest, TheLastOneLeavingStopsTheTicks) {
    ResourceLoader& loader = Input(10);
    auto& player = MakeGatherer("Player");
    int tests = 0;
    // Success and failure raise the same counter, so it counts tests whatever their outcome.
    loader.FailEvent.Subscribe([&] { ++tests; });
    loader.SuccessEvent.Subscribe([&] { ++tests; });

    Enter(player, loader);
    Frames(1 + pace);
    EXPECT_EQ(tests, 1);  // empty-handed, but a gatherer may always be asked
    Leave(player);
    // Three ticks' worth of frames pass, yet only one more test may be counted; ticks that went on
    // would add others.
    Frames(1 + 3 * pace);
    EXPECT_EQ(tests, 2);  // the running put routine's last, failing test
    EXPECT_TRUE(loader.Targets().empty());
    EXPECT_TRUE(loader.IsReady());
}

namespace {

// Nobody enters a volume here: the tests put the car into Targets() themselves and call StartPut
// and StopPut. Two stacks of two give the bay room for 4.
class CarLoaderTest : public CarrierFixture {
protected:
    engine::ObjectPool& wheat = PoolOf<CarriedWheat>(8);

    CarLoader& Bay() { return Make<CarLoader>("CarBay", {.stacks = 2, .stackSize = 2}); }
};

}  // namespace

TEST_F(CarLoaderTest, OnceStartedTakesTheTopItemOfEveryoneUntilStopped) {
    CarLoader& bay = Bay();
    EXPECT_EQ(bay.MaxCount(), 4);
    auto& car = MakeGatherer("Car");
    Give<CarriedWheat>(car, wheat, 6);
    const int pace = FramesFor(bay.TimeOffset());
    bay.Targets().push_back(&car);

    // Read before StartPut, which moves the first item at once: the next check finds it in stack 0
    // with no frame run.
    BaseCarriedObject* top = car.Stack().ConsumableObjects().back();
    bay.StartPut();
    EXPECT_EQ(StackOf(bay, top), 0);
    Frames(pace);
    EXPECT_EQ(bay.Count(), 2);

    bay.StopPut();
    Frames(3 * pace);
    EXPECT_EQ(bay.Count(), 2);

    // The restart takes the third item at once and a later tick the fourth, which leaves 2 of the
    // car's 6.
    bay.StartPut();
    Frames(3 * pace);
    EXPECT_EQ(bay.Count(), 4);
    EXPECT_EQ(car.Stack().Count(), 2);  // a full bay takes nothing more
    EXPECT_FALSE(bay.IsReady());         // and keeps its routine running
}

TEST_F(CarLoaderTest, LoadedItemsLeanAlternately) {
    CarLoader& bay = Bay();
    auto& car = MakeGatherer("Car");
    engine::ObjectPool& tilted = PoolOf<CarriedCorn>(4);
    std::vector<CarriedCorn*> items;
    for (int i = 0; i < 4; ++i) {
        items.push_back(Spawn<CarriedCorn>(tilted));
        ItemTesting::SetRotationInStack(*items.back(), {0.f, 0.f, 10.f});
    }
    bay.Targets().push_back(&car);
    // Stopping right after each start limits it to the one immediate put, so the items go in one
    // by one in a known order.
    for (CarriedCorn* item : items) {
        car.Gather(item);
        bay.StartPut();
        bay.StopPut();
    }
    // The jumps have to be over before the resting rotations can be compared.
    Frames(FramesFor(bay.JumpTime()) + 1);

    // The sign follows the place index of the stack the next push goes to:
    // pushes 1 to 4 go to stacks 0, 1, 0, 1, and the stack after each holds
    // 0, 1, 1, 2 items.
    const std::vector<float> signs{-1.f, 1.f, 1.f, -1.f};
    for (std::size_t i = 0; i < items.size(); ++i) {
        // An even count leans the item to -10 degrees and an odd one to 10, so 0, 1, 1, 2 give
        // -10, 10, 10, -10.
        const engine::Quaternion expected = engine::Quaternion::Euler({0.f, 0.f, 10.f * signs[i]});
        EXPECT_LT(engine::Quaternion::Angle(items[i]->transform().LocalRotation(), expected), 0.01f) << "item " << i;
    }
}

TEST_F(CarLoaderTest, CleanEmptiesTheBayForTheNextCar) {
    CarLoader& bay = Bay();
    auto& car = MakeGatherer("Car");
    Give<CarriedWheat>(car, wheat, 3);
    bay.Targets().push_back(&car);
    bay.StartPut();
    // One item goes in at the start and one on each of the two ticks, three in all.
    Frames(2 * FramesFor(bay.TimeOffset()));
    ASSERT_EQ(bay.Count(), 3);
    const std::size_t spawned = wheat.ActiveCount();

    // Cleaning must give the three items back to their pool and also return to stack 0, so the
    // next car's load starts from the first place.
    bay.Clean();
    EXPECT_EQ(bay.Count(), 0);
    EXPECT_EQ(bay.CurrentStackIndex(), 0);
    EXPECT_EQ(bay.GetCount(), 0);
    EXPECT_EQ(wheat.ActiveCount(), spawned - 3);
}
