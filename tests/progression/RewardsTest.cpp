#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "frame/level/InvariantCheck.h"
#include "frame/level/Level.h"
#include "frame/save/PlayerGathererModel.h"
#include "frame/save/Saver.h"
#include "frame/save/TutorialPartModel.h"
#include "movement/DirectCamera.h"
#include "gatherers/PlayerGatherer.h"
#include "items/CarriedGoods.h"
#include "items/CarriedMoney.h"
#include "platform/core/Transform.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/BaseTutorialPart.h"
#include "progression/BonusRewardMenu.h"
#include "progression/ICarCustomer.h"
#include "progression/Quest.h"
#include "progression/ProgressionFixture.h"
#include "progression/RewardMenu.h"
#include "progression/RewardSpawner.h"
#include "progression/SwitchCarRewardMenu.h"
#include "support/TestAds.h"
#include "support/TraceText.h"

// Stands for the car customer: the panel only asks whether a body is one.
class TestCarCustomer final : public engine::Component, public ICarCustomer {};

namespace {

class Rewards : public ProgressionScene {
protected:
    std::string problems;

    void SetUp() override {
        // Every frame is checked: reward bills are money entering the level, each held by someone.
        InvariantCheck::Install(engine).OnBroken([this](const std::string& p) { problems += p; });
        registry.Register<TestCarCustomer>("TestCarCustomer");
        Load("rewards.json");
        Frames(1);
    }
    void TearDown() override { EXPECT_EQ(problems, ""); }

    RewardSpawner& Spawner() { return Get<RewardSpawner>("Spawner"); }
    PlayerGatherer& Wallet() { return Get<PlayerGatherer>("Player"); }
    std::size_t Bills() { return Spawner().MoneyList().size(); }
    bool Armed(const CarriedMoney* bill) { return bill->Collider() && bill->Collider()->Enabled(); }
    void MovePlayer(engine::Vector3 to) { scene->Find("Player")->transform().SetPosition(to); }
};

}  // namespace

// Bills come _countPerFrame a frame, the rest in the frame of the last batch;
// bursts below one bill make none and still finish.
TEST_F(Rewards, BurstsComeInBatchesPerFrame) {
    struct Case {
        std::int32_t count;
        float modifier;
        std::vector<std::size_t> afterFrames;  // bills out after SpawnReward, then after each frame
    };
    const Case cases[] = {
        {25, 1.f, {0, 10, 25, 25}},
        {20, 1.f, {0, 10, 20, 20}},
        {7, 1.f, {7, 7}},
        {10, 1.5f, {0, 15, 15}},  // 15: the product, truncated
        {3, 0.3f, {0, 0}},        // 0.9 bills: none
        {0, 1.f, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " x " << c.modifier);
        int finished = 0;
        const auto token = Spawner().FinishRewardEvent.Subscribe([&finished] { ++finished; });
        Spawner().SpawnReward(c.count, c.modifier);
        for (std::size_t i = 0; i < c.afterFrames.size(); ++i) {
            EXPECT_EQ(Bills(), c.afterFrames[i]) << "after " << i << " frames";
            Frames(1);
        }
        Seconds(1.2f);  // _spawnOffset + _finishSpawnTimeOffset
        EXPECT_EQ(finished, 1);
        Spawner().FinishRewardEvent.Unsubscribe(token);
    }
}

TEST_F(Rewards, ABoostMultipliesTheNextBurstOnly) {
    Spawner().Boost(2.f);
    Spawner().SpawnReward(40, 1.f);
    EXPECT_EQ(Spawner().SpawnCount(), 80);
    Frames(10);
    EXPECT_EQ(Bills(), 80u);
    Spawner().SpawnReward(40, 1.f);
    EXPECT_EQ(Spawner().SpawnCount(), 40);
    Frames(10);
    EXPECT_EQ(Bills(), 40u);
}

// A burst worth an amount of money scatters it in whole bills of 10 and pays
// the part below one bill into the wallet at once; once the bills are banked
// the wallet holds exactly the amount, boosted or not.
TEST_F(Rewards, ABurstWorthMoneyIsLaidOutInWholeBillsAndTheRestPaidAtOnce) {
    struct Case {
        std::int32_t money;
        float modifier, boost;
        std::int32_t bills, atOnce;
    };
    const Case cases[] = {
        {30, 1.f, 1.f, 3, 0}, {45, 1.f, 1.f, 4, 5}, {7, 1.f, 1.f, 0, 7},
        {25, 2.f, 1.f, 5, 0}, {15, 1.f, 2.f, 3, 0}, {10, 1.5f, 1.f, 1, 5}, {0, 1.f, 1.f, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.money << " x " << c.modifier << " boosted " << c.boost);
        const std::int32_t before = Wallet().Money();
        if (c.boost != 1.f) Spawner().Boost(c.boost);
        Spawner().SpawnRewardMoney(c.money, c.modifier);
        EXPECT_EQ(Spawner().SpawnCount(), c.bills);
        EXPECT_EQ(Wallet().Money(), before + c.atOnce);
        Seconds(1.5f);
        EXPECT_EQ(Bills(), static_cast<std::size_t>(c.bills));
        Spawner().SpawnReward(0, 1.f);  // banks the burst's bills
        EXPECT_EQ(Wallet().Money(), before + static_cast<std::int32_t>(c.money * c.modifier * c.boost));
    }
}

// The bills become collectable _spawnOffset after the last one, not before,
// and walking over them banks each once: the wallet gets the burst's value.
TEST_F(Rewards, BillsAreCollectableAfterTheOffsetAndBankedByWalkingOverThem) {
    const std::int32_t before = Wallet().Money();
    Spawner().SpawnReward(5, 1.f);
    Seconds(0.4f);
    ASSERT_EQ(Bills(), 5u);
    for (const CarriedMoney* bill : Spawner().MoneyList()) EXPECT_FALSE(Armed(bill));
    Seconds(0.2f);
    for (const CarriedMoney* bill : Spawner().MoneyList()) EXPECT_TRUE(Armed(bill));
    for (int walks = 0; walks < 5 && Bills() > 0; ++walks) {
        const CarriedMoney* bill = Spawner().MoneyList().front();
        const std::size_t left = Bills();
        MovePlayer(bill->transform().Position() - engine::Vector3{0.f, 0.5f, 0.f});
        Frames(2);
        EXPECT_LT(Bills(), left) << "the bill walked over has left the burst";
    }
    EXPECT_EQ(Bills(), 0u);
    EXPECT_EQ(Wallet().Money(), before + 50);
    Seconds(2.f);  // the flights home end; nothing banks twice
    EXPECT_EQ(Wallet().Money(), before + 50);
}

// A new burst banks what is left of the previous one at once, collectable or
// still jumping: 12 bills of 10 reach the wallet and the new burst stands alone.
TEST_F(Rewards, ANewBurstBanksThePreviousOneWhateverItsState) {
    for (const float wait : {0.1f, 0.7f}) {  // still jumping; collectable
        SCOPED_TRACE(wait);
        const std::int32_t before = Wallet().Money();
        Spawner().SpawnReward(12, 1.f);
        Seconds(wait);
        ASSERT_EQ(Bills(), 12u);
        Spawner().SpawnReward(3, 1.f);
        EXPECT_EQ(Wallet().Money(), before + 120);
        EXPECT_EQ(Bills(), 3u);
        Seconds(3.f);
        Spawner().SpawnReward(0, 1.f);  // banks the 3
        EXPECT_EQ(Wallet().Money(), before + 150);
    }
}

// Leaving the level with bills on the ground loses none of them: they are in
// the wallet's record when the level is opened again.
TEST_F(Rewards, LeavingTheLevelBanksTheBillsLeftOnTheGround) {
    const std::int32_t before = Wallet().Money();
    Spawner().SpawnReward(6, 1.f);
    Seconds(0.1f);
    Reload();
    Frames(1);
    EXPECT_EQ(Wallet().Money(), before + 60);
    EXPECT_EQ(Saved<PlayerGathererModel>("Player").Money(), before + 60);
}

// A burst is the player's from its start: the wallet's record counts its whole
// worth before a bill is out and while they lie on the ground (a kill then
// keeps them), and walking over them leaves the record as it is. A burst cut
// short pays the bills it had still to make, and a spawner switched off pays
// a burst at once.
TEST_F(Rewards, ABurstIsInTheWalletsRecordFromItsStartAndPaidWholeWhenCut) {
    const std::int32_t before = Wallet().Money();
    ASSERT_EQ(Saved<PlayerGathererModel>("Player").Money(), before);
    Spawner().SpawnReward(25, 1.f);
    EXPECT_EQ(Bills(), 0u);
    EXPECT_EQ(Wallet().Money(), before);
    EXPECT_EQ(Saved<PlayerGathererModel>("Player").Money(), before + 250);
    Frames(1);
    ASSERT_EQ(Bills(), 10u);
    EXPECT_EQ(Saved<PlayerGathererModel>("Player").Money(), before + 250);

    Spawner().SetEnabled(false);
    EXPECT_EQ(Bills(), 0u);
    EXPECT_EQ(Wallet().Money(), before + 250);
    EXPECT_EQ(Saved<PlayerGathererModel>("Player").Money(), before + 250);
    Spawner().SpawnReward(3, 1.f);
    EXPECT_EQ(Wallet().Money(), before + 280);
    EXPECT_EQ(Saved<PlayerGathererModel>("Player").Money(), before + 280);
    Seconds(2.f);
    EXPECT_EQ(Wallet().Money(), before + 280) << "nothing comes later";

    Spawner().SetEnabled(true);
    Spawner().SpawnReward(2, 1.f);
    Seconds(0.6f);
    ASSERT_EQ(Bills(), 2u);
    MovePlayer(Spawner().MoneyList().front()->transform().Position() - engine::Vector3{0.f, 0.5f, 0.f});
    Frames(2);
    ASSERT_EQ(Bills(), 1u);
    EXPECT_EQ(Wallet().Money(), before + 290);
    EXPECT_EQ(Saved<PlayerGathererModel>("Player").Money(), before + 300) << "one banked, one on the ground";
}

TEST_F(Rewards, EachBurstIsTracedWithItsCountAndModifier) {
    std::ostringstream out;
    engine.Trace().SetSink(&out);
    Spawner().Boost(2.f);
    Spawner().SpawnReward(4, 1.5f);
    Spawner().SpawnReward(4, 1.f);
    engine.Trace().SetSink(nullptr);
    const std::string text = out.str();
    EXPECT_NE(text.find(testsupport::EventText(engine::trace::Reward, R"(,"source":"Spawner","amount":12,"modifier":3)")),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(testsupport::EventText(engine::trace::Reward, R"(,"source":"Spawner","amount":4,"modifier":1)")),
              std::string::npos)
        << text;
}

// ---- pop-ups

TEST_F(Rewards, TheQuestRewardPopupShowsItsTextsAndItsOneControlTakesTheReward) {
    RewardMenu& menu = Get<RewardMenu>("Popups");
    std::vector<float> taken;
    menu.GatherEvent.Subscribe([&taken](float m) { taken.push_back(m); });
    EXPECT_FALSE(engine::Button::PressByPath(engine, "Popups/Quest/Collect")) << "a closed pop-up takes no press";

    menu.OpenGatherRewardMenu("Build the bakery", "+120", "bread");
    EXPECT_TRUE(Active("Popups/Quest"));
    EXPECT_EQ(Get<engine::Text>("Popups/Quest/Text").text(), "Next quest: <color=#50D300>Build the bakery");
    EXPECT_EQ(Get<engine::Text>("Popups/Quest/Money").text(), "+120");
    EXPECT_EQ(Get<engine::Image>("Popups/Quest/Icon").Sprite(), "bread");
    EXPECT_TRUE(engine::Button::PressByPath(engine, "Popups/Quest/Collect"));
    EXPECT_FALSE(Active("Popups/Quest"));

    menu.OpenGatherRewardMenu("Hire a hand", "", "hand");
    EXPECT_EQ(Get<engine::Text>("Popups/Quest/Money").text(), "");
    menu.OpenGatherRewardMenu("", "+30", "money");
    EXPECT_EQ(Get<engine::Text>("Popups/Quest/Text").text(), "All quests done!") << "the last reward names no next quest";
    EXPECT_TRUE(engine::Button::PressByPath(engine, "Popups/Quest/Collect"));
    EXPECT_EQ(taken, (std::vector<float>{1.f, 1.f})) << "plain, each time";
}

// The collect control comes back after its delay in real time, paused game or not.
TEST_F(Rewards, TheCollectControlReturnsAfterItsDelayInRealTime) {
    RewardMenu& menu = Get<RewardMenu>("Popups");
    menu.OpenGatherRewardMenu("x", "+1", "");
    scene->Find("Popups/Quest/Collect")->SetActive(false);
    engine.SetTimeScale(0.f);
    Seconds(1.9f);
    EXPECT_FALSE(Active("Popups/Quest/Collect"));
    Seconds(0.2f);
    EXPECT_TRUE(Active("Popups/Quest/Collect"));
    engine.SetTimeScale(1.f);
}

// The doubled take is an advertisement's: without a service it never shows;
// with the test one it pays only once the advertisement has played out.
TEST_F(Rewards, TheBonusPopupOffersThePlainTakeAfterItsDelayAndTheDoubleOnlyForAnAdvertisement) {
    BonusRewardMenu& menu = Get<BonusRewardMenu>("Popups");
    std::vector<float> taken;
    menu.GatherEvent.Subscribe([&taken](float m) { taken.push_back(m); });
    menu.OpenGatherRewardMenu("a basket of eggs", "egg");
    EXPECT_EQ(Get<engine::Text>("Popups/Bonus/Text").text(), "Bonus: <color=#50D300>a basket of eggs");
    EXPECT_FALSE(Active("Popups/Bonus/Double")) << "no advertisement service, no doubling";
    EXPECT_FALSE(engine::Button::PressByPath(engine, "Popups/Bonus/Plain"));
    Seconds(3.1f);
    EXPECT_TRUE(engine::Button::PressByPath(engine, "Popups/Bonus/Plain"));
    EXPECT_FALSE(Active("Popups/Bonus"));
    EXPECT_EQ(taken, (std::vector<float>{1.f}));

    testsupport::TestAds ads;
    menu.OpenGatherRewardMenu("more eggs", "egg");
    ASSERT_TRUE(Active("Popups/Bonus/Double"));
    EXPECT_TRUE(engine::Button::PressByPath(engine, "Popups/Bonus/Double"));
    Seconds(TestAdService::kSeconds - 0.2f);
    EXPECT_EQ(taken.size(), 1u) << "nothing before the advertisement has played";
    Seconds(0.4f);
    EXPECT_EQ(taken, (std::vector<float>{1.f, 2.f}));
}

// An advertisement plays one at a time, its card counting down while it
// plays; cut short (its control hidden under it) it grants nothing.
TEST_F(Rewards, AnAdvertisementPlaysOneAtATimeAndCutShortGrantsNothing) {
    testsupport::TestAds ads;
    BonusRewardMenu& menu = Get<BonusRewardMenu>("Popups");
    std::vector<float> taken;
    menu.GatherEvent.Subscribe([&taken](float m) { taken.push_back(m); });
    menu.OpenGatherRewardMenu("eggs", "egg");
    ASSERT_TRUE(engine::Button::PressByPath(engine, "Popups/Bonus/Double"));
    EXPECT_TRUE(ads.Service().Playing());
    EXPECT_FALSE(Ads::Service().Play(menu, [&taken] { taken.push_back(-1.f); })) << "one at a time";
    Seconds(1.f);
    EXPECT_NEAR(ads.Service().SecondsLeft(), TestAdService::kSeconds - 1.f, 0.05f);
    scene->Find("Popups/Bonus")->SetActive(false);
    Frames(1);
    EXPECT_FALSE(ads.Service().Playing()) << "the card goes with the control it played for";
    Seconds(TestAdService::kSeconds);
    EXPECT_TRUE(taken.empty());
}

// The car panel shows only for a player coming after a car customer; the
// player leaving hides it and gives the blocked controls back.
TEST_F(Rewards, TheCarPanelShowsForThePlayerOnlyWhileACarWaits) {
    const engine::Vector3 stop{-30.f, 0.f, 0.f}, away{-60.f, 0.f, 0.f}, far{0.f, 0.f, 0.f};
    auto place = [this](const char* who, engine::Vector3 at) {
        scene->Find(who)->transform().SetPosition(at);
        Frames(1);
    };
    auto shown = [this] {
        return Active("HUD/CarPanel") && !Active("HUD/Joystick") && !Active("HUD/Upgrades");
    };
    auto hidden = [this] { return !Active("HUD/CarPanel") && Active("HUD/Joystick") && Active("HUD/Upgrades"); };

    place("Player", stop);
    EXPECT_TRUE(hidden()) << "no car yet";
    place("Player", far);
    place("Car", stop);
    EXPECT_TRUE(Get<SwitchCarRewardMenu>("CarStop").IsReady());
    EXPECT_TRUE(hidden()) << "the car alone shows nothing";
    place("Player", stop);
    EXPECT_TRUE(shown());
    place("Player", far);
    EXPECT_TRUE(hidden());
    place("Player", stop);
    EXPECT_TRUE(shown());
    Get<SwitchCarRewardMenu>("CarStop").TurnOff();  // the car drives off
    place("Car", away);
    EXPECT_FALSE(Get<SwitchCarRewardMenu>("CarStop").IsReady());
    EXPECT_TRUE(hidden());
    place("Player", far);
    place("Player", stop);
    EXPECT_TRUE(hidden()) << "the car has gone";
}

// ---- the quest's pop-up, burst and level map together

namespace {

class QuestRewards : public ProgressionScene {
protected:
    void SetUp() override { Load("quest_rewards.json"); }
};

}  // namespace

// The first step done, the quest offers its reward in the pop-up; taking it
// pays the step's reward money through the burst, and the level map counts the step.
TEST_F(QuestRewards, TheRewardPopupPaysTheQuestThroughTheBurstAndTheMapCountsIt) {
    BaseTutorialPart& first = Get<BaseTutorialPart>("S1");
    for (int frame = 0; frame < 15 * 60 && !first.InProgress(); ++frame) Frames(1);
    ASSERT_TRUE(first.InProgress());
    Pick<CarriedWheat>();
    for (int frame = 0; frame < 15 * 60 && !Active("Popup/Panel"); ++frame) Frames(1);
    ASSERT_TRUE(Active("Popup/Panel"));
    EXPECT_EQ(Get<engine::Text>("Popup/Panel/Money").text(), "+10");
    EXPECT_FALSE(Get<Level>("LevelMap").CurrentLevelModel() == nullptr);

    PlayerGatherer& wallet = Get<PlayerGatherer>("Player");
    const std::int32_t before = wallet.Money();
    EXPECT_TRUE(engine::Button::PressByPath(engine, "Popup/Panel/Collect"));
    EXPECT_FALSE(Active("Popup/Panel"));
    // The pop-up promised 10 money: one bill of 10.
    EXPECT_EQ(Get<RewardSpawner>("Rewards").SpawnCount(), 1);
    ASSERT_EQ(Get<RewardSpawner>("Rewards").MoneyList().size(), 1u) << "fewer than a frame's batch: out at once";
    Get<RewardSpawner>("Rewards").SpawnReward(0, 1.f);  // the bills banked
    EXPECT_EQ(wallet.Money(), before + 10);
    EXPECT_TRUE(Get<Quest>("Quest").PartsRewards().empty());
    Get<Level>("LevelMap").CalculateProgress();
    EXPECT_FLOAT_EQ(Get<Level>("LevelMap").CurrentLevelModel()->Progress(), Get<Quest>("Quest").Progress() * 0.5f);
    EXPECT_GT(Get<Quest>("Quest").Progress(), 0.f);
}

// The chain's last step done, its reward is the last card: it names no next
// quest, and once it is taken the quest panel stays away, however often the
// menu it belongs to opens again.
TEST_F(QuestRewards, AfterTheLastRewardTheQuestPanelStaysHidden) {
    Reload([] {
        for (int n = 1; n <= 7; ++n) {
            TutorialPartModel model;
            model.SetComplitePart(1.1f);
            model.SetRewardGathered(true);
            ASSERT_TRUE(SaveSystem::Saver::Save(model, "S" + std::to_string(n) + "TutorialPartFarm"));
        }
    });
    Quest& quest = Get<Quest>("Quest");
    BaseTutorialPart& last = Get<BaseTutorialPart>("S8");
    for (int frame = 0; frame < 15 * 60 && !last.InProgress(); ++frame) Frames(1);
    ASSERT_TRUE(last.InProgress());
    Pick<CarriedEgg>();
    ASSERT_EQ(quest.CurPart(), nullptr) << "the chain is over";
    // The camera flies back from the step, and the menu opens again.
    for (int frame = 0; frame < 30 * 60 && !Active("UI/Money"); ++frame) Frames(1);
    ASSERT_TRUE(Active("UI/Money"));
    EXPECT_TRUE(Active("UI/Panel")) << "the panel offers the last reward";

    quest.OpenRewardMenu();
    ASSERT_TRUE(Active("Popup/Panel"));
    EXPECT_EQ(Get<engine::Text>("Popup/Panel/Text").text(), "All quests done!");
    EXPECT_EQ(Get<engine::Text>("Popup/Panel/Money").text(), "+40");
    EXPECT_TRUE(engine::Button::PressByPath(engine, "Popup/Panel/Collect"));
    Frames(1);
    EXPECT_FALSE(Active("UI/Panel"));
    Get<DirectCamera>("Main Camera").FinishEvent.Invoke();
    EXPECT_FALSE(Active("UI/Panel")) << "nor does a cut-scene's end bring it back";
    EXPECT_TRUE(Active("UI/Money"));
}
