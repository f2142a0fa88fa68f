/*
 * Exercises common storage behaviour through PaymentStorage: placement over several stacks, the
 * counter, usage positions and the timed put routine. Two figures run side by side: Count() is the
 * bookkeeping, which can be set or left behind, while GetCount() reflects the items really lying
 * in the stacks, and some tests pull them apart. The put routine is watched through its events:
 * CheckingEvent asks whether a step may happen, SuccessEvent marks the step and FailEvent a
 * refusal. Time passes by stepping frames, so the expected timings are exact frame numbers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "storages/PaymentStorage.h"
#include "storages/StorageFixture.h"

namespace {

class BaseStorageTest : public StorageFixture {
protected:
    engine::ObjectPool& wheat = PoolOf<CarriedWheat>();

    // Returns the item even when the storage refused it, so that a test can look it up afterwards;
    // StackOf then gives -1.
    CarriedWheat* Push(BaseStorage& storage) {
        CarriedWheat* item = Spawn<CarriedWheat>(wheat);
        storage.PushObject(item, 1.f, 0.1f);
        return item;
    }
};

// A put routine whose test passes while `budget` lasts; records the frame of
// every step.
struct PutProbe {
    int budget = 0;
    int checks = 0;
    int fails = 0;
    std::vector<std::uint64_t> steps;

    void Attach(BaseStorage& storage, const engine::Engine& engine) {
        // The handlers hold a pointer to this probe, so it must stay alive and in place for as
        // long as the storage can fire events.
        storage.CheckingEvent.Subscribe([this] {
            ++checks;
            // A check spends nothing, only a step does: with a budget of 3, three steps run and
            // the fourth check fails.
            return budget > 0;
        });
        storage.SuccessEvent.Subscribe([this, &engine] {
            --budget;
            steps.push_back(engine.FrameCount());
        });
        storage.FailEvent.Subscribe([this] { ++fails; });
    }
};

}  // namespace

TEST_F(BaseStorageTest, PushesRotateAcrossStacksAndPopsTakeTheLastPut) {
    auto& storage = Make<PaymentStorage>("Output", {.stacks = 3, .stackSize = 2});
    storage.UpgradeCapacity(6);

    std::vector<BaseCarriedObject*> pushed;
    std::vector<int> fillOrder;
    for (int i = 0; i < 6; ++i) {
        pushed.push_back(Push(storage));
        fillOrder.push_back(StackOf(storage, pushed.back()));
    }
    EXPECT_EQ(fillOrder, (std::vector<int>{0, 1, 2, 0, 1, 2}));
    EXPECT_EQ(storage.Count(), 6);
    EXPECT_EQ(storage.GetCount(), 6);

    // The counter stands at 6 of 6, so the seventh item is turned away and belongs to no stack.
    CarriedWheat* refused = Push(storage);
    EXPECT_EQ(StackOf(storage, refused), -1);
    EXPECT_EQ(storage.Count(), 6);

    std::vector<int> popOrder;
    for (int i = 5; i >= 0; --i) {
        // The stack has to be looked up before GetObject takes the item out, since afterwards it
        // lies in none.
        popOrder.push_back(StackOf(storage, pushed[static_cast<std::size_t>(i)]));
        EXPECT_EQ(storage.GetObject(), pushed[static_cast<std::size_t>(i)]);
    }
    EXPECT_EQ(popOrder, (std::vector<int>{2, 1, 0, 2, 1, 0}));
    EXPECT_EQ(storage.Count(), 0);
    EXPECT_TRUE(storage.IsEmpty());
}

TEST_F(BaseStorageTest, PushesBeyondThePhysicalRoomChangeNothing) {
    auto& storage = Make<PaymentStorage>("Output", {.stacks = 3, .stackSize = 2});
    // The counter would allow 10 items, but three stacks of two hold only 6. This separates the
    // physical limit from the counted one.
    storage.UpgradeCapacity(10);
    for (int i = 0; i < 6; ++i) Push(storage);
    const int index = storage.CurrentStackIndex();

    int pushEvents = 0;
    storage.PushEvent.Subscribe([&] { ++pushEvents; });
    // When every stack is full, the search for a free one falls back to the last stack instead of
    // returning null.
    EXPECT_EQ(storage.GetCurrentStackForPush(), storage.Stacks().back().get());
    CarriedWheat* extra = Push(storage);

    // The event is raised even though the item lands nowhere, so a listener can't take it as proof
    // that something was stored.
    EXPECT_EQ(pushEvents, 1);
    EXPECT_EQ(StackOf(storage, extra), -1);
    EXPECT_EQ(storage.Count(), 6);
    EXPECT_EQ(storage.CurrentStackIndex(), index);
    // Fullness compares the counter with MaxCount, 6 against 10, and does not look at the room in
    // the stacks.
    EXPECT_FALSE(storage.IsFull());
}

TEST_F(BaseStorageTest, PoppingAnEmptyStorageResetsTheIndexAndKeepsTheCount) {
    auto& storage = Make<PaymentStorage>("Output", {.stacks = 3, .stackSize = 2});
    storage.UpgradeCapacity(6);
    Push(storage);
    Push(storage);
    StorageTesting::GetAll(storage);  // the items go, the bookkeeping stays
    ASSERT_EQ(storage.CurrentStackIndex(), 2);

    // Both pushed items are already gone, so the pop finds nothing: it sets the index from 2 back
    // to 0 and takes nothing off the count of 2.
    EXPECT_EQ(storage.GetObject(), nullptr);
    EXPECT_EQ(storage.CurrentStackIndex(), 0);
    EXPECT_EQ(storage.Count(), 2);
}

TEST_F(BaseStorageTest, CounterTextShowsCountOutOfMaxCount) {
    auto& label = *scene.CreateObject("Label").AddComponent<engine::Text>();
    auto& shown = Make<PaymentStorage>("Shown", {.label = &label});
    auto& unlabelled = Make<PaymentStorage>("Unlabelled");

    // Changing the maximum has to refresh the text too, not just changes of the count.
    StorageTesting::SetMaxCount(shown, 10);
    EXPECT_EQ(label.text(), "0/10");
    shown.SetCount(3);
    EXPECT_EQ(label.text(), "3/10");
    Push(shown);
    EXPECT_EQ(label.text(), "4/10");
    shown.GetObject();
    EXPECT_EQ(label.text(), "3/10");

    // A storage without a label must update its counter without touching any text.
    unlabelled.UpgradeCapacity(10);
    unlabelled.SetCount(3);
    EXPECT_EQ(unlabelled.Count(), 3);
}

TEST_F(BaseStorageTest, NeedConsumableAsksForRoomWhateverTheKind) {
    auto& storage = Make<PaymentStorage>("Input", {.stackSize = 2});
    EXPECT_TRUE(storage.IsFull());  // MaxCount 0 until somebody sets it
    EXPECT_FALSE(storage.NeedConsumable(ConsumableType::Wheat, true));

    storage.UpgradeCapacity(2);
    EXPECT_TRUE(storage.NeedConsumable(ConsumableType::Wheat, true));
    // Neither the kind nor the loading flag matters here: milk is wanted as readily as wheat while
    // there is room.
    EXPECT_TRUE(storage.NeedConsumable(ConsumableType::Milk, false));
    Push(storage);
    Push(storage);
    EXPECT_FALSE(storage.NeedConsumable(ConsumableType::Wheat, false));
}

TEST_F(BaseStorageTest, GetAllAndGetAllArrivedEmptyTheStacksButNotTheCounter) {
    auto& storage = Make<PaymentStorage>("Pile", {.stacks = 2, .stackSize = 3});
    storage.UpgradeCapacity(6);
    CarriedWheat* a = Push(storage);
    CarriedWheat* b = Push(storage);
    // The wait equals the jump time used by Push, so a and b have arrived while c, pushed
    // afterwards, is still in the air.
    Frames(FramesFor(0.1f));  // a and b land
    CarriedWheat* c = Push(storage);

    EXPECT_EQ(StorageTesting::GetAllArrived(storage), (std::vector<BaseCarriedObject*>{a, b}));
    EXPECT_EQ(storage.GetCount(), 1);
    EXPECT_EQ(StorageTesting::GetAll(storage), (std::vector<BaseCarriedObject*>{c}));
    EXPECT_EQ(storage.GetCount(), 0);
    EXPECT_EQ(storage.Count(), 3);
    // Three pushes over two stacks moved the index 0, 1, 0, 1, and emptying the stacks leaves it
    // there, just as it leaves the count at 3.
    EXPECT_EQ(storage.CurrentStackIndex(), 1);
}

TEST_F(BaseStorageTest, GetPositionLeavesTheLastListedPositionForLast) {
    std::vector<engine::Transform*> places{&Point("A"), &Point("B"), &Point("C")};
    auto& storage = Make<PaymentStorage>("Shelf", {.usagePositions = places});

    std::vector<int> firstPicks(3, 0);
    // One round can't show that both A and B may come first. If they are equally likely, the
    // chance that one of them never leads in 40 rounds is 2 to the power of -39.
    for (int round = 0; round < 40; ++round) {
        storage.ResetPositions();
        ASSERT_EQ(storage.AvaialbelUsagePositions(), places);
        std::vector<engine::Transform*> picked;
        while (storage.HasAvailableUsagePosition()) picked.push_back(storage.GetPosition());
        ASSERT_EQ(picked.size(), 3u);
        // A pick skips the last available position while there is more than one: A or B out of
        // three, then the first of the remaining two, and finally C.
        EXPECT_EQ(picked.back(), places[2]);
        ++firstPicks[static_cast<std::size_t>(std::find(places.begin(), places.end(), picked[0]) - places.begin())];
    }
    EXPECT_GT(firstPicks[0], 0);
    EXPECT_GT(firstPicks[1], 0);
    EXPECT_EQ(firstPicks[2], 0);

    EXPECT_EQ(storage.GetPosition(), nullptr);
    // The positions come back in the order B, A, and that order decides the next pick, not the one
    // they were configured in.
    storage.AddPosition(places[1]);
    storage.AddPosition(places[0]);
    EXPECT_EQ(storage.GetPosition(), places[1]);  // two available: always the first listed
    EXPECT_EQ(storage.GetPosition(), places[0]);  // one available: that one
}

TEST_F(BaseStorageTest, StorageWithoutQueueHasNoPlaceAndNoConsumer) {
    auto& storage = Make<PaymentStorage>("Desk");
    EXPECT_FALSE(storage.HasAvailableQueuePosition());
    storage.AddConsumer(nullptr);
    EXPECT_EQ(storage.GetConsumer(), nullptr);
}

TEST_F(BaseStorageTest, PutRoutineStepsEveryTimeOffsetWhileTheTestPasses) {
    auto& storage = Make<PaymentStorage>("Output");
    PutProbe probe;
    probe.Attach(storage, engine);
    probe.budget = 3;
    const int pace = FramesFor(storage.TimeOffset());

    const std::uint64_t start = engine.FrameCount();
    storage.StartPutProcess();
    // Steps fall at one, two and three paces after the start; the fourth pace is there for the
    // check that fails once the budget is spent.
    Frames(4 * pace);
    ASSERT_EQ(probe.steps.size(), 3u);
    for (std::size_t i = 0; i < probe.steps.size(); ++i) {
        // The process waits a full pace before its first step, hence i + 1. StartPut, by contrast,
        // steps within the call.
        EXPECT_EQ(probe.steps[i], start + static_cast<std::uint64_t>((i + 1) * pace)) << "step " << i;
    }
    EXPECT_GE(probe.fails, 1);
    EXPECT_TRUE(storage.IsReady());

    // Every later tick checks again and restarts the put routine once it may.
    const int checks = probe.checks;
    Frames(pace);
    EXPECT_GT(probe.checks, checks);
    probe.budget = 1;
    const std::uint64_t refilled = engine.FrameCount();
    Frames(pace);
    ASSERT_EQ(probe.steps.size(), 4u);
    EXPECT_EQ(probe.steps.back(), refilled + static_cast<std::uint64_t>(pace));

    // This ends the repeated checking but not a put routine already under way. The budget is 0
    // again by now, so that routine's next test fails and nothing more is checked in the remaining
    // paces.
    storage.StopPutProcess();
    const int stoppedChecks = probe.checks;
    Frames(3 * pace);
    EXPECT_EQ(probe.checks, stoppedChecks + 1);  // the running put routine ends at its next test
    EXPECT_TRUE(storage.IsReady());
}

TEST_F(BaseStorageTest, OnePutRoutineAtATimeAndStopPutAllowsAFreshOne) {
    auto& storage = Make<PaymentStorage>("Output");
    PutProbe probe;
    probe.Attach(storage, engine);
    probe.budget = 100;
    const int pace = FramesFor(storage.TimeOffset());

    storage.StartPut();
    EXPECT_EQ(probe.steps.size(), 1u);  // the first step runs at once
    EXPECT_FALSE(storage.IsReady());
    // A routine is already running, so this call must neither step at once nor start a second
    // rhythm beside the first.
    storage.StartPut();
    EXPECT_EQ(probe.steps.size(), 1u);

    // Stopping halfway through a wait shows that the new routine counts its own full pace. If the
    // old wait survived, an extra step would turn up half a pace early and the total would exceed
    // 4.
    Frames(pace / 2);
    storage.StopPut();
    EXPECT_TRUE(storage.IsReady());
    storage.StartPut();
    ASSERT_EQ(probe.steps.size(), 2u);
    const std::uint64_t restart = engine.FrameCount();
    Frames(2 * pace);
    ASSERT_EQ(probe.steps.size(), 4u);
    EXPECT_EQ(probe.steps[2], restart + static_cast<std::uint64_t>(pace));
    EXPECT_EQ(probe.steps[3], restart + static_cast<std::uint64_t>(2 * pace));
}

TEST_F(BaseStorageTest, PaceIsFixedWhenTheStorageIsCreated) {
    auto& storage = Make<PaymentStorage>("Output", {.timeOffset = 0.2f});
    // The field changes after creation, when the pace has already been taken from it. One step
    // comes at once and one after 0.2 s; a pace of 1 s would give only the first.
    StorageTesting::SetTimeOffset(storage, 1.f);
    PutProbe probe;
    probe.Attach(storage, engine);
    probe.budget = 2;

    storage.StartPut();
    Frames(FramesFor(0.2f));
    EXPECT_EQ(probe.steps.size(), 2u);
}

TEST_F(BaseStorageTest, DeactivationStopsBothRoutines) {
    auto& storage = Make<PaymentStorage>("Output");
    PutProbe probe;
    probe.Attach(storage, engine);
    probe.budget = 100;
    storage.StartPutProcess();
    Frames(FramesFor(storage.TimeOffset()));
    ASSERT_EQ(probe.steps.size(), 1u);

    // Five paces without another check show that both the ticking process and the put routine are
    // gone, even though the budget would allow many more steps.
    storage.gameObject().SetActive(false);
    Frames(5 * FramesFor(storage.TimeOffset()));
    EXPECT_EQ(probe.steps.size(), 1u);
    EXPECT_EQ(probe.checks, 1);
}
