/*
 * Feeds pointer and key input to an InputFeeder and checks what reaches the engine's touch state
 * and the joystick. A pointer always shows up as a touch, but whether it also steers is settled
 * where it goes down. Keys steer without touching and give way to a pointer that holds the stick.
 */
#include <gtest/gtest.h>

#include "client/InputFeeder.h"
#include "platform/core/Engine.h"
#include "platform/input/JoystickModel.h"

using namespace engine;

namespace {

constexpr float kScreenHeight = 1000.f;

// Members are built in this order and each needs the ones before it: the scene comes from the
// engine, the stick from the scene.
struct Stage {
    Engine engine;
    Scene& scene = engine.CreateScene("Level", 1);
    JoystickModel* stick = scene.CreateObject("Joystick").AddComponent<JoystickModel>();
    client::InputFeeder feeder;
    Stage() {
        // With a radius of 100, a drag of 50 pixels gives a direction of 0.5.
        stick->SetRadius(100.f);
        scene.Awaken();
    }
};

void ExpectNear(Vector2 actual, Vector2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

}  // namespace

TEST(InputFeeder, APointerLowOnTheScreenDragsTheJoystick) {
    Stage s;
    s.feeder.BeginFrame(s.engine);
    s.feeder.PointerDown(s.engine, {300.f, 200.f}, kScreenHeight);
    EXPECT_TRUE(s.engine.Touch().Pressed());
    EXPECT_TRUE(s.engine.Touch().PressBegan());
    ASSERT_TRUE(s.stick->Held());
    // The stick centres itself where the pointer landed, so a press alone gives no direction.
    ExpectNear(s.stick->Center(), {300.f, 200.f});
    EXPECT_TRUE(s.feeder.Steering());

    s.feeder.PointerMove(s.engine, {350.f, 200.f});
    ExpectNear(s.engine.Touch().Position(), {350.f, 200.f});
    ExpectNear(s.stick->Direction(), {0.5f, 0.f});

    s.feeder.PointerUp(s.engine);
    EXPECT_FALSE(s.engine.Touch().Pressed());
    EXPECT_TRUE(s.engine.Touch().PressEnded());
    EXPECT_FALSE(s.stick->Held());
    ExpectNear(s.stick->Direction(), {0.f, 0.f});
    EXPECT_FALSE(s.feeder.Steering());

    // PressEnded stays true until the next BeginFrame clears it.
    s.feeder.BeginFrame(s.engine);
    EXPECT_FALSE(s.engine.Touch().PressEnded()) << "the edges last one frame";
}

TEST(InputFeeder, APointerHighOnTheScreenOnlyTouches) {
    Stage s;
    // 900 of 1000 is too high to grab the stick, while the 200 used above is low enough.
    s.feeder.PointerDown(s.engine, {300.f, 900.f}, kScreenHeight);
    EXPECT_TRUE(s.engine.Touch().Pressed());
    EXPECT_FALSE(s.stick->Held());
    s.feeder.PointerMove(s.engine, {600.f, 400.f});
    EXPECT_FALSE(s.stick->Held()) << "dragging down into the joystick's area does not grab it";
    ExpectNear(s.engine.Touch().Position(), {600.f, 400.f});
    s.feeder.PointerUp(s.engine);
    EXPECT_FALSE(s.engine.Touch().Pressed());
}

TEST(InputFeeder, KeysPushTheJoystickToItsRimUntilThePointerTakesOver) {
    Stage s;
    const Vector2 rest{500.f, 200.f};
    s.feeder.Keys(s.engine, {}, rest);
    EXPECT_FALSE(s.stick->Held()) << "no key, no steering";

    s.feeder.Keys(s.engine, {1.f, 1.f}, rest);
    ASSERT_TRUE(s.stick->Held());
    ExpectNear(s.stick->Center(), rest);
    // Both keys together are scaled back to length 1, so a diagonal is no faster than a straight
    // push.
    ExpectNear(s.stick->Direction(), {0.70710678f, 0.70710678f});
    EXPECT_FALSE(s.engine.Touch().Pressed()) << "keys are not a touch";

    s.feeder.Keys(s.engine, {-1.f, 0.f}, rest);
    ExpectNear(s.stick->Direction(), {-1.f, 0.f});

    // A finger wins over held keys, and the keys come back once it lifts.
    s.feeder.PointerDown(s.engine, {100.f, 100.f}, kScreenHeight);
    s.feeder.PointerMove(s.engine, {100.f, 150.f});
    // The keys are still held, yet the centre and direction stay the pointer's: 50 pixels up over
    // a radius of 100.
    s.feeder.Keys(s.engine, {-1.f, 0.f}, rest);
    ExpectNear(s.stick->Center(), {100.f, 100.f});
    ExpectNear(s.stick->Direction(), {0.f, 0.5f});
    s.feeder.PointerUp(s.engine);
    EXPECT_FALSE(s.stick->Held());
    // Lifting the pointer frees the stick, and it takes another Keys call to grab it again.
    s.feeder.Keys(s.engine, {-1.f, 0.f}, rest);
    ASSERT_TRUE(s.stick->Held());
    ExpectNear(s.stick->Direction(), {-1.f, 0.f});

    s.feeder.Keys(s.engine, {}, rest);
    EXPECT_FALSE(s.stick->Held()) << "letting go of the keys lets go of the joystick";
    ExpectNear(s.stick->Direction(), {0.f, 0.f});
}
