// The level map after the demo walk through Level1: its progress takes the
// quests done into account, the map shows it when opened, and the income
// earned away follows it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "frame/level/InvariantCheck.h"
#include "frame/level/Level.h"
#include "frame/save/BuyPlaceModel.h"
#include "frame/save/LevelModel.h"
#include "frame/save/Saver.h"
#include "gatherers/PlayerGatherer.h"
#include "platform/input/InputScript.h"
#include "platform/persistence/Clock.h"
#include "platform/random/Random.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "progression/BaseTutorialPart.h"
#include "progression/Quest.h"
#include "support/FixtureScene.h"
#include "support/GameWorld.h"
#include "support/SceneSteps.h"
#include "support/TemporaryDataDirectory.h"

using namespace engine;

namespace {

const std::string kSource = BARNLOOP_SOURCE_DIR;

struct Started {
    std::unique_ptr<SceneManager> manager;
    Scene* level = nullptr;
};

Started StartLevel1(testsupport::GameWorld& game) {
    Started s;
    s.manager = testsupport::StartGame(game.engine, game.registry, kSource + "/levels/scenes.json");
    if (!s.manager || !testsupport::RunUntilLevel(game.engine, *s.manager, 1)) return s;
    s.level = s.manager->ActiveScene();
    return s;
}

// The demo walk played for ten minutes on fresh data; `before` looks at the
// level before it closes.
void PlayTheDemoWalk(const std::function<void(Scene&)>& before) {
    const InputScript script = InputScript::Load(kSource + "/levels/demo-input.json");
    testsupport::GameWorld game;
    InvariantCheck::Install(game.engine).OnBroken([](const std::string& problems) { ADD_FAILURE() << problems; });
    Started s = StartLevel1(game);
    ASSERT_NE(s.level, nullptr);
    ScriptedInput input(script, game.engine);
    while (game.engine.Time() < 600.0) {
        input.BeforeStep();
        game.engine.Step(testsupport::kSceneFrame);
    }
    before(*s.level);
    game.engine.UnloadAllScenes();
}

}  // namespace

TEST(DemoWalkLevelMap, TheMapAfterTheDemoWalkCountsItsQuestsShowsThemAndPaysByThem) {
    testsupport::TemporaryDataDirectory data{"barnloop-demo-map"};
    Rng().Seed(7);
    Clock::Set(*DateTime::FromParts(2026, 3, 2, 10, 0, 0, DateTimeKind::Local));
    float progress = 0.f;
    PlayTheDemoWalk([&](Scene& level) {
        const float questShare = testsupport::ComponentAt<Quest>(&level, "Quest").Progress();
        EXPECT_GT(questShare, 0.5f) << "the walk finishes most quests";
        Level& map = testsupport::ComponentAt<Level>(&level, "LevelMap");
        ASSERT_TRUE(Button::PressByPath(level.engine(), "LevelMapButton"));
        progress = map.CurrentLevelModel()->Progress();
        EXPECT_GE(progress, 0.5f * questShare);
        EXPECT_EQ(testsupport::ComponentAt<Text>(&level, "LevelMapPanel/Plate1/Complete").text(),
                  std::to_string(static_cast<int>(progress * 100.f)) + "% completed");
    });
    SaveSystem::Saver::Flush();
    LevelModel saved;
    ASSERT_TRUE(SaveSystem::Saver::Load("Level1", saved));
    EXPECT_FLOAT_EQ(saved.Progress(), progress);

    // Twenty minutes away: the countdown is over and the income is the record's share of the level's reward.
    Clock::Advance(TimeSpan::FromSeconds(20 * 60.0));
    {
        testsupport::GameWorld game;
        Started s = StartLevel1(game);
        ASSERT_NE(s.level, nullptr);
        // The map opens by itself after a while away; the button opens it otherwise.
        if (!s.level->Find("LevelMapPanel")->ActiveInHierarchy()) {
            ASSERT_TRUE(Button::PressByPath(game.engine, "LevelMapButton"));
        }
        PlayerGatherer& wallet = testsupport::ComponentAt<PlayerGatherer>(s.level, "Player");
        const std::int32_t before = wallet.Money();
        ASSERT_TRUE(Button::PressByPath(game.engine, "LevelMapPanel/Plate1/Collect"));
        const LevelModel& model = *testsupport::ComponentAt<Level>(s.level, "LevelMap").CurrentLevelModel();
        EXPECT_EQ(wallet.Money() - before, static_cast<std::int32_t>(model.Progress() * static_cast<float>(model.Reward())));
        EXPECT_GE(model.Progress(), progress);
        game.engine.UnloadAllScenes();
    }
    Clock::UseSystemTime();
}

// The walk ends with the farm gate's quest running; the gate then bought in
// its record (a save edited, or the game closed as the last piece landed), the
// next start finishes that quest as it starts it, ends the chain, and offers
// its reward.
TEST(DemoWalkLevelMap, TheFarmGateBoughtUnderItsRunningQuestEndsTheChainAtTheNextStart) {
    testsupport::TemporaryDataDirectory data{"barnloop-demo-gate"};
    Rng().Seed(7);
    Clock::Set(*DateTime::FromParts(2026, 3, 2, 10, 0, 0, DateTimeKind::Local));
    PlayTheDemoWalk([](Scene& level) {
        const BaseTutorialPart* running = testsupport::ComponentAt<Quest>(&level, "Quest").CurPart();
        ASSERT_NE(running, nullptr);
        EXPECT_EQ(running->gameObject().Path(), "Quests/BuyNextFarm");
    });
    SaveSystem::Saver::Flush();
    BuyPlaceModel gate;
    ASSERT_TRUE(SaveSystem::Saver::Load("BuyFarmLevel1", gate));
    gate.SetCost(0);
    ASSERT_TRUE(SaveSystem::Saver::Save(gate, "BuyFarmLevel1"));

    testsupport::GameWorld game;
    InvariantCheck::Install(game.engine).OnBroken([](const std::string& problems) { ADD_FAILURE() << problems; });
    Started s = StartLevel1(game);
    ASSERT_NE(s.level, nullptr);
    for (int i = 0; i < 300; ++i) game.engine.Step(testsupport::kSceneFrame);
    const Quest& quest = testsupport::ComponentAt<Quest>(s.level, "Quest");
    EXPECT_EQ(quest.CurPart(), nullptr) << "the chain is done";
    EXPECT_EQ(quest.PartsRewards().size(), 1u) << "the gate's reward waits";
    EXPECT_TRUE(s.level->Find("WayOut")->ActiveInHierarchy());
    game.engine.UnloadAllScenes();
    Clock::UseSystemTime();
}
