#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "frame/save/PreferenceKeys.h"
#include "frame/boot/Transition.h"
#include "gatherers/PlayerGatherer.h"
#include "movement/PlayerMover.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/persistence/PreferenceStore.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Text.h"
#include "purchases/BuyFarmPlace.h"
#include "support/GameWorld.h"
#include "support/SceneSteps.h"
#include "support/TemporaryDataDirectory.h"

using namespace engine;

namespace {

// Seconds() counts 60 steps to a second, so this length and that factor must change together.
constexpr float kFrame = 1.f / 60.f;

// Two farms made from one small scene file: a farm buy place opens the way
// out, a gate standing in it leads to the next build index. Farm2 is the last
// level of the manifest.
class FarmGate : public ::testing::Test {
protected:
    // Declared first, so it is destroyed last: the manager and the game are gone before the data
    // directory object is.
    testsupport::TemporaryDataDirectory data{"barnloop-farm-gate"};
    testsupport::GameWorld game;
    std::unique_ptr<SceneManager> manager;
    std::string manifestPath = BARNLOOP_SOURCE_DIR "/tests/purchases/fixtures/farms/scenes.json";

    // The manifest path is read here, so a derived fixture has to set it before calling this. A
    // failed assertion in SetUp makes gtest skip the test body.
    void SetUp() override {
        manager = testsupport::StartGame(game.engine, game.registry, manifestPath);
        ASSERT_NE(manager, nullptr);
    }
    // Scenes are unloaded while the manager and the engine still exist; the members go only after
    // TearDown returns.
    void TearDown() override {
        game.engine.UnloadAllScenes();
    }

    int Level() const { return testsupport::ActiveLevel(*manager); }
    bool RunUntilLevel(int level, float budgetSeconds = 3.f) {
        return testsupport::RunUntilLevel(game.engine, *manager, level, budgetSeconds);
    }
    void Seconds(float s) {
        // Adding 0.5 rounds to the nearest whole frame, so a product that lands just under a whole
        // number loses none: 0.05 s gives 3.5, cut to 3 frames.
        for (int i = 0; i < static_cast<int>(s * 60.f + 0.5f); ++i) game.engine.Step(kFrame);
    }
    GameObject& Object(const std::string& path) {
        GameObject* o = manager->ActiveScene()->Find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    // The player walks onto a spot steering and stops there.
    void WalkTo(Vector3 position) {
        // Steering has to be on during the move and off afterwards. A standing zone does not fire
        // for a player who never steered inside it, and it counts only while the player is not
        // steering.
        PlayerMover* mover = Object("Player").GetComponent<PlayerMover>();
        mover->IsActive().SetValue(true);
        if (NavMeshAgent* agent = Object("Player").GetComponent<NavMeshAgent>()) {
            ASSERT_TRUE(agent->Warp(position));
        } else {
            Object("Player").transform().SetPosition(position);
        }
        Seconds(0.05f);
        mover->IsActive().SetValue(false);
    }
    bool WayOutShows() {
        GameObject* button = manager->ActiveScene()->Find("WayOutButton");
        // A scene without a WayOutButton is judged by WayOut alone; where the button exists, its
        // own active flag must be set as well.
        return Object("WayOut").ActiveInHierarchy() && (!button || button->ActiveSelf());
    }
    int Money() { return Object("Player").GetComponent<PlayerGatherer>()->Money(); }
    // Pays the farm place in full and steps aside.
    void BuyTheFarm() {
        WalkTo({10.f, 0.f, 0.f});
        // Payment takes time spent standing on the place. Two seconds cover the whole price, which
        // is 40 in the first farm.
        Seconds(2.f);
        WalkTo({0.f, 0.f, 0.f});
    }
    static PreferenceStore& Prefs() { return Preferences(); }
};

}  // namespace

TEST_F(FarmGate, TheWayOutOpensWithTheFarmPurchaseAndLeadsToTheNextFarm) {
    ASSERT_TRUE(RunUntilLevel(1));
    EXPECT_FALSE(WayOutShows()) << "closed until the farm is bought";
    const int before = Money();

    // Standing where the gate would be does nothing while it is closed.
    WalkTo({20.f, 0.f, 0.f});
    // As long as an open gate is given below: 0.5 s of waiting plus a budget of 1 s.
    Seconds(1.5f);
    EXPECT_EQ(Level(), 1);
    EXPECT_EQ(Prefs().GetInt(PreferenceKeys::TransitionLevel, 0), 0);

    BuyTheFarm();
    // Cost() is what remains to be paid, so a fully bought place reads 0.
    EXPECT_EQ(Object("FarmPlace").GetComponent<BuyFarmPlace>()->Cost(), 0);
    EXPECT_EQ(Money(), before - 40);
    ASSERT_TRUE(WayOutShows());

    WalkTo({20.f, 0.f, 0.f});
    Seconds(0.5f);
    EXPECT_EQ(Level(), 1) << "the gate waits for the player to stand still for its duration";
    ASSERT_TRUE(RunUntilLevel(0, 1.f)) << "through the boot scene";
    // Read while level 0 is still active, since these values are what tells the game to go on to
    // level 2.
    EXPECT_EQ(Prefs().GetInt(PreferenceKeys::TransitionLevel), 2);
    EXPECT_EQ(Prefs().GetInt(PreferenceKeys::TransitionTaken(2)), 1);
    ASSERT_TRUE(RunUntilLevel(2));
    EXPECT_EQ(manager->ActiveScene()->Name(), "Farm2");
    EXPECT_FALSE(WayOutShows()) << "each farm's place is its own";

    // Back in the first farm, its bought place opens the way at once.
    Object("WayOut/Gate").GetComponent<Transition>()->GoToLevel(1);
    // The call above goes straight to the gate's Transition, so Farm2 can be left although its way
    // out does not show and nothing was bought there.
    ASSERT_TRUE(RunUntilLevel(1, 4.f));
    EXPECT_TRUE(WayOutShows()) << "restored as bought";
}

TEST_F(FarmGate, TheLastFarmsGateSaysTheNextIsNotOpenAndStoresNoLevel) {
    ASSERT_TRUE(RunUntilLevel(1));
    // Reaches Farm2 without buying the first farm, so only Farm2's own purchase can open the way
    // out checked below.
    Object("WayOut/Gate").GetComponent<Transition>()->GoToNextLevel();
    ASSERT_TRUE(RunUntilLevel(2, 4.f));
    // Arriving here went through a transition, which may leave a level stored. The later check
    // therefore compares with this value and not with 0.
    const std::int32_t pendingBefore = Prefs().GetInt(PreferenceKeys::TransitionLevel, 0);

    BuyTheFarm();
    ASSERT_TRUE(WayOutShows());
    // The notice must start hidden, or finding it active after the wait would prove nothing about
    // the gate.
    EXPECT_FALSE(Object("WayOut/Closed").ActiveSelf());
    WalkTo({20.f, 0.f, 0.f});
    // Longer than the 1.5 s in which the first test's gate must have acted, so staying on level 2
    // means a refusal and not a wait cut short.
    Seconds(2.f);

    EXPECT_EQ(Level(), 2) << "the gate leads nowhere";
    const Text* closed = Object("WayOut/Closed").GetComponent<Text>();
    EXPECT_TRUE(closed->gameObject().ActiveSelf());
    EXPECT_EQ(closed->text(), Transition::kNotOpenText);
    EXPECT_EQ(Prefs().GetInt(PreferenceKeys::TransitionLevel, 0), pendingBefore) << "no level 3 is stored";
    EXPECT_EQ(Prefs().GetInt(PreferenceKeys::TransitionTaken(3), 0), 0);
    EXPECT_EQ(Prefs().GetInt(PreferenceKeys::IsTransition, 0), 0);
    EXPECT_EQ(Prefs().GetInt(PreferenceKeys::PlayerLevel, 0), 2) << "a fresh start reopens this farm";
}

// The game as shipped: Level1's farm gate opens the restaurant, Level2, whose
// gate opens the dairy farm, Level3, the last farm of the manifest so far; each
// way back leads to the farm before.
class ShippedFarmGate : public FarmGate {
protected:
    // The path must be replaced before the base SetUp runs, because that call starts the game from
    // it.
    void SetUp() override {
        manifestPath = BARNLOOP_SOURCE_DIR "/levels/scenes.json";
        FarmGate::SetUp();
    }
};

TEST_F(ShippedFarmGate, Level1sWayOutOpensWithItsFarmAndLeadsToTheRestaurantAndOnToTheDairyFarmAndTheWaysBackLeadHome) {
    ASSERT_TRUE(RunUntilLevel(1));
    ASSERT_EQ(manager->SceneCount(), 4);
    EXPECT_FALSE(WayOutShows());
    auto* farm = Object("BuyFarm").GetComponent<BuyFarmPlace>();
    const int price = farm->Cost();
    ASSERT_GT(price, 0);
    Object("Player").GetComponent<PlayerGatherer>()->Pay(-price);  // an income of the price

    const Vector3 place = Object("BuyFarm").transform().Position();
    WalkTo(place);
    Seconds(2.f);
    EXPECT_EQ(farm->Cost(), 0);
    EXPECT_EQ(Money(), 0);
    ASSERT_TRUE(WayOutShows());
    Seconds(4.f);  // the camera shows the car and hands the player back
    EXPECT_FALSE(Object("BuyFarm/Price").ActiveInHierarchy()) << "the bought pad shows no price";

    WalkTo(Object("WayOut/Gate").transform().Position());
    ASSERT_TRUE(RunUntilLevel(2, 6.f));
    EXPECT_EQ(manager->ActiveScene()->Name(), "Level2");
    EXPECT_EQ(Prefs().GetInt(PreferenceKeys::TransitionTaken(2), 0), 1);
    EXPECT_FALSE(WayOutShows()) << "the restaurant's own farm is not bought";

    // Its gate onward leads to the dairy farm, whose own gate leads nowhere yet.
    Object("WayOut/Gate").GetComponent<Transition>()->GoToNextLevel();
    ASSERT_TRUE(RunUntilLevel(3, 6.f));
    EXPECT_EQ(manager->ActiveScene()->Name(), "Level3");
    Object("WayOut/Gate").GetComponent<Transition>()->GoToNextLevel();
    Seconds(0.5f);
    EXPECT_EQ(Level(), 3);
    EXPECT_TRUE(Object("WayOut/Gate/Closed").ActiveSelf());
    EXPECT_EQ(Object("WayOut/Gate/Closed").GetComponent<Text>()->text(), Transition::kNotOpenText);

    WalkTo(Object("WayBack/Gate").transform().Position());
    ASSERT_TRUE(RunUntilLevel(2, 6.f)) << "the way back to the restaurant";
    WalkTo(Object("WayBack/Gate").transform().Position());
    ASSERT_TRUE(RunUntilLevel(1, 6.f)) << "the way back";
    EXPECT_TRUE(WayOutShows()) << "Level1's farm stays bought";
}
