/*
 * Drives the touch joystick and the collider-switching gate through a live engine. The first
 * fixture hands presses and moves to the engine's touch input and steps a frame, so that the
 * joystick reads them, while two counters record its events. The second moves kinematic bodies in
 * and out of a trigger sphere and steps, so that the trigger world notices who stands there. Both
 * write the component's settings through MovementTesting before scene.Awaken(), and a test that
 * moves a finger or a body must step a frame before the result shows.
 */
#include <gtest/gtest.h>

#include "MovementFixture.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/TriggerWorld.h"

using namespace engine;

namespace {

// The touch joystick read from the engine's touch screen, fed between frames.
class TouchStick : public ::testing::Test {
protected:
    Engine engine;
    Scene& scene = engine.CreateScene("Farm", 1);
    FollowJoystick* stick = scene.CreateObject("DebugJoystick").AddComponent<FollowJoystick>();
    int presses = 0, drags = 0;

    TouchStick() {
        MovementTesting::Distances(*stick, 50.f, 10.f);
        stick->PrimaryTouchEvent.Subscribe([this] { ++presses; });
        stick->DragEvent.Subscribe([this] { ++drags; });
        scene.Awaken();
    }
    // The action falls between BeginFrame and Step, so the joystick sees the new finger position
    // in that same step.
    void Frame(void (TouchInput::*action)(Vector2) = nullptr, Vector2 at = {}) {
        engine.Touch().BeginFrame();
        if (action) (engine.Touch().*action)(at);
        engine.Step(kFrame);
    }
};

TEST_F(TouchStick, OriginTrailsTheFingerAtTheFollowDistance) {
    Frame(&TouchInput::Press, {100.f, 100.f});
    EXPECT_EQ(presses, 1);
    Frame(&TouchInput::MoveTo, {105.f, 100.f});
    EXPECT_FALSE(stick->IsActive().Value()) << "inside the dead zone";
    EXPECT_EQ(stick->Direction(), (Vector2{0.f, 0.f}));
    EXPECT_FLOAT_EQ(stick->Magnitude(), 5.f);

    // The finger is now 60 from the origin at 100, past the dead zone of 10. Magnitude keeps the
    // 60 measured before the origin moves; the origin then lands at 160 - 50 = 110.
    Frame(&TouchInput::MoveTo, {160.f, 100.f});
    EXPECT_TRUE(stick->IsActive().Value());
    EXPECT_EQ(stick->Direction(), (Vector2{1.f, 0.f}));
    EXPECT_FLOAT_EQ(stick->Magnitude(), 60.f);
    EXPECT_EQ(stick->Origin(), (Vector2{110.f, 100.f})) << "dragged to 50 px behind the finger";

    // Seen from the moved origin the finger is 40 straight up, less than the follow distance of
    // 50, so the origin stays put.
    Frame(&TouchInput::MoveTo, {110.f, 140.f});
    EXPECT_EQ(stick->Direction(), (Vector2{0.f, 1.f}));
    EXPECT_EQ(stick->Origin(), (Vector2{110.f, 100.f}));

    // No step follows the release: the drag event and the reset of direction and activity must
    // happen inside Release itself.
    engine.Touch().BeginFrame();
    engine.Touch().Release();
    EXPECT_EQ(drags, 1);
    EXPECT_FALSE(stick->IsActive().Value());
    EXPECT_EQ(stick->Direction(), (Vector2{0.f, 0.f}));
    Frame(&TouchInput::MoveTo, {300.f, 300.f});
    EXPECT_EQ(stick->Direction(), (Vector2{0.f, 0.f})) << "no routine runs after the release";
}

TEST_F(TouchStick, DisabledItHearsNoTouch) {
    Frame(&TouchInput::Press, {100.f, 100.f});
    Frame(&TouchInput::MoveTo, {160.f, 100.f});
    ASSERT_TRUE(stick->IsActive().Value());
    stick->SetEnabled(false);
    EXPECT_FALSE(stick->IsActive().Value());
    EXPECT_FALSE(stick->ActionsEnabled());
    // The first press happened while the stick was enabled, so presses stays at 1, and a release
    // after disabling must not count as a drag.
    engine.Touch().Release();
    Frame(&TouchInput::Press, {10.f, 10.f});
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(drags, 0);
}

// A gate whose blocking box is on only while a carrier stands in its trigger.
class Gate : public ::testing::Test {
protected:
    Engine engine;
    TriggerWorld triggers{engine};
    Scene& scene = engine.CreateScene("Farm", 1);
    GameObject& gate = scene.CreateObject("Gate");
    GameObject& block = scene.CreateObject("Block");
    BoxCollider* blocking = block.AddComponent<BoxCollider>();
    CollidersTurner* turner = gate.AddComponent<CollidersTurner>();

    GameObject& Walker(const std::string& name, float x) {
        GameObject& body = scene.CreateObject(name);
        body.transform().SetPosition({x, 0.f, 0.f});
        body.AddComponent<Rigidbody>()->SetIsKinematic(true);
        body.AddComponent<CapsuleCollider>();
        return body;
    }
    // The three start 20 or more from the gate, well outside its trigger radius of 2. The customer
    // gets the same parts as the others but is not listed as a gatherer below.
    GameObject& player = Walker("Player", 20.f);
    GameObject& helper = Walker("Assistant", 25.f);
    GameObject& customer = Walker("Customer", 30.f);

    Gate() {
        auto* trigger = gate.AddComponent<SphereCollider>();
        trigger->SetIsTrigger(true);
        trigger->SetRadius(2.f);
        // Keeps the blocking box 5 away from the trigger's centre, apart from the bodies being
        // moved.
        block.transform().SetPosition({0.f, 0.f, 5.f});
        MovementTesting::Turner(*turner, {blocking},
                                {player.GetComponent<Collider>(), helper.GetComponent<Collider>()});
        scene.Awaken();
        Step();
    }
    void Step() { engine.Step(kFrame); }
    void Place(GameObject& body, float x) {
        body.transform().SetPosition({x, 0.f, 0.f});
        Step();
    }
};

TEST_F(Gate, BlocksOnlyWhileACarrierIsNear) {
    EXPECT_FALSE(blocking->Enabled()) << "off from creation";
    Place(customer, 0.f);
    EXPECT_FALSE(blocking->Enabled()) << "customers do not count";
    Place(player, 0.f);
    EXPECT_TRUE(blocking->Enabled());
    // The helper enters before the player leaves, so the box may turn off only when the last
    // gatherer is gone, not at the first exit.
    Place(helper, 0.5f);
    Place(player, 20.f);
    EXPECT_TRUE(blocking->Enabled()) << "the assistant is still there";
    Place(helper, 25.f);
    EXPECT_FALSE(blocking->Enabled());
    EXPECT_TRUE(turner->CurrentGatherers().empty());
}

}  // namespace
