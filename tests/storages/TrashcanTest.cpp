/*
 * Tests a bin that takes items off carriers standing in its trigger volume, flies them to a point
 * inside and keeps the latest one on show, with a lid that turns while throwers are there. The
 * fixture builds the bin in a scene, and the tests either place carriers in the volume or hand
 * items to the bin directly, then step frames and compare stacks, pool counts, positions and the
 * lid's rotation. Two event counters, fed by subscriptions made in the set-up, record arrivals and
 * put items. Outcomes appear only as frames are stepped, so the checks depend on how many frames
 * ran before them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "gatherers/AssistantGatherer.h"
#include "gatherers/PlayerGatherer.h"
#include "customers/CarriedBox.h"
#include "platform/math/Quaternion.h"
#include "staff/BaseWorkerAI.h"
#include "storages/CarrierFixture.h"
#include "storages/SceneFields.h"
#include "storages/Trashcan.h"
#include "storages/TrashcanAnimation.h"

namespace {

// A worker that the test sends to the bin or past it.
class Worker : public BaseWorkerAI {
public:
    // Sets the base class's gatherer directly, which is what links this worker to the carrier
    // whose stack the bin empties.
    void Carry(AssistantGatherer& gatherer) { _gatherer = &gatherer; }
    void HeadForTrashcan(bool going) { SetGoingToTrashcan(going); }
    void UpgradeSpeed(float) override {}
    void UpgradeCapacity(std::int32_t) override {}
    void TurnOnEvents() override {}
    void SelectStorage() override {}
    void TurnOffEvents() override {}
    void GoToLoadPoint() override {}
};

// A bin with a lid: items fly 0.2 s into "Bin/Inside", one per 0.1 s; the lid
// turns 90 degrees over 0.2 s.
class Bin : public CarrierFixture {
protected:
    static constexpr float kArrive = 0.2f;
    static constexpr float kOffset = 0.1f;
    // Added to the end point for rotated items: with that point at height 0.5, they come to rest
    // at 0.5 + 0.5 = 1.0.
    const engine::Vector3 kTilted{0.f, 0.5f, 0.f};

    engine::ObjectPool& bread = PoolOf<CarriedBread>(8);
    Trashcan* bin = nullptr;
    TrashcanAnimation* lid = nullptr;
    engine::Transform* inside = nullptr;
    int arrivals = 0;
    int putItems = 0;

    void SetUp() override {
        CarrierFixture::SetUp();
        engine::GameObject& object = scene.CreateObject("Bin");
        // The object stays inactive while children, components and fields are put in place, so the
        // setup is complete when it is switched on. The children come before the fields because
        // the fields name them by path.
        object.SetActive(false);
        object.transform().SetPosition({0.f, 0.f, 0.f});
        inside = &scene.CreateObject("Inside", &object.transform()).transform();
        inside->SetLocalPosition({0.f, 0.5f, 0.f});
        scene.CreateObject("Lid", &object.transform());
        auto* volume = object.AddComponent<engine::BoxCollider>();
        volume->SetIsTrigger(true);
        volume->SetSize({2.f, 2.f, 2.f});
        bin = object.AddComponent<Trashcan>();
        // The flight lasts longer than the pause, so items overlap in the air: with throws at 0,
        // 0.1 and 0.2 s, the first lands about when the third leaves.
        SetFields(*bin, {{"_arriveTime", kArrive},
                         {"_jumpPower", 1.0},
                         {"_timeOffset", kOffset},
                         {"_endPoint", "Bin/Inside"},
                         {"_scaleInside", {0.5, 0.5, 0.5}},
                         {"_offsetForRotatedObjects", {kTilted.x, kTilted.y, kTilted.z}}});
        lid = object.AddComponent<TrashcanAnimation>();
        SetFields(*lid, {{"_duration", 0.2}, {"_startRot", {0, 0, 0}}, {"_valueRot", {-90, 0, 0}}, {"_target", "Bin/Lid"}});
        object.SetActive(true);
        bin->OnArriveEvent.Subscribe([this] { ++arrivals; });
        bin->PutItemEvent.Subscribe([this] { ++putItems; });
    }

    static void Walk(BaseGatherer& gatherer, const engine::Vector3& to) { gatherer.transform().SetPosition(to); }
    void Stand(BaseGatherer& gatherer) { Walk(gatherer, bin->transform().Position()); }
    // Puts the AI on the gatherer's own object and settles whether it is heading for the bin
    // before the caller moves it into the volume.
    Worker& MakeWorker(const std::string& name, bool going) {
        auto& gatherer = MakeGatherer<AssistantGatherer>(name);
        auto& worker = *gatherer.gameObject().AddComponent<Worker>();
        worker.Carry(gatherer);
        worker.HeadForTrashcan(going);
        return worker;
    }
    // Long enough for the latest lid turn to end.
    bool LidOpenAtRest() {
        Frames(FramesFor(0.2f) + 4);
        const engine::Quaternion open = engine::Quaternion::Euler({-90.f, 0.f, 0.f});
        const engine::Quaternion rot = scene.Find("Bin/Lid")->transform().LocalRotation();
        // A quaternion and its negative are the same rotation, hence the absolute value. Open and
        // shut are 90 degrees apart, which gives a dot of cos 45 = 0.71, so the 0.9999 limit
        // (within about 1.6 degrees) can't hold for both.
        const float openness = std::abs(engine::Quaternion::Dot(rot, open));
        const float shut = std::abs(engine::Quaternion::Dot(rot, engine::Quaternion::Identity()));
        EXPECT_TRUE(openness > 0.9999f || shut > 0.9999f) << "the lid stopped half-way";
        return openness > 0.9999f;
    }
};

}  // namespace

TEST_F(Bin, ThePlayersItemsGoTopFirstOnePerPauseAndOnlyTheLastStaysInSight) {
    auto& player = MakeGatherer<PlayerGatherer>("Player");
    Give<CarriedBread>(player, bread, 5);
    Frames(FramesFor(player.JumpTime()) + 1);
    // The order is noted before the player reaches the bin, since the stack shrinks afterwards.
    const std::vector<BaseCarriedObject*> carried = player.Stack().ConsumableObjects();
    ASSERT_EQ(carried.size(), 5u);

    std::vector<BaseCarriedObject*> thrown;
    std::vector<int> throwFrames;
    int frame = 0;
    Stand(player);
    for (frame = 1; frame <= 60; ++frame) {
        const int before = player.Stack().Count();
        Frames(1);
        if (player.Stack().Count() < before) {
            throwFrames.push_back(frame);
            // The top item sits at index count - 1: a fall from 5 means carried[4] went. Two items
            // lost in one frame would be recorded as one, and the size check below would fail.
            thrown.push_back(carried[static_cast<std::size_t>(before - 1)]);
        }
    }
    EXPECT_EQ(thrown, (std::vector<BaseCarriedObject*>{carried[4], carried[3], carried[2], carried[1], carried[0]}));
    ASSERT_EQ(throwFrames.size(), 5u);
    EXPECT_LE(throwFrames.front(), 2);  // the volume reports a stay from the frame after the entry
    for (std::size_t i = 1; i < throwFrames.size(); ++i) {
        const int gap = throwFrames[i] - throwFrames[i - 1];
        EXPECT_GE(gap, FramesFor(kOffset));
        EXPECT_LE(gap, FramesFor(kOffset) + 1);  // the pause, plus at most one physics step
    }
    EXPECT_EQ(arrivals, 5);
    EXPECT_EQ(putItems, 5);
    EXPECT_EQ(bin->PrevCarrieds(), (std::vector<BaseCarriedObject*>{carried[0]}));
    // Five items went in and one is still out of the pool: the others went back as later ones
    // replaced them.
    EXPECT_EQ(bread.ActiveCount(), 1u);
    EXPECT_EQ(carried[0]->transform().Parent(), inside);
    EXPECT_TRUE(bin->IsReady());
}

TEST_F(Bin, AWorkerLosesItsItemsOnlyWhenHeadingForTheBin) {
    const struct {
        std::string name;
        bool going;
        int kept;
    } cases[] = {{"Passer", false, 3}, {"Thrower", true, 0}};
    for (const auto& c : cases) {
        Worker& worker = MakeWorker(c.name, c.going);
        Give<CarriedBread>(*worker.Gatherer(), bread, 3);
        Stand(*worker.Gatherer());
        // Four pauses' worth of frames for three items, so a thrower has time to lose them all and
        // a passer has time to show it keeps them.
        Frames(4 * (FramesFor(kOffset) + 1));
        EXPECT_EQ(worker.Gatherer()->Stack().Count(), c.kept) << c.name;
        Leave(*worker.Gatherer());
        Frames(1);
    }
    // A carrier that is neither the player nor a worker is never emptied.
    auto& stranger = MakeGatherer("Stranger");
    Give<CarriedBread>(stranger, bread, 2);
    Stand(stranger);
    Frames(3 * (FramesFor(kOffset) + 1));
    EXPECT_EQ(stranger.Stack().Count(), 2);
}

TEST_F(Bin, TiltedItemsLandBesideTheEndPointUprightOnesOnIt) {
    const struct {
        engine::Vector3 euler;
        bool tilted;
    } cases[] = {{{0.f, 0.f, 0.f}, false}, {{0.f, 0.f, 30.f}, true}, {{0.f, 90.f, 0.f}, true}};
    for (const auto& c : cases) {
        BaseCarriedObject* item = Spawn<CarriedBread>(bread);
        // Starts well away from the end point, so the position checked below can't be met without
        // the flight.
        item->transform().SetPosition({3.f, 1.f, 3.f});
        item->transform().SetRotation(engine::Quaternion::Euler(c.euler));
        bin->PutWithDespawn(item);
        // The item is a child of the end point as soon as it is put, before any frame has run.
        EXPECT_EQ(item->transform().Parent(), inside);
        Frames(FramesFor(kArrive) + 1);
        engine::Vector3 expected = inside->Position();
        if (c.tilted) expected += kTilted;
        const engine::Vector3 at = item->transform().Position();
        EXPECT_NEAR(at.x, expected.x, 1e-4f);
        EXPECT_NEAR(at.y, expected.y, 1e-4f);
        EXPECT_NEAR(at.z, expected.z, 1e-4f);
        EXPECT_NEAR(item->transform().LocalScale().x, 0.5f, 1e-4f);
    }
    EXPECT_EQ(arrivals, 3);
    EXPECT_EQ(bread.ActiveCount(), 1u);
}

TEST_F(Bin, ClearReturnsWhatIsShownAndLeavesItemsWithoutAPool) {
    // Clearing an empty bin changes nothing and reports no arrival.
    bin->Clear();
    EXPECT_TRUE(bin->PrevCarrieds().empty());
    EXPECT_EQ(arrivals, 0);

    bin->PutWithDespawn(Spawn<CarriedBread>(bread));
    Frames(FramesFor(kArrive) + 1);
    ASSERT_EQ(bin->PrevCarrieds().size(), 1u);
    bin->Clear();
    EXPECT_TRUE(bin->PrevCarrieds().empty());
    EXPECT_EQ(bread.ActiveCount(), 0u);

    engine::GameObject& loose = scene.CreateObject("Loose");
    auto* unpooled = loose.AddComponent<CarriedBread>();
    bin->PutWithDespawn(unpooled);
    Frames(FramesFor(kArrive) + 1);
    bin->Clear();
    EXPECT_TRUE(bin->PrevCarrieds().empty());
    // An item without a pool drops off the bin's list, but its object stays active.
    EXPECT_TRUE(loose.ActiveSelf());
}

TEST_F(Bin, TheLidOpensOnceForThrowersAndShutsWhenTheLastHasGone) {
    auto& player = MakeGatherer<PlayerGatherer>("Player");
    // Not heading for the bin, yet it counts for the lid: what keeps the lid open below is the
    // worker's presence, whatever this flag says.
    Worker& worker = MakeWorker("Worker", false);
    auto& stranger = MakeGatherer("Stranger");

    Stand(stranger);
    EXPECT_FALSE(LidOpenAtRest());
    EXPECT_FALSE(lid->IsOpen());

    Stand(player);
    Stand(*worker.Gatherer());
    EXPECT_TRUE(LidOpenAtRest());  // two throwers, one turn
    Leave(player);
    EXPECT_TRUE(LidOpenAtRest());
    Leave(*worker.Gatherer());
    // The stranger is still standing in the volume here, so the lid shuts even though the bin
    // isn't deserted.
    EXPECT_FALSE(LidOpenAtRest());
    EXPECT_FALSE(lid->IsOpen());

    // Leaving straight after arriving: the closing turn undoes the opening one.
    Stand(player);
    Frames(4);
    Leave(player);
    EXPECT_FALSE(LidOpenAtRest());
}

TEST_F(Bin, ABoxSwallowsGoodsIntoItsTrashcanAndEmptiesWhenFinished) {
    engine::GameObject& boxObject = scene.CreateObject("Box");
    boxObject.SetActive(false);
    auto& box = *boxObject.AddComponent<CarriedBox>();
    SetFields(box, {{"_trashcan", "Bin"}});
    boxObject.SetActive(true);
    ASSERT_EQ(box.Trashcan(), bin);

    box.PutObjectInside(Spawn<CarriedBread>(bread));
    box.PutObjectInside(Spawn<CarriedBread>(bread));
    // The put event doesn't fire during the call; both are counted once the items have had time to
    // land.
    EXPECT_EQ(putItems, 0);
    Frames(FramesFor(kArrive) + 1);
    EXPECT_EQ(putItems, 2);
    EXPECT_EQ(bread.ActiveCount(), 1u);
    // Finishing the box clears its bin, so the one item still on show returns to the pool.
    box.Finish();
    EXPECT_EQ(bread.ActiveCount(), 0u);

    engine::GameObject& bare = scene.CreateObject("BareBox");
    auto& without = *bare.AddComponent<CarriedBox>();
    without.PutObjectInside(Spawn<CarriedBread>(bread));
    EXPECT_EQ(bread.ActiveCount(), 0u);  // no trashcan: straight back to the pool
}
