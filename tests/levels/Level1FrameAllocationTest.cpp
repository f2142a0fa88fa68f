// Level1 as shipped, frame after frame: standing and walking must not touch the
// heap. This executable replaces the global allocation functions with counting
// ones; the count only runs inside the windows the tests open.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "frame/level/InvariantCheck.h"
#include "platform/core/Engine.h"
#include "platform/input/JoystickModel.h"
#include "platform/persistence/BackgroundWriter.h"
#include "support/CountingAllocator.h"
#include "support/CustomerCrowd.h"
#include "support/GameWorld.h"
#include "support/TemporaryDataDirectory.h"

using namespace engine;

namespace {

class Level1Frames : public ::testing::Test {
protected:
    testsupport::TemporaryDataDirectory data{"barnloop-level1-frames"};
    testsupport::GameWorld game;
    Scene* scene = nullptr;
    JoystickModel* stick = nullptr;
    GameObject* player = nullptr;

    void SetUp() override {
        // Checked frame by frame: the check must not allocate either.
        InvariantCheck::Install(game.engine).OnBroken([](const std::string& problems) { ADD_FAILURE() << problems; });
        SceneErrors errors;
        scene = game.LoadLevel("Level1", 1, errors);
        ASSERT_NE(scene, nullptr) << errors.ToString();
        stick = scene->Find("UI/Joystick")->GetComponent<JoystickModel>();
        player = scene->Find("Player");
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) game.engine.Step(1.f / 60.f);
    }
    // The windows count every thread: the writer must be done with the saves
    // of earlier frames, or its work on them is counted against these.
    void SettleWrites() { SharedWriter().Flush(); }
};

}  // namespace

// The player starts on open ground between the fields: a few seconds of
// standing, then of walking south (away from every field, shelf and bill).
TEST_F(Level1Frames, StandingAndWalkingAllocateNothing) {
    Frames(120);  // first frames, saves of new records, the wallet's first save
    SettleWrites();
    {
        AllocationWindow window;
        Frames(120);
        EXPECT_EQ(window.Count(), 0) << "standing";
    }
    stick->SetOffset({0.f, -1.f});
    Frames(30);  // the walk's first turn and its tweens grow their pools once
    const float startZ = player->transform().Position().z;
    SettleWrites();
    {
        AllocationWindow window;
        Frames(60);
        EXPECT_EQ(window.Count(), 0) << "walking";
    }
    EXPECT_LT(player->transform().Position().z, startZ - 3.f) << "the player really walked";
}

// Customers come in until the level's cap is reached; then every one of them
// walks from spot to spot. Once the pools of customers, order lines and paths
// have grown, a frame of the whole crowd walking (their shelf searches, the
// shelves' and the checkout's volumes they cross included) allocates nothing.
TEST_F(Level1Frames, AtTheCustomerCapEveryCustomerWalkingAllocatesNothing) {
    testsupport::CustomerCrowd crowd(*scene);
    ASSERT_NE(crowd.Generator(), nullptr);
    ASSERT_GT(crowd.Cap(), 3u);
    ASSERT_TRUE(crowd.FillTo(game.engine, crowd.Cap(), 60 * 120)) << "the generator brings the level to its cap";
    for (int i = 0; i < 600; ++i) {  // paths planned, every spot visited once
        Frames(1);
        crowd.Drive();
    }
    SettleWrites();
    std::size_t walkingAtLeast = crowd.Size();
    {
        AllocationWindow window;
        for (int i = 0; i < 300; ++i) {
            Frames(1);
            crowd.Drive();
            walkingAtLeast = std::min(walkingAtLeast, crowd.Walking());
        }
        EXPECT_EQ(window.Count(), 0) << "frames of the crowd at its cap";
    }
    EXPECT_EQ(crowd.Generator()->Consumers().size(), crowd.Cap());
    EXPECT_GE(walkingAtLeast, crowd.Size() - 2) << "nearly all walk in every frame (one may be turning at a spot)";
}
