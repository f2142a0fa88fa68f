#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

#include "frame/GameComponents.h"
#include "frame/save/PreferenceKeys.h"
#include "frame/level/InvariantCheck.h"
#include "progression/ILevelQuest.h"
#include "presentation/IMainMenu.h"
#include "frame/level/Level.h"
#include "frame/save/LevelModel.h"
#include "frame/save/Saver.h"
#include "gatherers/PlayerGatherer.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/persistence/Clock.h"
#include "platform/persistence/PreferenceStore.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/LevelPlate.h"
#include "progression/RewardSpawner.h"
#include "support/FixtureScene.h"
#include "support/TestAds.h"
#include "upgrades/ShelfStorageUpgrader.h"

// The quest as the level map sees it: a progress and whether rewards wait.
class TestQuest final : public engine::Component, public ILevelQuest {
public:
    float Progress() const override { return progress; }
    bool HasPendingRewards() const override { return pending; }
    float progress = 0.f;
    bool pending = false;
};

class TestMenu final : public engine::Component, public IMainMenu {
public:
    void Open() override { ++opened; }
    void Close() override { ++closed; }
    int opened = 0;
    int closed = 0;
};

namespace {

using engine::DateTime;
using engine::DateTimeKind;

class LevelMap : public testsupport::FixtureScene {
protected:
    LevelMap() : FixtureScene("barnloop-levelmap") {}

    std::int32_t buildIndex = 1;
    std::string problems;
    std::ostringstream trace;

    // A quest half done, set on every load before the map's first frame.
    float questProgress = 0.f;
    bool questPending = false;

    void SetUp() override {
        engine::Clock::Set(*DateTime::FromParts(2026, 6, 1, 12, 0, 0, DateTimeKind::Local));
        InvariantCheck::Install(engine).OnBroken([this](const std::string& p) { problems += p; });
        RegisterGameComponents(registry);
        registry.Register<TestQuest>("TestQuest");
        registry.Register<TestMenu>("TestMenu");
        engine.Trace().SetSink(&trace);
    }
    void TearDown() override {
        engine.Trace().SetSink(nullptr);
        if (scene) engine.UnloadScene(*scene);
        engine::Clock::UseSystemTime();
        EXPECT_EQ(problems, "");
    }
    void Load(std::int32_t index = 1) {
        buildIndex = index;
        LoadFixture("frame", "levelmap.json", "Farm", index);
        if (!scene) return;
        Quest().progress = questProgress;
        Quest().pending = questPending;
        Frames(1);
    }
    // Leaves the level (the map saves every record with its exit time) and comes back `away` seconds later.
    template <class Between>
    void Return(double away, Between between) {
        engine.UnloadScene(*scene);
        scene = nullptr;
        SaveSystem::Saver::Flush();
        engine::Clock::Advance(engine::TimeSpan::FromSeconds(away));
        between();
        Load(buildIndex);
    }
    void Return(double away) {
        Return(away, [] {});
    }
    bool Press(const std::string& path) { return engine::Button::PressByPath(engine, path); }
    Level& Map() { return Get<Level>("LevelMap"); }
    TestQuest& Quest() { return Get<TestQuest>("Quest"); }
    PlayerGatherer& Wallet() { return Get<PlayerGatherer>("Player"); }
    static void Store(const LevelModel& model) {
        ASSERT_TRUE(SaveSystem::Saver::Save(model, "Level" + std::to_string(model.Level())));
    }
    // A record of level `level` as an earlier visit left it.
    static LevelModel Visited(std::int32_t level, float progress, std::int32_t timeToReward, DateTime exit) {
        LevelModel model;
        model.SetLevel(level);
        model.SetProgress(progress);
        model.SetTimeToReward(timeToReward);
        model.SetMaxTimeToReward(60);
        model.SetReward(1000);
        model.SetIsUnlcok(true);
        model.SetIsFirstTimeVisited(true);
        model.SetExitTime(exit);
        return model;
    }
    std::size_t Count(const engine::TraceEvent& event) const {
        const std::string needle = "\"event\":\"" + std::string(event.name) + "\"";
        std::size_t n = 0;
        for (std::size_t at = trace.str().find(needle); at != std::string::npos; at = trace.str().find(needle, at + 1)) ++n;
        return n;
    }
};

}  // namespace

// Half the quest and half the upgrade levels of what can be upgraded give 0.5;
// the station whose first speed price is 2147483647 counts for nothing.
TEST_F(LevelMap, ProgressIsHalfQuestAndHalfTheUpgradeLevelsBought) {
    Load();
    struct Case {
        float quest;
        std::int32_t speed, capacity;  // levels reached of the shelf station's 4 and 4
        float progress;
    };
    const Case cases[] = {
        {0.5f, 2, 2, 0.5f}, {0.f, 1, 1, 0.125f}, {1.f, 4, 4, 1.f}, {0.25f, 4, 0, 0.375f}, {2.f, 0, 0, 0.5f},
    };
    auto& shelf = Get<ShelfStorageUpgrader>("Shelf");
    auto& fixed = Get<ShelfStorageUpgrader>("Fixed");
    fixed.BuildingInfo().UpgradeSpeed(2);  // would change every figure if it counted
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.quest << " " << c.speed << "/" << c.capacity);
        Quest().progress = c.quest;
        shelf.BuildingInfo().UpgradeSpeed(c.speed);
        shelf.BuildingInfo().UpgradeCapacity(c.capacity);
        Map().CalculateProgress();
        EXPECT_FLOAT_EQ(Map().CurrentLevelModel()->Progress(), c.progress);
        SaveSystem::Saver::Flush();
        LevelModel saved;
        ASSERT_TRUE(SaveSystem::Saver::Load("Level1", saved));
        EXPECT_FLOAT_EQ(saved.Progress(), c.progress);
    }
}

// Reaching 1 stores "Level1" = 1 and reports the completion once, for good.
TEST_F(LevelMap, ACompletedLevelIsReportedOnce) {
    questProgress = 1.f;
    Load();
    auto& shelf = Get<ShelfStorageUpgrader>("Shelf");
    shelf.BuildingInfo().UpgradeSpeed(4);
    shelf.BuildingInfo().UpgradeCapacity(4);
    EXPECT_FALSE(engine::Preferences().HasKey("Level1"));
    Map().CalculateProgress();
    EXPECT_EQ(engine::Preferences().GetInt("Level1", 0), 1);
    Map().CalculateProgress();
    Return(60.0);
    Get<ShelfStorageUpgrader>("Shelf").BuildingInfo().UpgradeSpeed(4);
    Get<ShelfStorageUpgrader>("Shelf").BuildingInfo().UpgradeCapacity(4);
    Map().CalculateProgress();
    EXPECT_EQ(Count(engine::trace::LevelComplete), 1u);
    EXPECT_GT(Count(engine::trace::Progress), 3u);
}

// A plate at 0.5 of 1000 shows +500 and 50%; a ready income is paid plain or
// doubled, once; the countdown starts again and the time away counts for it.
TEST_F(LevelMap, OfflineIncomeIsPaidOnceWhenReadyAndGrowsBackWithTheClock) {
    questProgress = 1.f;
    Store(Visited(1, 0.f, 0, engine::Clock::Now()));
    Load();
    auto& shelf = Get<ShelfStorageUpgrader>("Shelf");
    shelf.BuildingInfo().UpgradeSpeed(0);
    shelf.BuildingInfo().UpgradeCapacity(0);
    Map().SetupProgress();  // quest 1 → 0.5, nothing bought → 0
    ASSERT_FLOAT_EQ(Map().CurrentLevelModel()->Progress(), 0.5f);
    ASSERT_TRUE(Press("HUD/MapButton"));
    EXPECT_TRUE(Active("Map"));
    EXPECT_EQ(Get<engine::Text>("Map/Plate1/Reward").text(), "<sprite=0>+500");
    EXPECT_EQ(Get<engine::Text>("Map/Plate1/Complete").text(), "50% completed");
    EXPECT_FLOAT_EQ(Get<engine::Image>("Map/Plate1/Slider").FillAmount(), 0.5f);

    const std::int32_t before = Wallet().Money();
    EXPECT_TRUE(Press("Map/Plate1/Collect"));
    EXPECT_EQ(Wallet().Money(), before + 500);
    EXPECT_FALSE(Press("Map/Plate1/Collect")) << "the controls go once the income is taken";
    Map().GatherOfflineMoneyWithAds(1);
    EXPECT_EQ(Wallet().Money(), before + 500) << "nothing is paid while the countdown runs";
    EXPECT_TRUE(Active("Map/Plate1/Timer"));
    EXPECT_EQ(Get<engine::Text>("Map/Plate1/Timer/Text").text(), "00:01:00");

    engine::Clock::Advance(engine::TimeSpan::FromSeconds(30));
    Frames(60 * 30);  // half the countdown, counted by the plate while shown
    ASSERT_TRUE(Press("Map/Close"));
    engine::Clock::Advance(engine::TimeSpan::FromSeconds(45));
    ASSERT_TRUE(Press("HUD/MapButton"));  // shown again: 45 s away finish it
    EXPECT_TRUE(Active("Map/Plate1/Collect"));
    EXPECT_FALSE(Active("Map/Plate1/Double")) << "no advertisement service: no doubled collect";
    ASSERT_TRUE(Press("Map/Close"));
    testsupport::TestAds ads;
    ASSERT_TRUE(Press("HUD/MapButton"));
    ASSERT_TRUE(Active("Map/Plate1/Double"));
    EXPECT_TRUE(Press("Map/Plate1/Double"));
    EXPECT_EQ(Wallet().Money(), before + 500) << "nothing before the advertisement has played";
    Frames(static_cast<int>(60 * TestAdService::kSeconds) + 5);
    EXPECT_EQ(Wallet().Money(), before + 1500);
    EXPECT_EQ(Count(engine::trace::OfflineIncome), 2u);
    EXPECT_NE(trace.str().find(R"("event":"offline_income","level":1,"amount":1000)"), std::string::npos);
}

// A level never visited is locked on the map: the lock look and no controls.
// The level being played always has its record, so its plate is open.
TEST_F(LevelMap, ALevelNeverVisitedShowsTheLockAndNoControls) {
    Load(1);
    ASSERT_TRUE(Press("HUD/MapButton"));
    EXPECT_TRUE(Active("Map/Plate1/Unlocked"));
    EXPECT_TRUE(Active("Map/Plate2/Locked"));
    EXPECT_FALSE(Active("Map/Plate2/Unlocked"));
    EXPECT_FALSE(Active("Map/Plate2/Collect"));
    EXPECT_FALSE(Active("Map/Plate2/Double"));
    EXPECT_EQ(Get<engine::Image>("Map/Plate2/Icon").Color(), (engine::Color{0.f, 0.f, 0.f, 1.f}));
    EXPECT_EQ(Get<engine::Image>("Map/Plate1/Icon").Color(), (engine::Color{1.f, 1.f, 1.f, 1.f}));
    const std::int32_t before = Wallet().Money();
    Map().GatherOfflineMoney(2);
    EXPECT_EQ(Wallet().Money(), before);
}

// Coming back opens the map after more than 5 s away, unless quest rewards
// wait or a level change brought the player. The level's way out, created
// before the map, clears the level change for the next start only after the
// map has seen it.
TEST_F(LevelMap, ComingBackOpensTheMapOnlyAfterAWhile) {
    struct Case {
        double away;
        bool pending, transition, opens;
    };
    const Case cases[] = {
        {3.0, false, false, false},
        {10.0, false, false, true},
        {10.0, true, false, false},
        {10.0, false, true, false},
    };
    Load();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.away << " s away, pending " << c.pending << ", transition " << c.transition);
        questPending = c.pending;
        Return(c.away, [&c] { engine::Preferences().SetInt(PreferenceKeys::IsTransition, c.transition ? 1 : 0); });
        EXPECT_EQ(Active("Map"), c.opens);
        EXPECT_EQ(Get<TestMenu>("Menu").closed > 0, c.opens);
        EXPECT_EQ(engine::Preferences().GetInt(PreferenceKeys::IsTransition, -1), 0);
    }
}

// A later level greets its first visit with a reward burst, taken once; leaving
// before taking it keeps it waiting.
TEST_F(LevelMap, AFirstVisitRewardWaitsUntilTakenAndIsTakenOnce) {
    Load(2);
    EXPECT_TRUE(Active("FirstVisit"));
    EXPECT_TRUE(Active("FirstVisit/Take"));
    EXPECT_FALSE(Active("FirstVisit/Double")) << "no advertisement service: no doubled take";
    EXPECT_GT(Get<TestMenu>("Menu").closed, 0);
    testsupport::TestAds ads;
    Return(1.0);
    ASSERT_TRUE(Active("FirstVisit")) << "not taken yet: still offered";
    EXPECT_TRUE(Press("FirstVisit/Double"));
    EXPECT_TRUE(Active("FirstVisit")) << "taken once the advertisement has played";
    Frames(static_cast<int>(60 * TestAdService::kSeconds) + 5);
    EXPECT_FALSE(Active("FirstVisit"));
    EXPECT_EQ(Get<RewardSpawner>("Spawner").SpawnCount(), 14);
    Map().GatherOpenFarmReward(1.f);
    EXPECT_EQ(Get<RewardSpawner>("Spawner").SpawnCount(), 14) << "a second take gives nothing";
    Frames(120);
    Return(1.0);
    EXPECT_FALSE(Active("FirstVisit"));
    EXPECT_EQ(Wallet().Money(), 140) << "the burst left on the ground went to the wallet";
}

// The first level has no first-visit reward, and no level pays offline
// income before the player has been away for its countdown.
TEST_F(LevelMap, AFirstVisitStartsTheCountdownAndTheFirstLevelHasNoVisitReward) {
    questProgress = 1.f;
    Load(1);
    EXPECT_FALSE(Active("FirstVisit"));
    SaveSystem::Saver::Flush();
    LevelModel saved;
    ASSERT_TRUE(SaveSystem::Saver::Load("Level1", saved));
    EXPECT_TRUE(saved.IsFirstTimeVisited());
    EXPECT_GE(saved.TimeToReward(), 59) << "one tick of the plate at most";
    const std::int32_t before = Wallet().Money();
    Map().GatherOfflineMoney(1);
    EXPECT_EQ(Wallet().Money(), before);
}

// The map lists every level of the game: a level beyond the plates of the
// scene gets a copy of the last one, locked until visited.
TEST_F(LevelMap, EveryLevelOfTheManifestHasARecordAndAPlate) {
    engine::SceneErrors errors;
    auto manifest = engine::SceneManifest::Load(BARNLOOP_SOURCE_DIR "/tests/frame/fixtures/levelmap-scenes.json", errors);
    ASSERT_TRUE(manifest) << errors.ToString();
    engine::SceneManager manager(engine, registry, *manifest);
    ASSERT_TRUE(manager.LoadSceneNow(1, errors)) << errors.ToString();
    scene = manager.ActiveScene();
    ASSERT_NE(scene, nullptr);
    Frames(1);
    EXPECT_EQ(Map().LevelCount(), 3);
    ASSERT_EQ(Map().LevelsModels().size(), 3u);
    EXPECT_EQ(Map().LevelsModels()[2]->Level(), 3);
    ASSERT_EQ(Map().Plates().size(), 3u);
    ASSERT_NE(scene->Find("Map/Plate3"), nullptr);
    EXPECT_EQ(scene->Find("Map/Plate3")->GetComponent<LevelPlate>(), Map().Plates()[2]);
    ASSERT_TRUE(Press("HUD/MapButton"));
    EXPECT_TRUE(Active("Map/Plate3/Locked"));
    engine.UnloadScene(*scene);
    scene = nullptr;
}

// A map without its quest never gets past half its progress, one without the
// menu draws over the HUD: a level lacking any reference of the map is refused.
TEST_F(LevelMap, ALevelWhoseMapLacksAReferenceIsRefused) {
    std::ifstream in(BARNLOOP_SOURCE_DIR "/tests/frame/fixtures/levelmap.json");
    const nlohmann::json original = nlohmann::json::parse(in);
    for (const char* field :
         {"_rewardSpawner", "_quest", "_levelChangerUI", "_uiMenu", "_rewardNotification", "_notification"}) {
        SCOPED_TRACE(field);
        nlohmann::json lacking = original;
        for (auto& object : lacking["objects"])
            if (object["name"] == "LevelMap") object["components"][0]["fields"].erase(field);
        const std::string file = (data.Path() / "lacking.json").string();
        std::ofstream(file) << lacking.dump();
        engine::SceneErrors errors;
        EXPECT_EQ(engine::LoadScene(engine, registry, {file, "Farm", 1, {}, {}}, errors), nullptr);
        EXPECT_NE(errors.ToString().find(std::string("Level.") + field), std::string::npos) << errors.ToString();
    }
}

// What is bought while the level runs shows on the map as it opens, and the
// HUD makes way for the map until it closes.
TEST_F(LevelMap, OpeningTheMapRecomputesTheProgressAndClosesTheMenuUntilItCloses) {
    questProgress = 0.5f;
    Load();
    auto& shelf = Get<ShelfStorageUpgrader>("Shelf");
    shelf.BuildingInfo().UpgradeSpeed(0);
    shelf.BuildingInfo().UpgradeCapacity(0);
    Quest().progress = 1.f;
    shelf.BuildingInfo().UpgradeSpeed(4);
    ASSERT_TRUE(Press("HUD/MapButton"));
    EXPECT_FLOAT_EQ(Map().CurrentLevelModel()->Progress(), 0.75f);
    EXPECT_EQ(Get<engine::Text>("Map/Plate1/Complete").text(), "75% completed");
    EXPECT_EQ(Get<engine::Text>("Map/Plate1/Reward").text(), "<sprite=0>+750");
    EXPECT_EQ(Get<TestMenu>("Menu").closed, 1);
    EXPECT_EQ(Get<TestMenu>("Menu").opened, 0);
    ASSERT_TRUE(Press("Map/Close"));
    EXPECT_EQ(Get<TestMenu>("Menu").opened, 1);
}

// A clock set back while the player was away does not stretch the countdown
// past a full wait.
TEST_F(LevelMap, AClockSetBackKeepsTheCountdownWithinItsFullWait) {
    questProgress = 1.f;
    Store(Visited(1, 0.5f, 30, engine::Clock::Now()));
    engine::Clock::Advance(engine::TimeSpan::FromSeconds(-24 * 3600.0));
    Load();
    ASSERT_TRUE(Press("HUD/MapButton"));
    ASSERT_TRUE(Active("Map/Plate1/Timer"));
    EXPECT_LE(Map().CurrentLevelModel()->TimeToReward(), Map().CurrentLevelModel()->MaxTimeToReward());
    EXPECT_EQ(Get<engine::Text>("Map/Plate1/Timer/Text").text(), "00:01:00");
}
