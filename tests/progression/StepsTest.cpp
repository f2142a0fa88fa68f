/*
 * Runs single tutorial steps and their pointers without a chain controller, so a test starts its
 * step by hand and listens to the finish event to see what would come next. Steps are finished
 * through play: goods picked up, a shelf filled, or the player standing on a place with enough
 * money. Around that the tests check what a step switches on or off, what it saves and when it
 * completes, stepping time to just before and just after the moment. The ground line and the air
 * arrow are also driven directly.
 */
#include <gtest/gtest.h>

#include <vector>

#include "frame/save/PreferenceKeys.h"
#include "frame/save/BuyPlaceModel.h"
#include "frame/save/TutorialPartModel.h"
#include "items/CarriedGoods.h"
#include "platform/persistence/PreferenceStore.h"
#include "progression/ActivationZoneTutorialPart.h"
#include "progression/AirArrowTutorPointer.h"
#include "progression/BuildTutorialPart.h"
#include "progression/GatherTutorialPart.h"
#include "progression/GroundArrowTutorPointer.h"
#include "progression/ProgressionFixture.h"
#include "progression/StoreInShelfTutorialPart.h"
#include "purchases/BuildPlace.h"
#include "purchases/HiringWorkerPlace.h"
#include "storages/BaseStorage.h"

using namespace engine;

namespace {

class Steps : public ProgressionScene {
protected:
    void SetUp() override { Load("steps.json"); }
    PlayerGatherer& Wallet() { return Get<PlayerGatherer>("Player"); }
    // Pays the difference, so a balance below the wanted one is raised by a negative payment: 40
    // to 99 is Pay(-59).
    void SetMoney(int money) { Wallet().Pay(Wallet().Money() - money); }
    static void SaveStep(const std::string& file, float progress, bool inProgress) {
        TutorialPartModel model;
        model.SetComplitePart(progress);
        model.SetInProgress(inProgress);
        ASSERT_TRUE(SaveSystem::Saver::Save(model, file));
    }
};

}  // namespace

TEST_F(Steps, ASavedProgressSwitchesTheActivatorsOnAtCreationOnlyOnceComplete) {
    struct Case {
        float saved;
        bool lampOn;
    };
    // The limit is 1 itself: 0.99 leaves the lamp off, 1 turns it on, and so does 1.1, the value a
    // finished step saves.
    for (const Case c : {Case{1.1f, true}, Case{0.99f, false}, Case{1.f, true}}) {
        SCOPED_TRACE(c.saved);
        Reload([&] { SaveStep("HarvestTutorialPartFarm", c.saved, false); });
        // No controller runs in this scene: the step's own creation did it.
        EXPECT_EQ(Active("Lamp"), c.lampOn);
        EXPECT_FLOAT_EQ(Get<GatherTutorialPart>("Harvest").ComplitePart(), c.saved);
    }
}

TEST_F(Steps, GatheringFiveOfItsKindCompletesAndHandsOnEntryZeroOnceStartingTheOthers) {
    auto& harvest = Get<GatherTutorialPart>("Harvest");
    std::vector<BaseTutorialPart*> handed;
    // Subscribed before the start, with every call kept, so a second hand-over would show in the
    // size.
    harvest.FinishTutorPartEvent.Subscribe([&](BaseTutorialPart* next) { handed.push_back(next); });
    harvest.StartTutorPart();
    EXPECT_TRUE(harvest.InProgress());
    EXPECT_TRUE(Active("Marker"));
    EXPECT_TRUE(Saved<TutorialPartModel>("HarvestTutorialPartFarm").InProgress());

    Pick<CarriedWheat>(4);
    Pick<CarriedCorn>(3);  // other kinds do not count
    // Progress is no running fraction: four of the five wheat still read 0.
    EXPECT_FLOAT_EQ(harvest.GetProgress(), 0.f);
    EXPECT_FALSE(harvest.IsComplite());
    EXPECT_TRUE(Get<HiringWorkerPlace>("Hire").Blocked());
    EXPECT_TRUE(handed.empty());

    Pick<CarriedWheat>();
    EXPECT_TRUE(harvest.IsComplite());
    EXPECT_FALSE(harvest.InProgress());
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0], &Get<BaseTutorialPart>("Stock"));
    EXPECT_FALSE(Get<BaseTutorialPart>("Stock").InProgress());  // the controller starts entry 0
    EXPECT_TRUE(Get<BaseTutorialPart>("Lamp2Step").InProgress());
    EXPECT_TRUE(Get<BaseTutorialPart>("Sign2Step").InProgress());
    EXPECT_TRUE(Active("Lamp"));
    EXPECT_FALSE(Active("Marker"));
    EXPECT_FALSE(Get<HiringWorkerPlace>("Hire").Blocked());
    const auto saved = Saved<TutorialPartModel>("HarvestTutorialPartFarm");
    EXPECT_FLOAT_EQ(saved.ComplitePart(), 1.1f);
    EXPECT_FALSE(saved.InProgress());

    Pick<CarriedWheat>(5);  // no longer listening
    EXPECT_EQ(handed.size(), 1u);
}

TEST_F(Steps, TheLastStepOfAChainHandsOverItself) {
    auto& stock = Get<StoreInShelfTutorialPart>("Stock");
    BaseTutorialPart* handed = nullptr;
    stock.FinishTutorPartEvent.Subscribe([&](BaseTutorialPart* next) { handed = next; });
    stock.StartTutorPart();
    auto& shelf = Get<BaseStorage>("Shelf");
    shelf.UpgradeCapacity(3);  // room for what is stocked, so every item pushed is laid out
    for (int i = 0; i < 3; ++i) shelf.PushObject(Item<CarriedWheat>(), 1.f, 0.2f);
    Seconds(2.1f);
    // The event of a chain's last step carries that step itself, not null.
    EXPECT_EQ(handed, &stock);
}

TEST_F(Steps, TheShelfStepWritesItsKeyAtTheThirdItemAndCompletesAfterTheWait) {
    auto& stock = Get<StoreInShelfTutorialPart>("Stock");
    auto& shelf = Get<BaseStorage>("Shelf");
    shelf.UpgradeCapacity(3);  // room for what is stocked, so every item pushed is laid out
    stock.StartTutorPart();
    Frames(1);
    shelf.PushObject(Item<CarriedWheat>(), 1.f, 0.2f);
    shelf.PushObject(Item<CarriedWheat>(), 1.f, 0.2f);
    // The stored key and the step's completion are separate: the key turns 1 within the push of
    // the third item, the step completes only after the wait.
    EXPECT_EQ(Preferences().GetInt(PreferenceKeys::CompleteShelfStoragePart, 0), 0);
    shelf.PushObject(Item<CarriedWheat>(), 1.f, 0.2f);
    EXPECT_EQ(Preferences().GetInt(PreferenceKeys::CompleteShelfStoragePart, 0), 1);
    EXPECT_FALSE(stock.IsComplite());
    // The wait ends between 1.9 and 2.1 seconds after the third item, and the door is not active
    // before that.
    Seconds(1.9f);
    EXPECT_FALSE(stock.IsComplite());
    EXPECT_TRUE(stock.InProgress());
    EXPECT_FALSE(Active("Door"));
    Seconds(0.2f);
    EXPECT_TRUE(stock.IsComplite());
    EXPECT_FALSE(stock.InProgress());
    EXPECT_TRUE(Active("Door"));
}

TEST_F(Steps, TheGroundLineOfABuyingStepFollowsTheBalanceAgainstThePrice) {
    auto& buy = Get<ActivationZoneTutorialPart>("BuyCoop");
    auto& line = Get<GroundArrowTutorPointer>("Player/Line");
    struct Case {
        int balance;
        bool shown;
    };
    buy.StartTutorPart();  // balance 40, price 100
    EXPECT_FALSE(line.InProcess());
    // One started step sees the rows in turn, so their order counts: 99 is one short of the price,
    // 100 is just enough, and 60 after 250 shows the line being taken away again.
    for (const Case c : {Case{99, false}, Case{100, true}, Case{250, true}, Case{60, false}, Case{100, true}}) {
        SCOPED_TRACE(c.balance);
        SetMoney(c.balance);
        EXPECT_EQ(line.InProcess(), c.shown);
        EXPECT_EQ(line.Target(), c.shown ? &buy.transform() : nullptr);
        EXPECT_EQ(Active("Player/Line"), c.shown);
    }
}

TEST_F(Steps, BuyingThePlaceCompletesTheZoneStepAndTakesTheLineAway) {
    auto& buy = Get<ActivationZoneTutorialPart>("BuyCoop");
    auto& line = Get<GroundArrowTutorPointer>("Player/Line");
    // Switched on first, so that finding it off at the end shows the step did it.
    scene->Find("Sign")->SetActive(true);
    buy.StartTutorPart();
    SetMoney(500);
    ASSERT_TRUE(line.InProcess());
    scene->Find("Player")->transform().SetPosition({10.f, 0.f, 0.f});
    Seconds(3.f);
    EXPECT_EQ(Get<BuildPlace>("Coop").Cost(), 0);
    EXPECT_TRUE(buy.IsComplite());
    EXPECT_FALSE(line.InProcess());
    EXPECT_FALSE(Active("Sign"));
    EXPECT_EQ(Wallet().Money(), 400);
}

TEST_F(Steps, ABuildStepPaidInAnEarlierRunCountsAtLoadAndCompletesWhenStarted) {
    // Only the place's record is written, with nothing left to pay; the step counts as complete
    // from that, before StartTutorPart() is called.
    Reload([] {
        BuyPlaceModel paid;
        paid.SetStartCost(100.f);
        paid.SetCost(0);
        ASSERT_TRUE(SaveSystem::Saver::Save(paid, "CoopFarm"));
    });
    auto& build = Get<BuildTutorialPart>("BuildCoop");
    EXPECT_TRUE(build.IsComplite());
    EXPECT_FALSE(Active("Coop"));
    int finished = 0;
    build.FinishTutorPartEvent.Subscribe([&](BaseTutorialPart*) { ++finished; });
    // Starting a step whose building is already paid for closes it at once, with the same 1.1 that
    // a building raised during play gives.
    build.StartTutorPart();
    EXPECT_EQ(finished, 0);  // no successor listed: the chain ends here
    EXPECT_FALSE(build.InProgress());
    EXPECT_FLOAT_EQ(build.ComplitePart(), 1.1f);
    EXPECT_FALSE(Active("Coop"));  // the plot stays put away
    EXPECT_TRUE(Active("CoopHouse"));
}

TEST_F(Steps, ABuildStepUnpaidIsNotCompleteAndWaitsForTheBuilding) {
    auto& build = Get<BuildTutorialPart>("BuildCoop");
    EXPECT_FALSE(build.IsComplite());
    build.StartTutorPart();
    EXPECT_TRUE(build.InProgress());
    // Exactly the price, so the purchase needs the whole balance.
    SetMoney(100);
    scene->Find("Player")->transform().SetPosition({10.f, 0.f, 0.f});
    Seconds(3.f);
    EXPECT_TRUE(build.IsComplite());
    EXPECT_FLOAT_EQ(build.ComplitePart(), 1.1f);  // the building has risen
    EXPECT_FALSE(build.InProgress());
}

TEST_F(Steps, TheGroundLineGrowsAtItsSpeedAndRestartsForANewTarget) {
    auto& line = Get<GroundArrowTutorPointer>("Player/Line");
    Transform& far = scene->Find("Hire")->transform();  // 20 away; the line ends 0.2 above it
    far.SetPosition({25.f, -0.2f, 0.f});
    // Point(0) is the growing end and Point(1) stays at the player. At about 10 units a second the
    // 25 units take 2.5 seconds: 10 after one second, still short at 2.4, there at 2.6. The end
    // height is -0.2 + 0.2 = 0.
    line.PointToTarget(&far);
    Seconds(1.f);
    EXPECT_NEAR(line.Point(0).x, 10.f, 0.3f);
    EXPECT_NEAR(line.Point(1).x, 0.f, 1e-4f);
    Seconds(1.4f);
    EXPECT_LT(line.Point(0).x, 25.f);
    Seconds(0.2f);
    EXPECT_NEAR(line.Point(0).x, 25.f, 1e-4f);
    EXPECT_NEAR(line.Point(0).y, 0.f, 1e-4f);

    Transform& other = scene->Find("Coop")->transform();
    line.EndPointToTarget(&other);  // not what it shows
    EXPECT_TRUE(line.InProcess());
    line.PointToTarget(&other);
    // Half a second at the same speed gives 5; a line that had kept its earlier length would not
    // end there.
    Seconds(0.5f);
    EXPECT_NEAR(line.Point(0).x, 5.f, 0.3f);  // grown again from the player
    line.EndPointToTarget(&other);
    EXPECT_FALSE(line.InProcess());
    EXPECT_FALSE(Active("Player/Line"));
}

TEST_F(Steps, TheAirArrowHoversOverItsTargetAndBobs) {
    auto& marker = Get<AirArrowTutorPointer>("Marker");
    Transform& target = scene->Find("Harvest")->transform();
    marker.PointToTarget(&target);
    EXPECT_TRUE(Active("Marker"));
    EXPECT_NEAR(marker.Arrow()->Position().y, 2.f, 1e-4f);
    EXPECT_NEAR(marker.Arrow()->Position().x, 3.f, 1e-4f);
    // One bob takes a second: down half a unit in the first half, back up in the second. The
    // looser tolerance leaves room for frame steps.
    Seconds(0.5f);
    EXPECT_NEAR(marker.Arrow()->Position().y, 1.5f, 0.05f);
    Seconds(0.5f);
    EXPECT_NEAR(marker.Arrow()->Position().y, 2.f, 0.05f);
    marker.EndPointToTarget();
    EXPECT_FALSE(Active("Marker"));
    EXPECT_EQ(marker.Target(), nullptr);
    // The height is read after the pointer has ended; 0.3 seconds is not a whole bob, so an arrow
    // still moving would be caught.
    const Vector3 still = marker.Arrow()->Position();
    Seconds(0.3f);
    EXPECT_NEAR(marker.Arrow()->Position().y, still.y, 1e-5f);
}
