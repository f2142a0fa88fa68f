/*
 * Runs the game from its boot scene through level changes, using a small fixture manifest, and
 * checks which level opens and what is left in the preferences. Each Game owns an engine, a
 * component registry and a scene manager, while the preferences belong to the test around it, so
 * making a second Game in the same test acts as a restart. Every change of level passes through
 * the boot scene at index 0, which reads the stored keys to pick the next one. The last test needs
 * no scene and checks pausing on a bare engine.
 */
#include <gtest/gtest.h>


#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "frame/GameComponents.h"
#include "frame/save/PreferenceKeys.h"
#include "frame/boot/Preload.h"
#include "frame/utilities/SystemPause.h"
#include "frame/boot/Transition.h"
#include "movement/Player.h"
#include "platform/core/Engine.h"
#include "platform/persistence/PersistenceLog.h"
#include "platform/persistence/PreferenceStore.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Image.h"
#include "progression/BaseTutorPointer.h"
#include "purchases/BaseActivationZone.h"
#include "support/SceneSteps.h"
#include "support/TemporaryDataDirectory.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.f / 60.f;

// Remembers where it was pointed; the level's way onward shows through it.
class RecordingPointer final : public BaseTutorPointer {
public:
    // Both overrides only store the target, so a test can read back through Target() what the
    // level wanted to show.
    void PointToTarget(Transform* target) override { SetTarget(target); }
    void EndPointToTarget() override { SetTarget(nullptr); }
};

// One run of the game on the fixture manifest: boot, a meadow and an orchard,
// each level with a player and an exit gate to the next build index.
struct Game {
    // Members are destroyed in reverse order: the manager goes first and the engine last. The
    // manager is a pointer because it can be made only after the registry has been filled.
    Engine engine;
    ComponentRegistry registry;
    std::unique_ptr<SceneManager> manager;

    Game() {
        // Every type must be registered before StartGame, as the scenes name their components by
        // these strings.
        RegisterGameComponents(registry);
        registry.Register<RecordingPointer>("RecordingPointer");
        registry.Register<BaseActivationZone>("BaseActivationZone");
        manager = testsupport::StartGame(engine, registry, BARNLOOP_SOURCE_DIR "/tests/frame/fixtures/boot/scenes.json");
    }
    ~Game() {
        // Closing the game: the level goes with everything in it.
        engine.UnloadAllScenes();
    }
    int Level() const { return testsupport::ActiveLevel(*manager); }
    bool RunUntilLevel(int level, float budgetSeconds = 3.f) {
        return testsupport::RunUntilLevel(engine, *manager, level, budgetSeconds);
    }
    template <class T>
    T* Find(const std::string& path) const {
        // Looks in the active scene only. Objects kept across levels, such as Preload, have to be
        // looked up through SurvivorScene(). A missing object or component gives null.
        GameObject* o = manager->ActiveScene()->Find(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
};

class Boot : public ::testing::Test {
protected:
    // Each test's own; a game made in a test body is gone before it.
    testsupport::TemporaryDataDirectory data{"barnloop-boot"};
    static PreferenceStore& Prefs() { return Preferences(); }
};

TEST_F(Boot, FirstStartOpensLevelOneBehindTheLoadingScreen) {
    Game game;
    Preload* preload = game.manager->SurvivorScene().Find("Preload")->GetComponent<Preload>();
    ASSERT_NE(preload, nullptr) << "the preload object survives the boot scene";
    Image* bar = game.manager->SurvivorScene().Find("Preload/Screen/Bar")->GetComponent<Image>();
    EXPECT_TRUE(bar->IsActiveAndEnabled()) << "what survives with the preload object wakes too";

    ASSERT_TRUE(game.RunUntilLevel(1));
    EXPECT_EQ(preload->Scene(), 1);
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(Prefs().GetInt(PreferenceKeys::IsTransition, -1), 0);
    EXPECT_EQ(Prefs().GetInt(PreferenceKeys::PlayerLevel), 1) << "written by the player before its first frame";
    EXPECT_LE(bar->FillAmount(), 0.8f) << "the load curve tops out at 0.8";
    // One second of frames, in which the bar must fill up, fade out and switch its screen off.
    for (int i = 0; i < 60; ++i) game.engine.Step(kFrame);
    EXPECT_FLOAT_EQ(bar->FillAmount(), 1.f);
    EXPECT_FLOAT_EQ(bar->Color().a, 0.f);
    EXPECT_FALSE(preload->gameObject().ActiveSelf());
}

TEST_F(Boot, TakingTheWayOnwardOpensTheNextLevelAndStopsPointingAtIt) {
    {
        Game game;
        ASSERT_TRUE(game.RunUntilLevel(1));
        auto* gate = game.Find<Transition>("Gate");
        EXPECT_EQ(game.Find<RecordingPointer>("Arrow")->Target(), &gate->transform()) << "shown until used once";

        // Activating the zone stands for the player using the gate. It stores both that this way
        // was taken and the level to open, before any scene changes.
        game.Find<BaseActivationZone>("Gate")->Activate();
        EXPECT_EQ(Prefs().GetInt(PreferenceKeys::TransitionTaken(2)), 1);
        EXPECT_EQ(Prefs().GetInt(PreferenceKeys::TransitionLevel), 2);
        // A budget of about six frames, so the boot scene has to follow at once; the pending flag
        // is read while it is still active.
        ASSERT_TRUE(game.RunUntilLevel(0, 0.1f)) << "through the boot scene";
        EXPECT_EQ(Prefs().GetInt(PreferenceKeys::IsTransition), 1) << "the leaving player wrote it too";
        ASSERT_TRUE(game.RunUntilLevel(2));
        EXPECT_EQ(Prefs().GetInt(PreferenceKeys::IsTransition), 0);
        EXPECT_EQ(Prefs().GetInt(PreferenceKeys::PlayerLevel), 2);

        // Back to the meadow: its way onward is no longer shown.
        game.Find<Transition>("Gate")->GoToLevel(1);
        ASSERT_TRUE(game.RunUntilLevel(0, 0.1f));
        ASSERT_TRUE(game.RunUntilLevel(1));
        // The arrow was set on the first visit. TransitionTaken(2) is now 1, so the reloaded level
        // must leave the pointer without a target.
        EXPECT_EQ(game.Find<RecordingPointer>("Arrow")->Target(), nullptr);
        game.Find<Transition>("Gate")->GoToNextLevel();
        ASSERT_TRUE(game.RunUntilLevel(0, 0.1f));
        ASSERT_TRUE(game.RunUntilLevel(2));
    }
    EXPECT_EQ(Prefs().GetInt(PreferenceKeys::IsTransition), 0) << "closing the game is not a level change";

    // The first game ended with the block above, so the stored preferences are all that carries
    // over.
    Game restarted;
    ASSERT_TRUE(restarted.RunUntilLevel(2)) << "closing in level 2 and restarting opens level 2";
}

TEST_F(Boot, ALevelChangeLeftPendingOpensItsTarget) {
    // The player's level and the pending target differ on purpose: opening level 2 proves that the
    // pending change is preferred.
    Prefs().SetInt(PreferenceKeys::PlayerLevel, 1);
    Prefs().SetInt(PreferenceKeys::IsTransition, 1);
    Prefs().SetInt(PreferenceKeys::TransitionLevel, 2);
    Game game;
    ASSERT_TRUE(game.RunUntilLevel(2));
}

TEST_F(Boot, AForcedLevelWinsOverThePreferences) {
    Game game;
    // Called before the game is run on to a level. With empty preferences it would open level 1,
    // so reaching 2 comes from the forced value.
    game.manager->SurvivorScene().Find("Preload")->GetComponent<Preload>()->ForceScene(2);
    ASSERT_TRUE(game.RunUntilLevel(2));
    EXPECT_EQ(Prefs().GetInt(PreferenceKeys::PlayerLevel), 2);
}

// A stored level that names no scene of the game (a level since removed, a
// hand-edited store, 0 for the boot scene itself) opens level 1 instead, mends
// the key it came from and says so once: never a refusal, never a boot loop.
TEST_F(Boot, AStoredLevelThatNamesNoLevelOpensLevelOneAndIsMended) {
    struct Row {
        const char* name;
        bool transition;
        std::int32_t stored;
    };
    for (const Row& row : {Row{"beyond the last", false, 5}, Row{"negative", false, -3}, Row{"the boot scene", false, 0},
                           Row{"pending change to a missing level", true, 7}, Row{"pending change to boot", true, 0}}) {
        SCOPED_TRACE(row.name);
        const std::string_view key = row.transition ? PreferenceKeys::TransitionLevel : PreferenceKeys::PlayerLevel;
        Prefs().SetInt(PreferenceKeys::IsTransition, row.transition ? 1 : 0);
        // The key that is not under test gets a valid 2. Opening level 1 then shows that the bad
        // value was replaced by the default and not by the other key.
        Prefs().SetInt(PreferenceKeys::PlayerLevel, row.transition ? 2 : row.stored);
        Prefs().SetInt(PreferenceKeys::TransitionLevel, row.transition ? row.stored : 2);
        std::vector<std::string> lines;
        // Keeps the earlier sink for putting back. The lambda refers to `lines`, so it must not
        // stay installed past this round of the loop.
        const auto previous = engine::SetPersistenceLogSink([&](std::string_view line) { lines.emplace_back(line); });
        {
            Game game;
            EXPECT_TRUE(game.RunUntilLevel(1));
            // The bad value is overwritten in the key it came from; for a pending change that is
            // TransitionLevel.
            EXPECT_EQ(Prefs().GetInt(key), 1);
            // Time for a boot loop to show: level 1 stays.
            for (int i = 0; i < 60; ++i) game.engine.Step(kFrame);
            EXPECT_EQ(game.Level(), 1);
        }
        // Restored only after the game is gone, so anything logged while closing counts towards
        // the single line allowed.
        engine::SetPersistenceLogSink(previous);
        ASSERT_EQ(lines.size(), 1u);
        // The line must name the key followed by the value as stored, for example the key, a space
        // and -3.
        EXPECT_NE(lines[0].find(std::string(key) + " " + std::to_string(row.stored)), std::string::npos) << lines[0];
    }
}

TEST(SystemPause, FreezesScaledTimeAndRestartsIt) {
    Engine engine;
    SystemPause::Pause(engine);
    EXPECT_TRUE(SystemPause::IsPaused());
    engine.Step(kFrame);
    // Compared exactly, since a paused step adds nothing at all; the unscaled clock must still
    // advance.
    EXPECT_EQ(engine.Time(), 0.0);
    EXPECT_GT(engine.UnscaledTime(), 0.0);
    // IsPaused takes no engine, so its state is shared beyond this one. Leaving it paused could
    // affect tests that run later in the same process.
    SystemPause::Restart(engine);
    EXPECT_FALSE(SystemPause::IsPaused());
    engine.Step(kFrame);
    EXPECT_GT(engine.Time(), 0.0);
}

}  // namespace
