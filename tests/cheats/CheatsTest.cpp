/*
 * Loads a small game from the fixture manifest and checks what the camera, speed and level cheats
 * change in it, and what they leave alone. A test calls Start() to reach level 1, fetches
 * components by scene path, then works a cheat either directly or through the panel's buttons and
 * dropdown. A level chosen in the dropdown is reached by stepping the engine, so those tests run
 * frames before they look at the scene. Whether the panel shows is static state of DebugPanel that
 * outlives a test's engine, so the fixture clears it before and after each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cheats/CameraCheat.h"
#include "cheats/DebugPanel.h"
#include "cheats/LevelCheat.h"
#include "cheats/SpeedCheat.h"
#include "frame/GameComponents.h"
#include "movement/DirectCamera.h"
#include "movement/FollowCamera.h"
#include "platform/core/Engine.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Text.h"
#include "support/FixtureScene.h"
#include "support/SceneSteps.h"
#include "support/TemporaryDataDirectory.h"
#include "upgrades/FabricUpgrader.h"
#include "upgrades/PlayerUpgrader.h"
#include "upgrades/ShelfStorageUpgrader.h"
#include "upgrades/RecordingWorker.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.f / 60.f;

// The game on the cheats manifest: a boot scene, the yard (a player, its
// station, two worker stations and the cheats on their panel) and the orchard.
class Cheats : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the manager goes before the registry and engine
    // it was started with, and this directory goes last.
    testsupport::TemporaryDataDirectory data{"barnloop-cheats"};
    Engine engine;
    ComponentRegistry registry;
    std::unique_ptr<SceneManager> manager;

    void SetUp() override { DebugPanel::SetShown(false); }
    // Runs before any member is destroyed, so the scenes unload while the manager and registry
    // still exist.
    void TearDown() override {
        engine.UnloadAllScenes();
        DebugPanel::SetShown(false);
    }
    // Called by the test rather than from SetUp(), so that a test can set the panel's flag before
    // the first scene loads. Both registrations come before StartGame, which is handed the filled
    // registry.
    void Start() {
        RecordingWorker::Register(registry);
        RegisterGameComponents(registry);
        manager = testsupport::StartGame(engine, registry, BARNLOOP_SOURCE_DIR "/tests/cheats/fixtures/scenes.json");
        ASSERT_NE(manager, nullptr);
        ASSERT_TRUE(RunUntilLevel(1));
    }
    int Level() const { return testsupport::ActiveLevel(*manager); }
    bool RunUntilLevel(int level) { return testsupport::RunUntilLevel(engine, *manager, level, 4.f); }
    // Searches the scene active at the time of the call, so fetch again after a level change
    // instead of keeping the old reference.
    template <class T>
    T& Get(const std::string& path) {
        return testsupport::ComponentAt<T>(manager->ActiveScene(), path);
    }
};

TEST_F(Cheats, TheCameraSwitchTurnsAndMovesTheFramingAndTwiceGivesItBackExactly) {
    Start();
    FollowCamera& follow = Get<FollowCamera>("Main Camera");
    DirectCamera& director = Get<DirectCamera>("Main Camera");
    CameraCheat& cheat = Get<CameraCheat>("Cheats");
    Text& label = Get<Text>("Cheats/Panel/CameraLabel");
    // Values whose sums do not come back exactly when the offset is taken off again.
    follow.SetDistanceToTarget({0.1f, 9.3f, -7.7f});
    director.SetOffset({0.3f, 6.6f, -5.1f});
    // Taken before the first switch, as the reference for the exact comparison in the loop.
    const Quaternion rotation = follow.transform().Rotation();
    const Vector3 start = cheat.StartRotation();
    EXPECT_NEAR(start.x, 47.5f, 1e-3f);
    EXPECT_NEAR(start.y, 12.25f, 1e-3f);

    cheat.ChangeCamera();
    EXPECT_TRUE(cheat.IsNewCamera());
    EXPECT_EQ(label.text(), "NEW");
    EXPECT_NEAR(follow.transform().EulerAngles().x, 62.f, 1e-3f);
    EXPECT_NEAR(follow.transform().EulerAngles().y, 0.f, 1e-3f);
    EXPECT_NEAR(follow.DistanceToTarget().y, 9.3f + 2.9f, 1e-5f);
    EXPECT_NEAR(director.Offset().z, -5.1f - 1.3f, 1e-5f);

    // The cheat is on when a round begins: the first call turns it off, the checks run, and the
    // last call turns it on again. Comparing without tolerance over three rounds catches any
    // drift, which adding 2.9 to 9.3 and subtracting it again could cause.
    for (int round = 0; round < 3; ++round) {
        cheat.ChangeCamera();
        EXPECT_FALSE(cheat.IsNewCamera());
        EXPECT_EQ(label.text(), "OLD");
        const Quaternion now = follow.transform().Rotation();
        EXPECT_TRUE(now.x == rotation.x && now.y == rotation.y && now.z == rotation.z && now.w == rotation.w);
        EXPECT_EQ(follow.DistanceToTarget(), (Vector3{0.1f, 9.3f, -7.7f}));
        EXPECT_EQ(director.Offset(), (Vector3{0.3f, 6.6f, -5.1f}));
        cheat.ChangeCamera();
    }
}

TEST_F(Cheats, SpeedPresetsRewriteTheTablesAndHandOutTheCurrentLevelsValue) {
    Start();
    UpgradeInfo<float>& player = Get<PlayerUpgrader>("Upgrader").PlayerInfo().SpeedUpgradeInfo();
    UpgradeInfo<float>& mill = Get<FabricUpgrader>("Mill").HelperWorkerInfo().SpeedUpgradeInfo();
    UpgradeInfo<float>& checkout = Get<FabricUpgrader>("Checkout").HelperWorkerInfo().SpeedUpgradeInfo();
    NavMeshAgent& walker = Get<NavMeshAgent>("Player");
    RecordingWorker& millHand = Get<RecordingWorker>("MillHand");
    RecordingWorker& cashier = Get<RecordingWorker>("Cashier");
    // A shelf's station hires the corn hand; the bakery's station has no worker.
    UpgradeInfo<float>& cornHandTable = Get<ShelfStorageUpgrader>("CornShelf").HelperWorkerInfo().SpeedUpgradeInfo();
    RecordingWorker& cornHand = Get<RecordingWorker>("CornHand");
    const UpgradeInfo<float>& bakery = Get<FabricUpgrader>("Bakery").HelperWorkerInfo().SpeedUpgradeInfo();
    // Copies, since `bakery` is a live reference and would show any change on both sides of the
    // comparison.
    const std::vector<float> noTable = bakery.ValueOnlevels();
    const std::int32_t noLevels = bakery.MaxLevel();
    // Different levels make each worker read a different entry. Level L takes entry L - 1: under
    // preset 2 the player at level 3 gets 11.5, the mill hand at level 2 gets 5, the cashier at
    // level 4 gets 7 and the corn hand at level 1 gets 4.
    player.SetCurrentLevel(3);
    mill.SetCurrentLevel(2);
    checkout.SetCurrentLevel(4);
    cornHandTable.SetCurrentLevel(1);
    const std::vector<std::int32_t> prices = player.Costs();

    struct Case {
        int preset;
        std::vector<float> playerTable, workerTable;
        float playerSpeed, millSpeed, cashierSpeed, cornHandSpeed;
    };
    // Presets 0 and 1 differ only in the player's last entry, 15 against 14. At level 3 both give
    // a speed of 13, so only the table comparison tells them apart.
    const Case cases[] = {
        {2, {9, 10, 11.5f, 13}, {4, 5, 6, 7}, 11.5f, 5, 7, 4},
        {0, {9, 11, 13, 15}, {4, 6, 8, 10}, 13, 6, 10, 4},
        {1, {9, 11, 13, 14}, {4, 6, 8, 10}, 13, 6, 10, 4},
    };
    // The cases share one scene, so each preset after the first has to replace the tables the
    // previous one wrote.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preset);
        EXPECT_TRUE(Get<SpeedCheat>("Cheats").SetPreset(c.preset));
        EXPECT_EQ(player.ValueOnlevels(), c.playerTable);
        EXPECT_EQ(mill.ValueOnlevels(), c.workerTable);
        EXPECT_EQ(checkout.ValueOnlevels(), c.workerTable);
        EXPECT_FLOAT_EQ(walker.Speed(), c.playerSpeed);
        EXPECT_FLOAT_EQ(millHand.speed, c.millSpeed);
        EXPECT_FLOAT_EQ(cashier.speed, c.cashierSpeed);
        EXPECT_EQ(cornHandTable.ValueOnlevels(), c.workerTable);
        EXPECT_FLOAT_EQ(cornHand.speed, c.cornHandSpeed);
        EXPECT_EQ(bakery.ValueOnlevels(), noTable) << "no worker, no table written";
        EXPECT_EQ(bakery.MaxLevel(), noLevels);
        EXPECT_EQ(player.CurrentLevel(), 3) << "levels stay";
        EXPECT_EQ(player.Costs(), prices) << "prices stay";
    }
    // A marker no preset hands out: it would be overwritten if a refused preset still set speeds.
    // The player's table must likewise remain that of preset 1, the last one accepted.
    millHand.speed = -1;
    EXPECT_FALSE(Get<SpeedCheat>("Cheats").SetPreset(3));
    EXPECT_FALSE(Get<SpeedCheat>("Cheats").SetPreset(-1));
    EXPECT_EQ(millHand.speed, -1.f);
    EXPECT_EQ(player.ValueOnlevels(), cases[2].playerTable);
}

TEST_F(Cheats, TheLevelListShowsWhereThePlayerIsAndOpensTheLevelChosen) {
    Start();
    Dropdown& levels = Get<Dropdown>("Cheats/Panel/Levels");
    // An entry stands for the build index one above it, so entry 1 below opens build index 2, the
    // Orchard.
    EXPECT_EQ(levels.Value(), 0) << "build index 1 shown as entry 0";
    engine.Step(kFrame);
    EXPECT_EQ(Level(), 1) << "showing it chose nothing";

    DebugPanel::ToggleAll(engine);  // a hidden list cannot be used
    EXPECT_TRUE(levels.SetValue(2)) << "an entry with no level behind it";
    // Half a second of game time, so that a level load started by mistake has frames in which to
    // show.
    for (int i = 0; i < 30; ++i) engine.Step(kFrame);
    EXPECT_EQ(Level(), 1);

    EXPECT_TRUE(levels.SetValue(1));
    ASSERT_TRUE(RunUntilLevel(2));
    EXPECT_EQ(manager->ActiveScene()->Name(), "Orchard");
}

TEST_F(Cheats, ThePanelIsHiddenUntilAskedForAndItsButtonsWorkTheCheats) {
    Start();
    GameObject& panel = *manager->ActiveScene()->Find("Cheats/Panel");
    EXPECT_FALSE(panel.ActiveSelf()) << "never shown by default";
    EXPECT_FALSE(Button::PressByPath(engine, "Cheats/Panel/Camera")) << "a hidden button does nothing";
    EXPECT_FALSE(Get<CameraCheat>("Cheats").IsNewCamera());

    DebugPanel::ToggleAll(engine);  // the window's key
    EXPECT_TRUE(panel.ActiveSelf());
    // At level 3 the Preset2 button must give the player the third entry of that preset's table,
    // 11.5.
    Get<PlayerUpgrader>("Upgrader").PlayerInfo().SpeedUpgradeInfo().SetCurrentLevel(3);
    EXPECT_TRUE(Button::PressByPath(engine, "Cheats/Panel/Preset2"));
    EXPECT_FLOAT_EQ(Get<NavMeshAgent>("Player").Speed(), 11.5f);
    EXPECT_TRUE(Button::PressByPath(engine, "Cheats/Panel/Camera"));
    EXPECT_TRUE(Get<CameraCheat>("Cheats").IsNewCamera());
    DebugPanel::ToggleAll(engine);
    EXPECT_FALSE(panel.ActiveSelf());
}

TEST_F(Cheats, TheCommandLinesPanelIsShownFromTheStartAndStaysShownInTheNextLevel) {
    // Has to precede Start(), because the panel is expected to be active as soon as level 1 is
    // reached, with no toggle.
    DebugPanel::SetShown(true);  // --cheats
    Start();
    EXPECT_TRUE(manager->ActiveScene()->Find("Cheats/Panel")->ActiveSelf());
    Get<Dropdown>("Cheats/Panel/Levels").SetValue(1);
    ASSERT_TRUE(RunUntilLevel(2));
    EXPECT_TRUE(DebugPanel::Shown());
}

}  // namespace
