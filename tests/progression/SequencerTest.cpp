/*
 * Plays three-step tutorial chains in loaded scenes and checks which step is current, which
 * finished steps have a reward waiting, and what the chain's record holds. A step is finished by
 * picking up goods or by buying the coop; the chain then moves on by itself and saves its index
 * and rewards. A plain Reload() resumes from what play has saved, while one given a lambda writes
 * its own records for the new load to read. Parts are looked up at each use, so no test keeps a
 * reference across a reload.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/save/BuyPlaceModel.h"
#include "frame/save/TutorialModel.h"
#include "frame/save/TutorialPartModel.h"
#include "items/CarriedGoods.h"
#include "progression/GatherTutorialPart.h"
#include "progression/ProgressionFixture.h"
#include "progression/Tutorial.h"
#include "purchases/BuildPlace.h"

namespace {

class Sequencer : public ProgressionScene {
protected:
    void SetUp() override {
        Load("sequencer.json");
        Frames(1);
    }
    Tutorial& Seq() { return Get<Tutorial>("Sequencer"); }
};

// First (gather, reward 10) -> Build (the coop, reward 20) -> Third; the coop
// stands on offer from the start, so it may be bought before its step's turn.
class SequencerAhead : public ProgressionScene {
protected:
    void SetUp() override {
        Load("sequencer_ahead.json");
        Frames(1);
    }
    Tutorial& Seq() { return Get<Tutorial>("Sequencer"); }
    BaseTutorialPart& Step(const std::string& name) { return Get<BaseTutorialPart>(name); }
    // Leaves the wallet with exactly 100, as a negative payment adds money: from 40 it would be
    // Pay(-60). Three seconds on the coop's spot cover the wait and the payment, then the player
    // steps off. A failed ASSERT_EQ returns from this function only, which must be void for it.
    void BuyCoop() {
        auto& wallet = Get<PlayerGatherer>("Player");
        wallet.Pay(wallet.Money() - 100);
        scene->Find("Player")->transform().SetPosition(scene->Find("Coop")->transform().Position());
        Seconds(3.f);
        ASSERT_EQ(Get<BuildPlace>("Coop").Cost(), 0);
        scene->Find("Player")->transform().SetPosition({0.f, 0.f, -5.f});
        Frames(1);
    }
    // Names in list order, so a repeated or misplaced reward shows up and the result can be
    // compared across a reload.
    std::vector<std::string> Pending() {
        std::vector<std::string> names;
        for (const BaseTutorialPart* part : Seq().PartsRewards()) names.push_back(part->gameObject().Name());
        return names;
    }
};

}  // namespace

TEST_F(Sequencer, AFreshGameStartsTheFirstStepAndSavesIndexAndRewardsAfterEachStep) {
    EXPECT_EQ(Seq().CurPart(), &Get<BaseTutorialPart>("First"));
    EXPECT_TRUE(Get<BaseTutorialPart>("First").InProgress());
    Pick<CarriedWheat>();
    EXPECT_EQ(Seq().CurPart(), &Get<BaseTutorialPart>("Second"));
    EXPECT_TRUE(Get<BaseTutorialPart>("Second").InProgress());
    Pick<CarriedCorn>();
    const TutorialModel saved = Saved<TutorialModel>("Sequencer");
    // The index already names the step now running (Third is 2), while the rewards name the
    // finished ones, 0 and 1.
    EXPECT_EQ(saved.CurrentPartIndex(), 2);
    ASSERT_NE(saved.RewardsIndexes(), nullptr);
    EXPECT_EQ(*saved.RewardsIndexes(), (std::vector<std::int32_t>{0, 1}));
    EXPECT_FALSE(Seq().IsComplete());
}

TEST_F(Sequencer, TheLastStepEndsTheChainWithNoCurrentStep) {
    Pick<CarriedWheat>();
    Pick<CarriedCorn>();
    Pick<CarriedEgg>();
    EXPECT_TRUE(Seq().IsComplete());
    EXPECT_EQ(Seq().CurPart(), nullptr);
    const TutorialModel saved = Saved<TutorialModel>("Sequencer");
    // With no step to move to, the index stays at 2 instead of becoming 3; reward 2 is what the
    // last step adds to the record.
    EXPECT_EQ(saved.CurrentPartIndex(), 2);
    EXPECT_EQ(*saved.RewardsIndexes(), (std::vector<std::int32_t>{0, 1, 2}));
}

TEST_F(Sequencer, ARestartResumesTheSavedStepWithItsPendingRewards) {
    Pick<CarriedWheat>();
    Reload();
    Frames(1);
    EXPECT_EQ(Seq().CurPart(), &Get<BaseTutorialPart>("Second"));
    EXPECT_TRUE(Get<BaseTutorialPart>("Second").InProgress());
    EXPECT_FALSE(Get<BaseTutorialPart>("First").InProgress());
    ASSERT_EQ(Seq().PartsRewards().size(), 1u);
    EXPECT_EQ(Seq().PartsRewards()[0], &Get<BaseTutorialPart>("First"));
    EXPECT_TRUE(Seq().IsGatherLastReward());  // the first step's reward waits
    Pick<CarriedWheat>();  // the finished step does not run again
    EXPECT_EQ(Seq().CurPart(), &Get<BaseTutorialPart>("Second"));
    Pick<CarriedCorn>();
    EXPECT_EQ(Seq().CurPart(), &Get<BaseTutorialPart>("Third"));
}

TEST_F(SequencerAhead, AStepDoneBeforeItsTurnHandsOverAsItStartsAndEveryRewardIsListedOnce) {
    BuyCoop();
    EXPECT_TRUE(Step("Build").IsComplite());
    EXPECT_EQ(Seq().CurPart(), &Step("First"));  // the chain waits for its turn
    EXPECT_TRUE(Seq().PartsRewards().empty());
    // One pick moves the chain two steps: First ends, Build starts already complete and hands over
    // at once, so the index goes 0, 1, 2 and rewards 0 and 1 are each added once.
    Pick<CarriedWheat>();
    EXPECT_EQ(Seq().CurPart(), &Step("Third"));
    EXPECT_TRUE(Step("Third").InProgress());
    EXPECT_EQ(Pending(), (std::vector<std::string>{"First", "Build"}));
    const TutorialModel saved = Saved<TutorialModel>("Sequencer");
    EXPECT_EQ(saved.CurrentPartIndex(), 2);
    ASSERT_NE(saved.RewardsIndexes(), nullptr);
    EXPECT_EQ(*saved.RewardsIndexes(), (std::vector<std::int32_t>{0, 1}));
    Reload();
    Frames(1);
    EXPECT_EQ(Seq().CurPart(), &Step("Third"));
    EXPECT_EQ(Pending(), (std::vector<std::string>{"First", "Build"}));
}

TEST_F(SequencerAhead, ARestartOnACompleteStepWhoseHandOverWasNotSavedHandsOverThen) {
    struct Case {
        const char* name;
        bool coopPaid;
        int index;
        std::vector<std::int32_t> rewards;
        const char* current;
        std::vector<std::int32_t> rewardsAfter;
    };
    const Case cases[] = {
        // Stopped while the coop, bought before the step's turn, was still rising.
        {"paid, rising", true, 1, {0}, "Third", {0, 1}},
        {"unpaid", false, 1, {0}, "Build", {0}},
        // The chain was over: its last step stays done.
        {"chain over", true, 2, {0, 1, 2}, "Third", {0, 1, 2}},
        // A step past the chain (an edited or foreign record) is its last step: the chain is over.
        {"past the chain", true, 7, {0, 1, 2}, "Third", {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reload([&] {
            TutorialModel model;
            model.SetCurrentPartIndex(c.index);
            model.SetRewardsIndexes(c.rewards);
            ASSERT_TRUE(SaveSystem::Saver::Save(model, "Sequencer"));
            TutorialPartModel done;
            done.SetComplitePart(1.1f);
            ASSERT_TRUE(SaveSystem::Saver::Save(done, "FirstTutorialPartFarm"));
            TutorialPartModel build;
            // Build is done only if the chain has moved beyond it: index 1 leaves it running at 0,
            // index 2 or 7 gives it 1.1, above the 1 at which a step is complete.
            build.SetComplitePart(c.index > 1 ? 1.1f : 0.f);
            build.SetInProgress(c.index == 1);
            ASSERT_TRUE(SaveSystem::Saver::Save(build, "BuildTutorialPartFarm"));
            ASSERT_TRUE(SaveSystem::Saver::Save(c.index > 1 ? done : TutorialPartModel{}, "ThirdTutorialPartFarm"));
            BuyPlaceModel coop;
            coop.SetStartCost(50.f);
            coop.SetCost(c.coopPaid ? 0 : 50);
            ASSERT_TRUE(SaveSystem::Saver::Save(coop, "CoopFarm"));
        });
        Frames(1);
        EXPECT_EQ(Seq().CurPart(), &Step(c.current));
        // Rows saved at index 1 end on a running step, Third or Build. For 2 and 7 the chain is
        // over: Third is current again after the load, unlike right after finishing, when
        // CurPart() is null, but it does not run.
        EXPECT_EQ(Step(c.current).InProgress(), c.index < 2);
        EXPECT_EQ(*Seq().Model().RewardsIndexes(), c.rewardsAfter);
    }
}
