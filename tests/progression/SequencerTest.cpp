#include <gtest/gtest.h>

#include <vector>

#include "frame/save/TutorialModel.h"
#include "items/CarriedGoods.h"
#include "progression/GatherTutorialPart.h"
#include "progression/ProgressionFixture.h"
#include "progression/Tutorial.h"

namespace {

class Sequencer : public ProgressionScene {
protected:
    void SetUp() override {
        Load("sequencer.json");
        Frames(1);
    }
    Tutorial& Seq() { return Get<Tutorial>("Sequencer"); }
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
