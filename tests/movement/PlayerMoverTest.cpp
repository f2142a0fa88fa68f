/*
 * Drives a player character through its stick and checks where it goes, how fast, which way it
 * faces and what its animator is told. Build prepares camera, stick and mover and then awakens the
 * scene; after that a test sets the stick offset, steps frames and reads the result from the
 * body's transform, the animator and IsActive. The parameterised cases cover directions and
 * speeds, the single tests the dead zone, disabling, controller swaps and the change of joystick.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "MovementFixture.h"
#include "platform/math/Quaternion.h"
#include "platform/ui/Text.h"

using namespace engine;

namespace {

constexpr float kWalkSpeed = 4.f;
constexpr float kDeg = 3.14159265f / 180.f;

// The player with its stick, guide point, animator and a camera looking down at 50 degrees.
class PlayerOnTheFloor : public WalkingLevel {
protected:
    GameObject& body = Object("Player", {0.f, 0.f, 0.f});
    GameObject& guide = Object("Guide");
    GameObject& view = Object("Main Camera", {0.f, 10.f, -8.f});
    GameObject& ui = Object("UI");
    NavMeshAgent* agent = Walker(body, kWalkSpeed);
    Animator* animator = body.AddComponent<Animator>();
    JoystickModel* stick = ui.AddComponent<JoystickModel>();
    PlayerMover* mover = nullptr;

    // Call it before touching mover, which is null until then. extra runs after the wiring but
    // before the scene awakens, the place for settings the mover must have when it wakes. The
    // default template argument is needed because a default function argument takes no part in
    // deduction.
    template <class Extra = void (*)(PlayerMover&)>
    void Build(float cameraYaw, bool relative, Extra extra = [](PlayerMover&) {}) {
        view.transform().SetEulerAngles({50.f, cameraYaw, 0.f});
        stick->SetDeadZone(0.1f);
        mover = body.AddComponent<PlayerMover>();
        MovementTesting::Wire(*mover, agent, &guide.transform());
        MovementTesting::Steering(*mover, stick, &view.transform(), animator, relative);
        extra(*mover);
        scene.Awaken();
        Frames(2);
    }
};

// With relative set, the stick is read along the camera's ground axes; without it, cameraYaw makes
// no difference to the expected direction. expectedSpeedShare is a fraction of kWalkSpeed.
struct SteerCase {
    const char* name;
    float cameraYaw;
    Vector2 stick;
    bool relative;
    Vector3 expectedDirection;  // on the ground
    float expectedSpeedShare;
};

void PrintTo(const SteerCase& c, std::ostream* out) { *out << c.name; }

class Steering : public PlayerOnTheFloor, public ::testing::WithParamInterface<SteerCase> {};

// Yaw turns from +z towards +x: 0 gives (0, 0, 1) and 90 gives (1, 0, 0). FlatRight is the same
// vector a quarter turn further on, so at 90 it is (0, 0, -1).
Vector3 FlatForward(float yaw) { return {std::sin(yaw * kDeg), 0.f, std::cos(yaw * kDeg)}; }
Vector3 FlatRight(float yaw) { return {std::cos(yaw * kDeg), 0.f, -std::sin(yaw * kDeg)}; }

TEST_P(Steering, FollowsTheCameraGroundAxesAtTheStickSpeed) {
    const SteerCase& c = GetParam();
    Build(c.cameraYaw, c.relative);
    stick->SetOffset(c.stick);
    // Lets the walk and the turn settle before measuring. The 60 frames that follow must last one
    // second, since the distance covered is compared directly with a speed in units per second.
    Frames(20);
    const Vector3 from = body.transform().Position();
    Frames(60);
    const Vector3 moved = body.transform().Position() - from;

    EXPECT_NEAR(moved.y, 0.f, 1e-4f) << "never upward";
    EXPECT_NEAR(guide.transform().Position().y, body.transform().Position().y, 1e-5f);
    const float speed = std::hypot(moved.x, moved.z);
    EXPECT_NEAR(speed, kWalkSpeed * c.expectedSpeedShare, 0.05f * kWalkSpeed);
    EXPECT_NEAR(moved.x / speed, c.expectedDirection.x, 0.02f);
    EXPECT_NEAR(moved.z / speed, c.expectedDirection.z, 0.02f);
    // The character faces where the stick points.
    const Vector3 facing = body.transform().Forward();
    EXPECT_NEAR(facing.x, c.expectedDirection.x, 0.02f);
    EXPECT_NEAR(facing.z, c.expectedDirection.z, 0.02f);
    // The animator gets the raw stick length, neither squared nor clamped: 1.5 for the case beyond
    // the rim, 0.5 for the one that walks at a quarter speed.
    EXPECT_FLOAT_EQ(animator->GetFloat("moveSpeed"), c.stick.Magnitude());
    EXPECT_FALSE(animator->GetBool("IsIdle"));
    EXPECT_TRUE(mover->IsActive().Value());
}

const float kHalf = std::sqrt(0.5f);

// HalfwayIsAQuarterSpeed expects 0.5 x 0.5 = 0.25 of 4, so 1 unit a second. The world-axis cases
// turn the camera to 90 so that following it would show: stick up would then lead to +x, not to
// the expected -z.
INSTANTIATE_TEST_SUITE_P(
    Stick, Steering,
    ::testing::Values(SteerCase{"UpAlongCameraForward", 0.f, {0.f, 1.f}, true, FlatForward(0.f), 1.f},
                      SteerCase{"UpWithTheCameraTurned", 90.f, {0.f, 1.f}, true, FlatForward(90.f), 1.f},
                      SteerCase{"RightAlongCameraRight", 45.f, {1.f, 0.f}, true, FlatRight(45.f), 1.f},
                      SteerCase{"DiagonalMixesBothAxes", 0.f, {kHalf, kHalf}, true, {kHalf, 0.f, kHalf}, 1.f},
                      // Inside the rim both the direction and the clamp carry the deflection.
                      SteerCase{"HalfwayIsAQuarterSpeed", 0.f, {0.f, 0.5f}, true, FlatForward(0.f), 0.25f},
                      SteerCase{"BeyondTheRimIsFullSpeed", 30.f, {1.5f, 0.f}, true, FlatRight(30.f), 1.f},
                      SteerCase{"WorldAxesAreMirrored", 90.f, {0.f, 1.f}, false, {0.f, 0.f, -1.f}, 1.f},
                      SteerCase{"WorldAxesSideways", 90.f, {1.f, 0.f}, false, {-1.f, 0.f, 0.f}, 1.f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerOnTheFloor, StickInsideTheDeadZoneLeavesTheCharacterIdle) {
    Build(0.f, true);
    stick->SetOffset({0.05f, 0.f});
    const Vector3 from = body.transform().Position();
    Frames(30);
    EXPECT_LT(GroundDistance(body.transform().Position(), from), 1e-4f);
    EXPECT_TRUE(animator->GetBool("IsIdle"));
    EXPECT_FLOAT_EQ(animator->GetFloat("moveSpeed"), 0.05f);
    EXPECT_FALSE(mover->IsActive().Value());
}

TEST_F(PlayerOnTheFloor, DisableStopsInputAndKeepsIsActiveUntilTheNextSteeringFrame) {
    Build(0.f, true);
    int changes = 0;
    mover->IsActive().ChangedEvent.Subscribe([&](bool) { ++changes; });
    stick->SetOffset({0.f, 1.f});
    Frames(10);
    ASSERT_TRUE(mover->IsActive().Value());

    mover->Disable();
    EXPECT_TRUE(animator->GetBool("IsIdle"));
    EXPECT_FALSE(stick->Enabled());
    EXPECT_FALSE(agent->Enabled());
    Frames(10);
    EXPECT_TRUE(mover->IsActive().Value());

    // Centred while the mover is disabled, so the first steering frame after Enable finds no input
    // and turns IsActive off. The two changes counted are that one and the switch to true at the
    // start.
    stick->SetOffset({0.f, 0.f});
    mover->Enable();
    EXPECT_TRUE(mover->IsActive().Value());
    Frames(1);
    EXPECT_FALSE(mover->IsActive().Value());
    EXPECT_EQ(changes, 2);
}

TEST_F(PlayerOnTheFloor, ControllerSwapsKeepTheCarryingLayerWeight) {
    Build(0.f, true, [](PlayerMover& m) { MovementTesting::Controllers(m, "Farmer", "FarmerWithCart"); });
    animator->SetLayerWeight(1, 0.75f);
    animator->SetLayerWeight(2, 0.5f);
    mover->TurnOffAnim();
    EXPECT_FALSE(animator->Enabled());

    mover->TurnOnSecondAnim();
    EXPECT_TRUE(animator->Enabled());
    EXPECT_EQ(animator->Controller(), "FarmerWithCart");
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0.75f);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(2), 0.f) << "a fresh controller starts its other layers anew";
    mover->TurnOnFirstAnim();
    EXPECT_EQ(animator->Controller(), "Farmer");
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0.75f);
}

TEST_F(PlayerOnTheFloor, TurnJoystickSwapsToTheTouchJoystickWhichDoesNotWalk) {
    auto* touch = Object("DebugJoystick").AddComponent<FollowJoystick>();
    auto* label = ui.AddComponent<Text>();
    touch->SetEnabled(false);
    Build(0.f, true, [&](PlayerMover& m) { MovementTesting::Swap(m, touch, label); });

    mover->TurnJoystick();
    EXPECT_FALSE(stick->Enabled());
    EXPECT_TRUE(touch->Enabled());
    EXPECT_EQ(label->text(), "Joystick");
    stick->SetOffset({0.f, 1.f});
    const Vector3 from = body.transform().Position();
    Frames(30);
    EXPECT_LT(GroundDistance(body.transform().Position(), from), 1e-3f);

    mover->TurnJoystick();
    EXPECT_TRUE(stick->Enabled());
    EXPECT_FALSE(touch->Enabled());
    EXPECT_EQ(label->text(), "Asset Joystick");
    // The offset set while the stick was disabled takes effect after the swap back, without being
    // set again. At 60 frames a second, 30 frames at speed 4 cover about 2 units, well over the 1
    // asked for.
    Frames(30);
    EXPECT_GT(GroundDistance(body.transform().Position(), from), 1.f);
}

}  // namespace
