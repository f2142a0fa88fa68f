#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "analytics/AnalyticsOutput.h"
#include "customers/ConsumerGenerator.h"
#include "frame/save/TutorialModel.h"
#include "frame/save/TutorialPartModel.h"
#include "items/CarriedGoods.h"
#include "movement/PlayerMover.h"
#include "platform/persistence/PreferenceStore.h"
#include "platform/trace/TraceLog.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/Progressbar.h"
#include "progression/BaseTutorialPart.h"
#include "progression/IRewardMenu.h"
#include "progression/IRewardSpawner.h"
#include "progression/ProgressionFixture.h"
#include "progression/Quest.h"
#include "progression/QuestPanel.h"

using namespace engine;

namespace {

// The level's reward pop-up and burst, as the quest sees them: what it asked for.
class RewardRecorder final : public Component, public IRewardSpawner, public IRewardMenu {
public:
    std::vector<int> bursts;  // money asked for
    std::vector<int> bills;   // bills asked for (the quest asks for money only)
    std::vector<std::string> menus;
    void SpawnReward(std::int32_t count, float modifier) override {
        bills.push_back(static_cast<int>(static_cast<float>(count) * modifier));
    }
    void SpawnRewardMoney(std::int32_t money, float modifier) override {
        bursts.push_back(static_cast<int>(static_cast<float>(money) * modifier));
    }
    void OpenGatherRewardMenu(const std::string& text, const std::string& reward, const std::string& sprite) override {
        menus.push_back(text + "|" + reward + "|" + sprite);
    }
};

// The first step's flight: 20 units at speed 10 plus twice the 0.5 s wait.
constexpr float kFirstFlight = 3.f;
// Any later flight is shorter than this (distances of 10, the look and the way back).
constexpr float kNextFlight = 6.f;

class Quests : public ProgressionScene {
protected:
    std::ostringstream trace;

    void SetUp() override {
        registry.Register<RewardRecorder>("RewardRecorder");
        AnalyticsOutput::Attach(&engine);
        LoadQuest();
    }
    // The stream goes before the engine, whose objects still save (and trace) as they go.
    void TearDown() override {
        engine.Trace().SetSink(nullptr);
        AnalyticsOutput::Attach(nullptr);
    }
    void LoadQuest() {
        Load("quest.json");
        trace.str("");
        engine.Trace().SetSink(&trace);
        Frames(1);
    }
    void Restart(const std::function<void()>& between = [] {}) {
        engine.Trace().SetSink(nullptr);
        Reload(between);
        trace.str("");
        engine.Trace().SetSink(&trace);
        Frames(1);
    }
    Quest& Q() { return Get<Quest>("Quest"); }
    BaseTutorialPart& Step(int n) { return Get<BaseTutorialPart>("S" + std::to_string(n)); }
    RewardRecorder& Rewards() { return Get<RewardRecorder>("Rewards"); }
    QuestPanel& Panel() { return Get<QuestPanel>("UI/Panel"); }
    std::string BarText() { return Get<Text>("UI/Bar/Text").text(); }
    // Does what step n asks (each step gathers one item of its kind).
    void Finish(int n) {
        static const char* kinds[] = {"Wheat", "Corn", "Egg", "Flour", "Bread", "Wheat", "Corn", "Egg"};
        const std::string kind = kinds[n - 1];
        if (kind == "Wheat") Pick<CarriedWheat>();
        if (kind == "Corn") Pick<CarriedCorn>();
        if (kind == "Egg") Pick<CarriedEgg>();
        if (kind == "Flour") Pick<CarriedFlour>();
        if (kind == "Bread") Pick<CarriedBread>();
    }
    // Presented, started once the camera has flown there (a restart's first
    // flight starts from the player, far from the later steps), done.
    void Play(int n) {
        for (int frame = 0; frame < 15 * 60 && !Step(n).InProgress(); ++frame) Frames(1);
        ASSERT_TRUE(Step(n).InProgress()) << n;
        Finish(n);
        ASSERT_TRUE(Step(n).IsComplite()) << n;
    }
    int Count(const std::string& event) const {
        const std::string key = "\"event\":\"" + event + "\"";
        int found = 0;
        std::istringstream in(trace.str());
        for (std::string line; std::getline(in, line);) found += line.find(key) != std::string::npos;
        return found;
    }
    static void SaveStep(int n, float progress, bool inProgress, bool rewardGathered) {
        TutorialPartModel model;
        model.SetComplitePart(progress);
        model.SetInProgress(inProgress);
        model.SetRewardGathered(rewardGathered);
        ASSERT_TRUE(SaveSystem::Saver::Save(model, "S" + std::to_string(n) + "TutorialPartFarm"));
    }
};

}  // namespace

TEST_F(Quests, AFreshGameFliesToTheFirstStepAndStartsItWhenTheFlightArrives) {
    EXPECT_EQ(Q().CurPart(), &Step(1));
    EXPECT_FALSE(Step(1).InProgress());
    EXPECT_FALSE(Active("UI"));
    EXPECT_EQ(BarText(), "0/8");
    EXPECT_FLOAT_EQ(Get<Progressbar>("UI/Bar").Value(), 0.f);
    Seconds(kFirstFlight - 0.1f);
    EXPECT_FALSE(Step(1).InProgress());
    Seconds(0.2f);
    EXPECT_TRUE(Step(1).InProgress());
    EXPECT_EQ(Count("quest_start"), 1);
    EXPECT_NE(trace.str().find(R"("event":"quest_start","step":"S1","index":0)"), std::string::npos) << trace.str();
    Seconds(4.f);  // the camera comes home and gives the menu back
    EXPECT_TRUE(Active("UI"));
    EXPECT_TRUE(Active("UI/Money"));
}

TEST_F(Quests, FinishedStepsHandOverPileUpRewardsAndPayThemAsOneBurst) {
    Play(1);
    EXPECT_EQ(Count("quest_finish"), 1);
    EXPECT_EQ(Q().CurPart(), &Step(2));
    EXPECT_EQ(Panel().CompletedQuestsCout(), "1");
    EXPECT_EQ(BarText(), "1/8");
    Play(2);
    EXPECT_EQ(Panel().CompletedQuestsCout(), "2");
    ASSERT_EQ(Q().PartsRewards().size(), 2u);
    // Step 3 starts, and the pop-up offers what waits once the camera has
    // finished showing it, not over the flight.
    for (int frame = 0; frame < 20 * 60 && Rewards().menus.empty(); ++frame) Frames(1);
    ASSERT_FALSE(Rewards().menus.empty());
    EXPECT_TRUE(Active("UI/Money")) << "the camera came home first";
    EXPECT_EQ(Rewards().menus.back(), "Step number 3|+30|Icon2");
    Q().GatherReward(1.f);
    EXPECT_EQ(Rewards().bursts, (std::vector<int>{30}));
    EXPECT_TRUE(Rewards().bills.empty()) << "the rewards are money, not a count of bills";
    EXPECT_TRUE(Q().PartsRewards().empty());
    EXPECT_EQ(Preferences().GetInt("S1", 0), 1);
    EXPECT_EQ(Preferences().GetInt("S2", 0), 1);
    EXPECT_TRUE(Saved<TutorialPartModel>("S2TutorialPartFarm").RewardGathered());
    Q().GatherReward(1.f);  // nothing left: no money
    EXPECT_EQ(Rewards().bursts, (std::vector<int>{30, 0}));
}

TEST_F(Quests, TheRewardModifierRoundsToTheEvenNeighbour) {
    struct Case {
        float modifier;
        int bills;
    };
    Play(1);  // 10 waits
    for (const Case c : {Case{2.f, 20}, Case{1.25f, 12}, Case{1.35f, 14}, Case{0.f, 0}}) {
        SCOPED_TRACE(c.modifier);
        Rewards().bursts.clear();
        Restart([] {
            SaveStep(1, 1.1f, false, false);
            Preferences().SetInt("S1", 0);
        });
        Q().GatherReward(c.modifier);
        EXPECT_EQ(Rewards().bursts, (std::vector<int>{c.bills}));
    }
}

TEST_F(Quests, ARestartReappliesFinishedStepsSilentlyAndOffersTheRewardLeftWaiting) {
    Play(1);
    Q().GatherReward(1.f);
    Play(2);  // its reward is left
    Restart();
    EXPECT_EQ(Q().CurPart(), &Step(3));
    EXPECT_EQ(Count("quest_start"), 0);  // still in its flight
    EXPECT_TRUE(Active("Done1"));
    EXPECT_TRUE(Active("Done2"));
    ASSERT_EQ(Q().PartsRewards().size(), 1u);
    EXPECT_EQ(Q().PartsRewards()[0], &Step(2));
    EXPECT_EQ(Panel().CompletedQuestsCout(), "1");
    // The menu is away during the flight; the panel's own buttons say what waits.
    EXPECT_TRUE(scene->Find("UI/Panel/Take")->ActiveSelf());
    EXPECT_FALSE(scene->Find("UI/Panel/Go")->ActiveSelf());
    EXPECT_EQ(BarText(), "2/8");
    Seconds(kNextFlight);
    EXPECT_TRUE(Step(3).InProgress());
    EXPECT_EQ(Count("quest_start"), 1);
    EXPECT_FALSE(scene->Find("UI/Map")->ActiveSelf());
    Q().GatherReward(1.f);
    EXPECT_EQ(Rewards().bursts, (std::vector<int>{20}));  // the first reward was paid in the earlier run
    EXPECT_TRUE(scene->Find("UI/Map")->ActiveSelf());
    EXPECT_TRUE(scene->Find("UI/Panel/Go")->ActiveSelf());
    EXPECT_FALSE(scene->Find("UI/Panel/Take")->ActiveSelf());
}

TEST_F(Quests, AStepLeftRunningHoldsTheChainUnlessItIsSkippable) {
    // Step 3 is skippable in the scene, step 4 is not.
    struct Case {
        bool thirdRunning;
        bool fourthRunning;
        int current;
    };
    for (const Case c : {Case{false, false, 3}, Case{true, false, 4}, Case{true, true, 4}}) {
        SCOPED_TRACE(testing::Message() << c.thirdRunning << c.fourthRunning);
        Restart([&] {
            SaveStep(1, 1.1f, false, true);
            SaveStep(2, 1.1f, false, true);
            SaveStep(3, 0.f, c.thirdRunning, false);
            SaveStep(4, 0.f, c.fourthRunning, false);
            SaveStep(5, 0.f, false, false);
        });
        EXPECT_EQ(Q().CurPart(), &Step(c.current));
        Seconds(kNextFlight);
        EXPECT_TRUE(Step(c.current).InProgress());
        EXPECT_FALSE(Step(5).InProgress());
    }
}

TEST_F(Quests, TheLastStepEndsTheChainOnceAndTheNextLoadLetsCustomersComeFreely) {
    Restart([] {
        for (int n = 1; n <= 7; ++n) SaveStep(n, 1.1f, false, true);
    });
    EXPECT_EQ(Q().CurPart(), &Step(8));
    EXPECT_FALSE(Get<ConsumerGenerator>("Customers").IsSpawning());
    const std::string win = R"("event":"analytics","service":"A","name":"level_finish")";
    EXPECT_EQ(trace.str().find(win), std::string::npos);
    Play(8);
    EXPECT_EQ(Q().CurPart(), nullptr);
    EXPECT_TRUE(Q().IsComplete());
    // The level is reported won, once.
    const auto won = trace.str().find(win);
    ASSERT_NE(won, std::string::npos) << trace.str();
    EXPECT_NE(trace.str().find(R"("result":"win")", won), std::string::npos) << trace.str().substr(won);
    EXPECT_EQ(trace.str().find(win, won + 1), std::string::npos);
    EXPECT_TRUE(Saved<TutorialModel>("Quest").IsComplete());
    EXPECT_EQ(Count("quest_finish"), 1);
    EXPECT_EQ(BarText(), "8/8");
    Seconds(kNextFlight);
    EXPECT_EQ(Count("quest_start"), 1);  // nothing runs again
    Restart();
    EXPECT_EQ(trace.str().find(win), std::string::npos) << "the chain done at load is no second win";
    EXPECT_FALSE(Active("UI/Panel"));
    EXPECT_EQ(Q().CurPart(), nullptr);
    EXPECT_TRUE(Get<ConsumerGenerator>("Customers").IsSpawning());
    EXPECT_FLOAT_EQ(Q().Progress(), 1.f);
    EXPECT_TRUE(Active("UI"));
}

// Analytics names every stage by its level and number, the last one too.
TEST_F(Quests, EveryStepOfTheChainIsNumberedAndNamedAfterItsLevel) {
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(Step(n).NumberInQuests(), n - 1);
        EXPECT_EQ(Step(n).StageName().rfind("farm", 0), 0u) << Step(n).StageName();
    }
}

TEST_F(Quests, ProgressLeavesTheListedStepsOutOfTheCount) {
    struct Case {
        int complete;
        float progress;
    };
    for (const Case c : {Case{0, 0.f}, Case{3, 0.5f}, Case{6, 1.f}, Case{7, 1.f}}) {
        SCOPED_TRACE(c.complete);
        Restart([&] {
            for (int n = 1; n <= 8; ++n) SaveStep(n, n <= c.complete ? 1.1f : 0.f, false, true);
        });
        EXPECT_FLOAT_EQ(Q().Progress(), c.progress);
        EXPECT_FLOAT_EQ(Get<Progressbar>("UI/Bar").Value(), c.progress);
        EXPECT_EQ(BarText(), std::to_string(c.complete) + "/8");
    }
}

TEST_F(Quests, TheCustomerCapAndPaceFollowTheFinishedStepsAliveAndAfterARestart) {
    auto& customers = Get<ConsumerGenerator>("Customers");
    EXPECT_EQ(customers.MaxCount(), 1);
    Play(1);
    EXPECT_EQ(customers.MaxCount(), 2);
    EXPECT_FLOAT_EQ(customers.SpawnCooldown(), 3.f);
    Play(2);
    EXPECT_EQ(customers.MaxCount(), 4);
    EXPECT_FLOAT_EQ(customers.SpawnCooldown(), 3.5f);
    Play(3);  // not listed: no change
    EXPECT_EQ(customers.MaxCount(), 4);
    Restart();
    EXPECT_EQ(Get<ConsumerGenerator>("Customers").MaxCount(), 4);
    EXPECT_FLOAT_EQ(Get<ConsumerGenerator>("Customers").SpawnCooldown(), 3.5f);
}

TEST_F(Quests, RewardsThatSumToNothingOpenNoMenu) {
    Restart([] {
        SaveStep(1, 1.1f, false, true);
        SaveStep(2, 1.1f, false, true);
        SaveStep(3, 1.1f, false, true);
        SaveStep(4, 1.1f, false, false);  // no reward of its own, listed all the same
    });
    ASSERT_EQ(Q().PartsRewards().size(), 0u);
    Play(5);
    ASSERT_EQ(Q().PartsRewards().size(), 1u);  // listed, but worth nothing
    Seconds(kNextFlight);
    EXPECT_TRUE(Rewards().menus.empty());
}

TEST_F(Quests, ThePanelKeepsTheFirstWordAndColoursTheRest) {
    struct Case {
        const char* text;
        const char* shown;
    };
    for (const Case c : {Case{"Build the bakery", "Build <color=#3366FF>the bakery </color>"},
                         Case{"Harvest", "Harvest <color=#3366FF></color>"},
                         Case{"Sell  two   loaves", "Sell <color=#3366FF>two loaves </color>"}}) {
        Panel().SetText(c.text);
        EXPECT_EQ(Panel().Text(), c.shown);
    }
}

TEST_F(Quests, ALevelWithoutARewardSpawnerBanksTheRewardAtOnce) {
    engine.Trace().SetSink(nullptr);
    engine.UnloadScene(*scene);
    Frames(1);
    Load("quest_no_spawner.json");
    Frames(1);
    Play(1);
    auto& wallet = Get<PlayerGatherer>("Player");
    const int before = wallet.Money();
    Q().GatherReward(2.f);
    EXPECT_EQ(wallet.Money(), before + 20);
    Q().GatherReward(2.f);  // paid once
    EXPECT_EQ(wallet.Money(), before + 20);
}

TEST_F(Quests, ThePanelsControlsShowTheQuestAndOfferTheRewardWaiting) {
    Play(1);
    for (int frame = 0; frame < 20 * 60 && !Active("UI/Money"); ++frame) Frames(1);
    ASSERT_TRUE(Active("UI/Money")) << "the camera came home after showing step 2";
    Rewards().menus.clear();
    ASSERT_TRUE(Active("UI/Panel")) << "panel";
    ASSERT_TRUE(Active("UI/Panel/Go")) << "go";
    ASSERT_TRUE(Button::PressByPath(engine, "UI/Panel/Go"));
    EXPECT_FALSE(Active("UI/Money"));  // the menu steps aside while the camera shows step 2
    for (int frame = 0; frame < 20 * 60 && !Active("UI/Money"); ++frame) Frames(1);
    EXPECT_TRUE(Active("UI/Money"));  // there, a look, and back
    scene->Find("UI/Panel/Take")->SetActive(true);
    ASSERT_TRUE(Button::PressByPath(engine, "UI/Panel/Take"));
    ASSERT_EQ(Rewards().menus.size(), 1u);
    EXPECT_EQ(Rewards().menus[0], "Step number 2|+10|Icon1");
}

namespace {

// A chain whose build steps can be paid before their turn comes, as a player
// may buy any building standing on offer: S1 gather wheat (10), S2 build the
// barn (20), S3 build the coop (30), S4 gather corn (40).
class QuestsAhead : public Quests {
protected:
    void SetUp() override {
        registry.Register<RewardRecorder>("RewardRecorder");
        Load("quest_ahead.json");
        trace.str("");
        engine.Trace().SetSink(&trace);
        Frames(1);
    }
    void TearDown() override { engine.Trace().SetSink(nullptr); }
    // The player walks onto a place with its price and stays until it is paid and built.
    void Buy(const std::string& place) {
        auto& wallet = Get<PlayerGatherer>("Player");
        wallet.Pay(wallet.Money() - 50);
        scene->Find("Player")->transform().SetPosition(scene->Find(place)->transform().Position());
        Seconds(3.f);
        scene->Find("Player")->transform().SetPosition({0.f, 0.f, -5.f});
        Frames(2);
    }
    std::vector<std::string> Waiting() {
        std::vector<std::string> names;
        for (const BaseTutorialPart* part : Q().PartsRewards()) names.push_back(part->gameObject().Name());
        return names;
    }
};

}  // namespace

TEST_F(QuestsAhead, AStepDoneBeforeItsTurnKeepsItsRewardAcrossRestartsAndIsPaidOnce) {
    Buy("Coop");
    EXPECT_TRUE(Step(3).IsComplite());
    EXPECT_EQ(Q().CurPart(), &Step(1));  // the chain waits for the coop's turn
    EXPECT_TRUE(Waiting().empty());
    Restart();
    EXPECT_EQ(Q().CurPart(), &Step(1));
    EXPECT_TRUE(Waiting().empty());
    EXPECT_EQ(BarText(), "1/4");  // done, so counted, though its reward waits for its turn
    Pick<CarriedWheat>();
    EXPECT_EQ(Q().CurPart(), &Step(2));
    Restart();
    EXPECT_EQ(Q().CurPart(), &Step(2));
    EXPECT_EQ(Waiting(), (std::vector<std::string>{"S1"}));
    Q().GatherReward(1.f);
    EXPECT_EQ(Rewards().bursts, (std::vector<int>{10}));
    // The barn's step finishes and the coop's, reached, finishes as it starts:
    // the panel goes on to the step still to do.
    Buy("Barn");
    EXPECT_EQ(Q().CurPart(), &Step(4));
    EXPECT_TRUE(Step(4).InProgress());
    EXPECT_EQ(Waiting(), (std::vector<std::string>{"S2", "S3"}));
    EXPECT_EQ(Panel().Text(), "Step <color=#3366FF>S4 </color>");
    EXPECT_EQ(BarText(), "3/4");
    Restart();
    EXPECT_EQ(Q().CurPart(), &Step(4));
    EXPECT_EQ(Waiting(), (std::vector<std::string>{"S2", "S3"}));
    EXPECT_TRUE(Rewards().bursts.empty());  // nothing paid by itself
    Q().GatherReward(1.f);
    EXPECT_EQ(Rewards().bursts, (std::vector<int>{50}));
    Restart();
    EXPECT_EQ(Q().CurPart(), &Step(4));
    EXPECT_TRUE(Waiting().empty());
    Q().GatherReward(1.f);
    EXPECT_EQ(Rewards().bursts, (std::vector<int>{0}));
}
