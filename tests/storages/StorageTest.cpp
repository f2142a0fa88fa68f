/*
 * Pins down how a storage hands items to those in reach: how many per step, at which frame, in
 * which order, and when it stops. Most tests fill a storage through Output, let a gatherer walk in
 * and count frames, while others fill Targets and call StartPut themselves to leave the arrival
 * out. What happened is read from the storage's events and the gatherers' stacks. Frame counts
 * matter throughout: an arrival takes one frame to be noticed, and steps follow one time offset
 * apart.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "gatherers/AssistantGatherer.h"
#include "production/FabricFixture.h"
#include "production/Fabrics.h"
#include "storages/ResourceLoader.h"
#include "storages/Storage.h"
#include "storages/CarrierFixture.h"

namespace {

class StorageTest : public CarrierFixture {
protected:
    // Created while the test object is constructed, which works because the scene and the pool
    // list belong to the base class and already exist by then.
    engine::ObjectPool& wheat = PoolOf<CarriedWheat>(12);

    Storage& Output(int items, float coef = 1.f, BaseFabric* fabric = nullptr) {
        // A single stack with room for 200, so neither stack limits nor the choice of a stack
        // affect the counts. The coefficient goes in through the callback, before the storage is
        // activated.
        auto& storage = Make<Storage>("Output", {.stackSize = 200, .fabric = fabric},
                                      [coef](Storage& s) { StorageTesting::SetTakingCoef(s, coef); });
        storage.UpgradeCapacity(200);
        for (int i = 0; i < items; ++i) storage.PushObject(Spawn<CarriedWheat>(wheat), 1.f, 0.1f);
        return storage;
    }

    // How many items `taker` got in each put step, and at which frame.
    struct Steps {
        // Both lists grow together: taken[i] happened at frames[i]. A step that hands over nothing
        // still adds a 0.
        std::vector<int> taken;
        std::vector<std::uint64_t> frames;
    };
    Steps Record(Storage& storage, const BaseGatherer& taker) {
        Steps steps;
        Record(storage, taker, steps);
        return steps;
    }
    void Record(Storage& storage, const BaseGatherer& taker, Steps& steps) {
        // `last` lives inside the lambda and starts at 0, so the taker must be empty when
        // recording begins. The first entry would otherwise include what it already carried.
        storage.SuccessEvent.Subscribe([&steps, &taker, this, last = 0]() mutable {
            steps.taken.push_back(taker.Stack().Count() - last);
            steps.frames.push_back(engine.FrameCount());
            last = taker.Stack().Count();
        });
    }
};

}  // namespace

TEST_F(StorageTest, TakerGetsTheSquareRootShareOfWhatIsLeftEachStep) {
    struct Case {
        int items;
        float coef;
        std::vector<int> perStep;
    };
    // The share is worked out again after every item. With 10 left the limit is floor(sqrt(10)) =
    // 3, with 9 it is 3 again, and with 8 it drops to 2, which the two items taken already reach.
    // So the first step gives 2, not 3. With 16 and coefficient 2 the limits run 8, 7, 7, 7, 6, 6,
    // 6, and the step ends at 6 items.
    const std::vector<Case> cases{
        {10, 1.f, {2, 2, 2, 1, 1, 1, 1, 0}},
        {100, 1.f, {9}},
        {4, 1.f, {1, 1, 1, 1, 0}},
        {1, 0.5f, {0, 0}},  // a coefficient below 1 leaves the last item
        {16, 2.f, {6, 4, 3, 2, 1, 0}},
        {3, 1e30f, {3, 0}},  // a share beyond any count takes all there is
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.items << " items, coefficient " << c.coef);
        Storage& storage = Output(c.items, c.coef);
        // Room for 200 is more than any case holds, so the taker never fills up and cuts a share
        // short.
        auto& taker = MakeGatherer("Player", 0, 200);
        Steps steps;
        Record(storage, taker, steps);
        // Bypasses the trigger world, so StartPut makes the first step at once, with no arrival
        // frame and no wait.
        storage.Targets().push_back(&taker);
        storage.StartPut();
        // The first step is already done, so eight expected steps need seven waits: 7 x 6 = 42
        // frames. A case with a single step runs no frames.
        Frames(FramesFor(storage.TimeOffset()) * static_cast<int>(c.perStep.size() - 1));
        EXPECT_EQ(steps.taken, c.perStep);
        // Storages of earlier cases stay in the scene and are stepped along with the later ones.
        // Stopping this one keeps it from reporting into a `steps` that ends with the iteration.
        storage.StopPut();
        storage.Targets().clear();
    }
}

TEST_F(StorageTest, FirstStepComesOneTimeOffsetAfterArrivalThenOnePerTimeOffset) {
    Storage& storage = Output(10);
    auto& taker = MakeGatherer("Player", 0, 20);
    const Steps& steps = Record(storage, taker);
    const int pace = FramesFor(storage.TimeOffset());

    Enter(taker, storage);
    Frames(1);
    // The frame in which the trigger world noticed the taker; all step times are counted from
    // here.
    const std::uint64_t arrival = engine.FrameCount();
    ASSERT_EQ(storage.Targets(), std::vector<BaseGatherer*>{&taker});
    Frames(7 * pace);

    ASSERT_EQ(steps.frames.size(), 7u);
    for (std::size_t i = 0; i < steps.frames.size(); ++i) {
        // With a pace of 6 the steps fall on arrival + 6, + 12 and so on up to + 42. Exact frames
        // are compared, so drift in the timing shows.
        EXPECT_EQ(steps.frames[i], arrival + (i + 1) * static_cast<std::uint64_t>(pace)) << "step " << i;
    }
    EXPECT_EQ(steps.taken, (std::vector<int>{2, 2, 2, 1, 1, 1, 1}));
    EXPECT_EQ(taker.Stack().Count(), 10);
    EXPECT_EQ(storage.Count(), 0);
}

TEST_F(StorageTest, HigherPriorityIsServedFirstWhateverTheArrivalOrder) {
    Storage& storage = Output(10);
    auto& low = MakeGatherer("Customer", 1);
    auto& high = MakeGatherer("Player", 5);
    std::vector<const BaseGatherer*> served;
    // Logs one entry per item rather than per step, which shows where one gatherer's share ends
    // and the next one's begins.
    low.GatherEvent.Subscribe([&](ConsumableType) { served.push_back(&low); });
    high.GatherEvent.Subscribe([&](ConsumableType) { served.push_back(&high); });

    Enter(low, storage);
    Frames(1);
    Enter(high, storage);
    Frames(1);
    // The later arrival stands in front, because the list is sorted by priority.
    EXPECT_EQ(storage.Targets(), (std::vector<BaseGatherer*>{&high, &low}));

    // Counted from the second arrival, yet long enough for two steps and too short for a third.
    // The stock goes 10, 8, 6 in the first step and 6, 4, 3 in the second.
    Frames(2 * FramesFor(storage.TimeOffset()));
    // Two steps: floor(sqrt(left)) for the first in order, then for the next.
    EXPECT_EQ(served, (std::vector<const BaseGatherer*>{&high, &high, &low, &low, &high, &high, &low}));
}

TEST_F(StorageTest, NegativePriorityIsNeverServedAndKeepsNothingRunning) {
    Storage& storage = Output(10);
    auto& refused = MakeGatherer("Thief", -1);
    int fails = 0;
    int steps = 0;
    storage.FailEvent.Subscribe([&] { ++fails; });
    storage.SuccessEvent.Subscribe([&] { ++steps; });

    Enter(refused, storage);
    Frames(1 + 3 * FramesFor(storage.TimeOffset()));
    EXPECT_EQ(refused.Stack().Count(), 0);
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(fails, 3);  // one failed test per gather tick
    // Somebody is still in reach, but a gatherer who can't be served doesn't make the storage
    // busy.
    EXPECT_TRUE(storage.IsReady());

    auto& player = MakeGatherer("Player", 0);
    // The refused gatherer is still standing there and must not block one who may be served.
    Enter(player, storage);
    Frames(1 + FramesFor(storage.TimeOffset()));
    EXPECT_EQ(player.Stack().Count(), 2);
    EXPECT_EQ(refused.Stack().Count(), 0);
}

TEST_F(StorageTest, LeavingStopsTheTicksUnlessTheFabricIsProducing) {
    // A bakery in the middle of a 2 s cycle from one wheat; it has no bread
    // pool, so the cycle puts nothing into the storage.
    engine::GameObject& bakery = scene.CreateObject("Bakery");
    // Kept inactive until FabricTesting::Apply has connected the input and the output, as Make
    // does for storages.
    bakery.SetActive(false);
    auto& fabric = *bakery.AddComponent<BreadFabric>();
    Storage& storage = Output(10, 1.f, &fabric);
    auto& input = Make<ResourceLoader>("BakeryInput", {.fabric = &fabric});
    input.transform().SetPosition({-20.f, 0.f, 0.f});  // out of the taker's way
    FabricTesting::Apply(fabric, {.produceTime = 2.01f, .arrivalTime = 0.31f}, {InputStorageInfo(1, &input, nullptr)},
                         &storage);
    bakery.SetActive(true);
    fabric.UpgradeSpeed(1.f);
    input.UpgradeCapacity(1);
    // One wheat is enough for exactly one cycle, so the fabric comes to rest by itself.
    input.PushObject(Spawn<CarriedWheat>(wheat), 1.f, 0.1f);
    auto& taker = MakeGatherer("Player", 0, 2);  // full after the first step
    int steps = 0;
    storage.SuccessEvent.Subscribe([&] { ++steps; });
    const int pace = FramesFor(storage.TimeOffset());

    fabric.StartProduce();
    ASSERT_FALSE(fabric.IsReady());
    Enter(taker, storage);
    Frames(1 + pace);
    ASSERT_EQ(taker.Stack().Count(), 2);
    EXPECT_EQ(steps, 1);

    Leave(taker);
    Frames(1);
    EXPECT_TRUE(storage.Targets().empty());
    // The fabric is still producing, so four more time offsets bring four more steps, although
    // there is no target left.
    Frames(4 * pace);
    EXPECT_EQ(steps, 5);  // a step, and a poke of the fabric, every time offset with nobody in reach
    EXPECT_FALSE(storage.IsReady());

    // Runs up to the end of the cycle: 2.32 s takes 140 frames, of which 7 and 25 have passed,
    // leaving 108.
    Frames(FramesFor(0.31f + 2.01f) - (1 + pace) - (1 + 4 * pace));
    ASSERT_TRUE(fabric.IsReady());
    // The storage finds out about the idle fabric only at its next test, up to one time offset
    // later.
    Frames(pace);
    EXPECT_TRUE(storage.IsReady());
    const int ended = steps;
    Frames(4 * pace);
    EXPECT_EQ(steps, ended);
    // Only the first step moved anything: 10 less 2. The steps with nobody in reach took nothing.
    EXPECT_EQ(storage.Count(), 8);
}

TEST_F(StorageTest, WithoutAFabricTheLastTakerLeavingEndsEverything) {
    Storage& storage = Output(10);
    auto& taker = MakeGatherer("Player", 0, 20);
    // Counts both outcomes, so any test the storage still makes is noticed, whether it succeeds or
    // fails.
    int checks = 0;
    storage.FailEvent.Subscribe([&] { ++checks; });
    storage.SuccessEvent.Subscribe([&] { ++checks; });
    const int pace = FramesFor(storage.TimeOffset());

    Enter(taker, storage);
    Frames(1 + pace);
    Leave(taker);
    // Leaving, like arriving, is noticed during a step, so the count is taken after it.
    Frames(1);
    const int before = checks;
    Frames(5 * pace);
    EXPECT_EQ(checks, before + 1);  // the running put routine ends at its next test
    EXPECT_TRUE(storage.IsReady());
}

TEST_F(StorageTest, TargetedAssistantsShareTheirLoads) {
    Storage& storage = Output(10);
    auto& six = MakeGatherer<AssistantGatherer>("Assistant1", 0, 6);
    auto& four = MakeGatherer<AssistantGatherer>("Assistant2", 0, 4);
    for (AssistantGatherer* assistant : {static_cast<AssistantGatherer*>(&six), static_cast<AssistantGatherer*>(&four)}) {
        assistant->SetConsumableType(storage.ConsumableType());
        assistant->AddStorage(&storage);
    }

    storage.AddTargetedAssistant(&six);
    EXPECT_EQ(six.NeededCount(), 6);
    storage.AddTargetedAssistant(&four);
    storage.AddTargetedAssistant(&four);  // a set: counted once
    // Two assistants on the way halve each load: 6 / 2 = 3 and 4 / 2 = 2. Counting the second one
    // twice would have given 6 / 3 = 2 for the first.
    EXPECT_EQ(six.NeededCount(), 3);
    EXPECT_EQ(four.NeededCount(), 2);

    // Leaving with room to spare gives the share back.
    Enter(four, storage);
    Frames(1);
    // It leaves after one frame, before the first step is due, so it carries nothing away and
    // still has room.
    Leave(four);
    Frames(1);
    ASSERT_TRUE(four.IsAvailable(&storage, false));
    // With the other one gone the first assistant is alone again and needs its full load.
    EXPECT_EQ(six.NeededCount(), 6);
}

TEST_F(StorageTest, EveryItemTakenIsAnnounced) {
    Storage& storage = Output(3);
    auto& taker = MakeGatherer("Player", 0, 20);
    std::vector<BaseCarriedObject*> announced;
    storage.GaheringEvent.Subscribe([&](BaseCarriedObject* item) { announced.push_back(item); });

    storage.Targets().push_back(&taker);
    // The step runs inside the call, so the result can be checked without running a frame. After
    // one item floor(sqrt(2)) = 1 is already reached.
    storage.StartPut();  // takes floor(sqrt(3)) = 1
    ASSERT_EQ(announced.size(), 1u);
    // The event must name the very item that now lies last in the taker's stack, not just one of
    // the same kind.
    EXPECT_EQ(announced[0], taker.Stack().ConsumableObjects().back());
}
