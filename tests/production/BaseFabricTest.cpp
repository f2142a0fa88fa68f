/*
 * Runs a fabric frame by frame and checks its production cycle: it takes a set amount from each
 * input loader, waits, and pushes one product to the output. Each test builds its fabric, fills
 * the loaders by index, starts a cycle, and then compares the logged frames and arrivals with the
 * counts in the storages. The fabric, its loaders, the output and the log come from the shared
 * fixture, so a test that builds several fabrics must address the latest ones. Cycles chain by
 * themselves while inputs and room last, which is why many expectations are about when the fabric
 * stops.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "production/FabricFixture.h"
#include "production/Fabrics.h"
#include "support/TraceText.h"

namespace {

// The pools are set up as members, so they are ready before a test body runs. The 6 is no upper
// limit: one test has 20 breads active at once.
class BaseFabricTest : public FabricFixture {
protected:
    engine::ObjectPool& wheat = PoolOf<CarriedWheat>(6);
    engine::ObjectPool& corn = PoolOf<CarriedCorn>(6);
    engine::ObjectPool& bread = PoolOf<CarriedBread>(6);
    AvailableConsumables goods;

    // A bakery over the given inputs; speed 1, capacity `capacity`.
    BreadFabric& Bakery(std::vector<Input> inputs, int capacity, FabricTesting::Timing timing = {}) {
        // The callback hands the fabric what it depends on: the factory that makes its product
        // from the bread pool, and the goods list where its kind is registered.
        BreadFabric& fabric = MakeFabric<BreadFabric>("Bakery", std::move(inputs), ConsumableType::Bread, timing,
                                                      [this](BreadFabric& f) {
                                                          f.Constructor(BaseCarriedObject::Factory<CarriedBread>(bread));
                                                          f.Constructor(&goods);
                                                          // The tests that wait for taken items to return to
                                                          // their pools allow the same 0.11 s on top of the
                                                          // cycle.
                                                          FabricTesting::SetScaling(f, 0.11f, 0.f);
                                                      });
        // Watching comes before the upgrades because UpgradeCapacity tries a cycle at once, and a
        // cycle begun there should be logged. Speed precedes capacity so that such a cycle would
        // already have its proper pause.
        Watch(fabric);
        fabric.UpgradeSpeed(1.f);
        fabric.UpgradeCapacity(capacity);
        return fabric;
    }
    // Frames to the end of one whole cycle, product landed.
    static int CycleFrames(const FabricTesting::Timing& t) {
        // The arrival time counts twice: once for the inputs flying in and once for the product
        // flying out, with the production pause between. This holds at speed 1; at another speed
        // the pause is divided by it.
        return 2 * FramesFor(t.arrivalTime) + FramesFor(t.produceTime);
    }
};

}  // namespace

TEST_F(BaseFabricTest, OneCycleTakesEachInputsAmountInListOrderAndPutsOutOneProduct) {
    std::ostringstream trace;
    engine.Trace().SetSink(&trace);
    BreadFabric& bakery = Bakery({{1, ConsumableType::Wheat}, {2, ConsumableType::Corn}}, 5);
    Fill<CarriedWheat>(0, wheat, 2);
    Fill<CarriedCorn>(1, corn, 3);

    bakery.StartProduce();
    // The log holds the index of the input each item came from: one wheat from 0, then two corn
    // from 1. No frame has run yet, so all are taken inside StartProduce.
    EXPECT_EQ(Logged().arrivals, (std::vector<std::int32_t>{0, 1, 1}));
    EXPECT_FALSE(bakery.IsReady());
    EXPECT_EQ(bakery.ArrivedObjects().size(), 3u);
    // Wheat goes from 2 to 1 and corn from 3 to 1. A second cycle would need two corn, so the
    // fabric must stop after one.
    EXPECT_EQ(loaders[0]->Count(), 1);
    EXPECT_EQ(loaders[1]->Count(), 1);
    EXPECT_EQ(loaders[1]->GetCount(), 1);

    Frames(CycleFrames({}) + FramesFor(0.11f));
    EXPECT_TRUE(bakery.IsReady()) << "one wheat and one corn are too few for a second cycle";
    EXPECT_EQ(Logged().arrivals.size(), 3u);
    EXPECT_TRUE(bakery.ArrivedObjects().empty());
    EXPECT_EQ(wheat.ActiveCount(), 1u) << "taken items shrink and go back to their pools";
    EXPECT_EQ(corn.ActiveCount(), 1u);
    ASSERT_EQ(output->Count(), 1);
    EXPECT_EQ(output->Stacks()[0]->ConsumableObjects().at(0)->ConsumableType(), ConsumableType::Bread);
    EXPECT_NE(trace.str().find(testsupport::EventText(engine::trace::Produce, R"(,"fabric":"Bakery","kind":"Bread")")), std::string::npos)
        << trace.str();
    // The stream is local to this test, so the engine must let go of it before it is destroyed.
    engine.Trace().SetSink(nullptr);
}

TEST_F(BaseFabricTest, TooFewItemsInAnyInputStartNothing) {
    // In each case at least one input holds less than its amount. The last two leave one side
    // empty while the other has enough, so neither position may be skipped in the check.
    struct Case {
        std::vector<int> amounts;
        std::vector<int> held;
    };
    const Case cases[] = {
        {{2}, {1}},
        {{1, 2}, {1, 1}},
        {{1, 2}, {0, 2}},
        {{1, 1}, {3, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "first input holds " << c.held[0]);
        std::vector<Input> inputs;
        for (int amount : c.amounts) inputs.push_back({amount, ConsumableType::Wheat});
        BreadFabric& bakery = Bakery(inputs, 5);
        // Loaders pile up over the cases, so the current fabric's are the last ones. In the second
        // case there are three in all, and 3 - 2 + 0 = 1 is the index of its first.
        for (std::size_t i = 0; i < c.held.size(); ++i) Fill<CarriedWheat>(loaders.size() - c.held.size() + i, wheat, c.held[i]);

        bakery.StartProduce();
        Frames(2);
        EXPECT_TRUE(bakery.IsReady());
        EXPECT_TRUE(Logged(logs.size() - 1).arrivals.empty());
        for (std::size_t i = 0; i < c.held.size(); ++i) {
            EXPECT_EQ(loaders[loaders.size() - c.held.size() + i]->GetCount(), c.held[i]);
        }
        // Switched off so that this fabric does not run on beside the next case's.
        bakery.gameObject().SetActive(false);
    }
}

TEST_F(BaseFabricTest, CycleTimingIsArrivalThenProductionThenTheProductsFlight) {
    const FabricTesting::Timing timing{.produceTime = 1.01f, .arrivalTime = 0.31f};
    BreadFabric& bakery = Bakery({{1, ConsumableType::Wheat}}, 5, timing);
    Fill<CarriedWheat>(0, wheat, 1);
    Frames(3);  // the filled item settles in its loader
    // Fetched before the start, because the item leaves the loader's stack when the cycle takes
    // it.
    BaseCarriedObject* taken = loaders[0]->Stacks()[0]->ConsumableObjects().at(0);

    const std::uint64_t start = engine.FrameCount();
    bakery.StartProduce();
    // The expected frames build on each other from the start: arrival ends first, then the
    // production pause runs, then the product is put out.
    const std::uint64_t production = start + static_cast<std::uint64_t>(FramesFor(timing.arrivalTime));
    const std::uint64_t placed = production + static_cast<std::uint64_t>(FramesFor(timing.produceTime));
    EXPECT_EQ(Logged().arrivalFrames, std::vector<std::uint64_t>{start});

    Frames(FramesFor(timing.arrivalTime));
    EXPECT_EQ(Logged().produceFrames, std::vector<std::uint64_t>{production});
    const engine::Vector3 end = scene.Find("BakeryEnd0")->transform().Position();
    EXPECT_LT((taken->transform().Position() - end).Magnitude(), 1e-4f) << "the input has landed at its end point";

    // Stopping one frame short shows the pause is not too brief; the single frame after it shows
    // it is not too long.
    Frames(FramesFor(timing.produceTime) - 1);
    EXPECT_TRUE(Logged().afterFrames.empty());
    EXPECT_EQ(output->Count(), 0);
    Frames(1);
    EXPECT_EQ(Logged().afterFrames, std::vector<std::uint64_t>{placed});
    EXPECT_EQ(output->Count(), 1) << "counted from the push";
    const CarriedObjectsStack& shelf = *output->Stacks()[0];
    // Count includes the product from the moment it is pushed, but the stack lists it as arrived
    // only after its flight, which takes the arrival time again.
    EXPECT_TRUE(shelf.ArrivedConsumableObject().empty());
    const int flight = FramesUntil([&] { return !shelf.ArrivedConsumableObject().empty(); });
    EXPECT_EQ(flight, FramesFor(timing.arrivalTime));
}

TEST_F(BaseFabricTest, FullOutputIdlesTheFabricUntilSomethingIsTaken) {
    BreadFabric& bakery = Bakery({{1, ConsumableType::Wheat}}, 2);
    output->PushObject(Spawn<CarriedBread>(bread), 1.f, 0.1f);  // one free place left
    Fill<CarriedWheat>(0, wheat, 2);

    bakery.StartProduce();
    // One bread is on the shelf and the capacity is 2, so a single cycle fills the output and the
    // second wheat has to stay in its loader.
    Frames(CycleFrames({}));
    EXPECT_TRUE(output->IsFull());
    EXPECT_TRUE(bakery.IsReady());
    EXPECT_EQ(Logged().arrivals.size(), 1u);
    Frames(300);
    bakery.StartProduce();
    EXPECT_EQ(Logged().arrivals.size(), 1u) << "idle while the output is full";
    EXPECT_EQ(loaders[0]->GetCount(), 1);

    auto& player = MakeGatherer("Player", 0, 1);
    Enter(player, *output);
    // The test does not call StartProduce again: taking one bread frees a place, and that alone
    // must set off the second cycle.
    FramesUntil([&] { return player.Stack().Count() == 1; });
    EXPECT_EQ(Logged().arrivals.size(), 2u) << "the take step pokes the fabric";
    EXPECT_EQ(loaders[0]->GetCount(), 0);
}

// A capacity past the output's room (its stack holds 20): once the stack is
// full the fabric idles like at capacity, instead of eating its inputs and
// throwing the products away.
TEST_F(BaseFabricTest, AnOutputWithoutRoomIdlesTheFabricWhateverItsCapacity) {
    BreadFabric& bakery = Bakery({{1, ConsumableType::Wheat}}, 25);
    for (int i = 0; i < 19; ++i) output->PushObject(Spawn<CarriedBread>(bread), 1.f, 0.1f);
    Fill<CarriedWheat>(0, wheat, 3);
    // 19 is below the capacity of 25, so the output does not count as full, and it is the stack's
    // last free place that decides.
    ASSERT_FALSE(output->IsFull());

    bakery.StartProduce();
    // Long enough for three cycles, one for each wheat, so a fabric that ignored the missing room
    // would have used them all.
    Frames(3 * CycleFrames({}) + FramesFor(0.11f));
    EXPECT_TRUE(bakery.IsReady());
    EXPECT_EQ(Logged().arrivals.size(), 1u) << "one cycle for the one free place";
    EXPECT_EQ(output->GetCount(), 20);
    EXPECT_EQ(output->Count(), 20);
    EXPECT_EQ(loaders[0]->GetCount(), 2) << "the inputs are kept for later";
    EXPECT_EQ(bread.ActiveCount(), 20u);
}

TEST_F(BaseFabricTest, SpeedChangesTheNextCyclesPauseNotTheRunningOne) {
    const FabricTesting::Timing timing{.produceTime = 4.01f};
    BreadFabric& bakery = Bakery({{1, ConsumableType::Wheat}}, 5, timing);
    Fill<CarriedWheat>(0, wheat, 3);

    bakery.StartProduce();
    FramesUntil([&] { return !Logged().produceFrames.empty(); });
    // The first production pause has already begun here, so it keeps its full 4.01 s; the second
    // is halved to 2.005 s.
    bakery.UpgradeSpeed(2.f);
    FramesUntil([&] { return Logged().afterFrames.size() == 2; });
    // The third cycle started in the frame the second product came out, but its production pause
    // is still ahead. A speed of 0 would therefore affect it if it were accepted; instead the
    // speed of 2 stays.
    bakery.UpgradeSpeed(0.f);  // refused: the pause would never end
    FramesUntil([&] { return Logged().afterFrames.size() == 3; });

    const Log& log = Logged();
    ASSERT_EQ(log.produceFrames.size(), 3u);
    EXPECT_EQ(log.afterFrames[0] - log.produceFrames[0], static_cast<std::uint64_t>(FramesFor(4.01f)));
    EXPECT_EQ(log.afterFrames[1] - log.produceFrames[1], static_cast<std::uint64_t>(FramesFor(4.01f / 2.f)));
    EXPECT_EQ(log.afterFrames[2] - log.produceFrames[2], static_cast<std::uint64_t>(FramesFor(4.01f / 2.f)));
    // Each next cycle starts in the frame the previous one put its product out.
    EXPECT_EQ(log.arrivalFrames[1], log.afterFrames[0]);
}

TEST_F(BaseFabricTest, WithoutASpeedTheProductionPauseIsOneFrame) {
    // Built without the Bakery helper, because that would set a speed. It also gets no goods list,
    // which a fabric can do without.
    BreadFabric& bakery = MakeFabric<BreadFabric>("Bakery", {{1, ConsumableType::Wheat}}, ConsumableType::Bread, {},
                                                  [this](BreadFabric& f) {
                                                      f.Constructor(BaseCarriedObject::Factory<CarriedBread>(bread));
                                                  });
    Watch(bakery);
    bakery.UpgradeCapacity(5);
    Fill<CarriedWheat>(0, wheat, 1);
    bakery.StartProduce();
    FramesUntil([&] { return !Logged().afterFrames.empty(); });
    EXPECT_EQ(Logged().afterFrames[0] - Logged().produceFrames.at(0), 1u);
    EXPECT_EQ(output->Count(), 1);
}

TEST_F(BaseFabricTest, CapacityGoesToOutputAndInputsAndTriesACycleAtOnce) {
    BreadFabric& bakery = Bakery({{1, ConsumableType::Wheat}, {1, ConsumableType::Corn}}, 1);
    Fill<CarriedWheat>(0, wheat, 1);
    Fill<CarriedCorn>(1, corn, 1);
    // One bread fills an output of capacity 1, so the cycle is held back by room alone; both
    // inputs have enough.
    output->PushObject(Spawn<CarriedBread>(bread), 1.f, 0.1f);
    bakery.StartProduce();
    EXPECT_TRUE(Logged().arrivals.empty());

    bakery.UpgradeCapacity(3);
    // The output and the loaders are cast to their common base so that one list can hold them all.
    for (const BaseStorage* storage : {static_cast<BaseStorage*>(output), static_cast<BaseStorage*>(loaders[0]),
                                       static_cast<BaseStorage*>(loaders[1])}) {
        EXPECT_EQ(storage->MaxCount(), 3) << storage->gameObject().Name();
    }
    // One item from each input, with no frame run since the upgrade.
    EXPECT_EQ(Logged().arrivals.size(), 2u) << "the cycle started inside the call";
}

TEST_F(BaseFabricTest, BuildingRegistersTheProductKindBeforeTheFirstFrame) {
    std::vector<ConsumableType> added;
    // Subscribed before the fabric is built, so a registration during the build would be noticed
    // too. The kind must be absent right after building and present, once, after the first frame.
    goods.SuccessAddConsumableEvent.Subscribe([&](ConsumableType kind) { added.push_back(kind); });
    Bakery({{1, ConsumableType::Wheat}}, 1);
    EXPECT_TRUE(added.empty());
    Frames(1);
    EXPECT_EQ(added, std::vector<ConsumableType>{ConsumableType::Bread});
    EXPECT_TRUE(goods.HasItemOf(ConsumableType::Bread));
}

TEST_F(BaseFabricTest, DeactivatedMidCycleGivesTheCycleUpAndResumesWhenActive) {
    BreadFabric& bakery = Bakery({{1, ConsumableType::Wheat}}, 5);
    Fill<CarriedWheat>(0, wheat, 2);
    bakery.StartProduce();
    Frames(FramesFor(0.31f) + 5);  // inside the production wait
    ASSERT_FALSE(bakery.IsReady());

    bakery.gameObject().SetActive(false);
    // Giving up the cycle makes the fabric ready at once. The one active wheat is the one still in
    // the loader; the taken one is not put back there.
    EXPECT_TRUE(bakery.IsReady());
    EXPECT_EQ(wheat.ActiveCount(), 1u) << "the taken item went back to its pool";
    // Well past the end of the abandoned cycle, so a wait that had survived the deactivation would
    // have put a bread out by now.
    Frames(200);
    EXPECT_EQ(output->Count(), 0);

    bakery.gameObject().SetActive(true);
    EXPECT_EQ(Logged().arrivals.size(), 2u) << "a new cycle started on reactivation";
    // The new cycle starts from the beginning with the second wheat, so two wheats end up as one
    // bread.
    Frames(CycleFrames({}));
    EXPECT_EQ(output->Count(), 1);
}
