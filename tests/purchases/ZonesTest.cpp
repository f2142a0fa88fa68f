/*
 * Checks how three kinds of zone react when something enters, stays and leaves: one that fires
 * after the player stands still, one that takes control from whatever enters, and one that scales
 * a hint. Objects are placed by setting their position, and frames must then be stepped before a
 * zone notices. The standing zone is observed through its two events, counted by the fixture, and
 * through the fill of a ring image.
 */
#include <gtest/gtest.h>

#include "movement/Player.h"
#include "movement/PlayerMover.h"
#include "platform/ui/Image.h"
#include "purchases/PlayerStandingActivationZone.h"
#include "purchases/ScaleZone.h"
#include "purchases/TriggerActivationZone.h"
#include "purchases/PurchaseFixture.h"
#include "purchases/ITriggerActivator.h"

using namespace engine;

namespace {

// Something a trigger zone can take control from, counting what it was told.
class SteeringSwitch final : public Component, public ITriggerActivator {
public:
    // The zone calls these two through ITriggerActivator; the flag shows which call came last. It
    // starts true, so a zone taking control is visible as a change to false.
    void Enable() override { on = true; }
    void Disable() override { on = false; }
    bool on = true;
};

// The tests rely on the layout of zones.json: Gate is reached at x = 10, the zone that scales Hint
// at x = 20 and Stop at x = 30, while the origin lies outside them all.
class Zones : public PurchaseScene {
protected:
    PlayerStandingActivationZone* gate = nullptr;
    Image* ring = nullptr;
    PlayerMover* mover = nullptr;
    int fired = 0, left = 0;

    void SetUp() override {
        // The scene's Cart carries this component, so the type has to be known before Load reads
        // the file.
        registry.Register<SteeringSwitch>("SteeringSwitch");
        RegisterGameComponents(registry);
        Load("zones.json");
        gate = &Get<PlayerStandingActivationZone>("Gate");
        ring = &Get<Image>("Ring");
        mover = &Get<PlayerMover>("Player");
        // Starts empty, so any fill seen later comes from the gate.
        ring->SetFillAmount(0.f);
        gate->ActivatingEvent.Subscribe([this] { ++fired; });
        gate->LeavingEvent.Subscribe([this] { ++left; });
    }
    void Steer(bool steering) { mover->IsActive().SetValue(steering); }
    // Walks in steering, then stops.
    void WalkInAndStop() {
        // Steering comes on before the move, so the zone sees the player steering inside it; the
        // standing time counts from the moment steering goes off.
        Steer(true);
        MoveTo("Player", {10.f, 0.f, 0.f});
        Frames(3);
        Steer(false);
    }
};

}  // namespace

TEST_F(Zones, StandingStillForTheDurationFiresOnceAndEmptiesTheRing) {
    WalkInAndStop();
    Seconds(1.9f);
    EXPECT_EQ(fired, 0);
    // The gate's duration is 2 s, so 1.9 s of standing fills 1.9 / 2 = 0.95 of the ring. The next
    // 0.2 s carry the total past 2 s.
    EXPECT_NEAR(ring->FillAmount(), 0.95f, 0.02f);
    Seconds(0.2f);
    EXPECT_EQ(fired, 1);
    EXPECT_FLOAT_EQ(ring->FillAmount(), 0.f);
    Seconds(5.f);  // quiet until the player leaves and comes back
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(gate->IsEntered());
}

TEST_F(Zones, SteeringInsideSendsTheRingBackToZero) {
    WalkInAndStop();
    Seconds(1.5f);
    EXPECT_NEAR(ring->FillAmount(), 0.75f, 0.02f);
    Steer(true);
    Frames(2);
    EXPECT_LT(ring->FillAmount(), 0.02f);
    Steer(false);
    // Another 1.9 s without firing shows that the earlier 1.5 s were dropped; had they been kept,
    // the gate would have fired after 0.5 s.
    Seconds(1.9f);
    EXPECT_EQ(fired, 0);
    Seconds(0.2f);
    EXPECT_EQ(fired, 1);
}

TEST_F(Zones, EnteringWithoutEverSteeringNeverFires) {
    MoveTo("Player", {10.f, 0.f, 0.f});
    // More than twice the gate's duration, so a count that had started would have finished.
    Seconds(5.f);
    EXPECT_TRUE(gate->IsEntered());
    EXPECT_EQ(fired, 0);
}

TEST_F(Zones, LeavingHalfWayKeepsTheRingAndFiresNothing) {
    WalkInAndStop();
    Seconds(1.5f);
    MoveTo("Player", {0.f, 0.f, 0.f});
    Seconds(3.f);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(left, 1);
    EXPECT_FALSE(gate->IsEntered());
    EXPECT_NEAR(ring->FillAmount(), 0.75f, 0.02f);
    // Back in: counting starts again from zero.
    WalkInAndStop();
    Frames(2);
    // Two frames of standing give about 0.033 / 2 = 0.017, far below the 0.75 left in the ring
    // from the first visit.
    EXPECT_LT(ring->FillAmount(), 0.03f);
}

TEST_F(Zones, ADisabledStandingZoneIgnoresEnteringButReportsLeaving) {
    gate->SetEnabled(false);
    WalkInAndStop();
    // Past the 2 s duration, so an enabled gate would have fired by now.
    Seconds(3.f);
    EXPECT_FALSE(gate->IsEntered());
    EXPECT_EQ(fired, 0);

    MoveTo("Player", {0.f, 0.f, 0.f});
    Frames(2);
    EXPECT_EQ(left, 1);  // the leaving is reported all the same

    // Switched off with the player already inside: the player is still let out.
    gate->SetEnabled(true);
    // The player is outside at this point, so this is a fresh entry seen by an enabled gate.
    WalkInAndStop();
    Frames(2);
    ASSERT_TRUE(gate->IsEntered());
    gate->SetEnabled(false);
    MoveTo("Player", {0.f, 0.f, 0.f});
    Frames(2);
    EXPECT_EQ(left, 2);
    EXPECT_FALSE(gate->IsEntered());
}

TEST_F(Zones, ATriggerZoneTakesControlAndGivesItBackWhenSwitchedOff) {
    auto& stop = Get<TriggerActivationZone>("Stop");
    auto& cart = Get<SteeringSwitch>("Cart");
    EXPECT_TRUE(stop.IsActive());
    MoveTo("Cart", {30.f, 0.f, 0.f});
    Frames(2);
    EXPECT_TRUE(stop.IsEntered());
    EXPECT_FALSE(cart.on);
    EXPECT_EQ(stop.Activator(), &cart);

    stop.SetEnabled(false);
    EXPECT_TRUE(cart.on);  // at once, still inside
    // Giving control back does not forget who is inside: the activator is kept until it leaves,
    // and only then becomes null.
    EXPECT_EQ(stop.Activator(), &cart);
    int leaving = 0;
    stop.LeavingEvent.Subscribe([&] { ++leaving; });
    MoveTo("Cart", {0.f, 0.f, 0.f});
    Frames(2);
    EXPECT_EQ(leaving, 1);  // heard although the zone is off
    EXPECT_EQ(stop.Activator(), nullptr);

    // Off, it lets the next one in without taking control.
    MoveTo("Cart", {30.f, 0.f, 0.f});
    Frames(2);
    EXPECT_TRUE(cart.on);
    // A zone that is off does not count the arrival as an entry, so there is no control to give
    // back later.
    EXPECT_FALSE(stop.IsEntered());
}

TEST_F(Zones, ThePlayersMoverIsWhatATriggerZoneSwitchesOff) {
    MoveTo("Player", {30.f, 0.f, 0.f});
    Frames(2);
    // The player object is moved in, but what the zone holds is its PlayerMover component.
    EXPECT_EQ(Get<TriggerActivationZone>("Stop").Activator(), mover);
}

TEST_F(Zones, AScaleZoneGrowsWhileEnteredAndShrinksBack) {
    Transform& hint = scene->Find("Hint")->transform();
    MoveTo("Player", {20.f, 0.f, 0.f});
    Seconds(0.25f);
    const float halfway = hint.LocalScale().x;
    // The scale runs from 1 to 2. The wide bounds prove that it grows gradually without fixing the
    // exact curve.
    EXPECT_GT(halfway, 1.2f);
    EXPECT_LT(halfway, 1.9f);
    MoveTo("Player", {0.f, 0.f, 0.f});
    // Enough for a full change in either direction, so the scale must be back at 1 here and at 2
    // after the second visit.
    Seconds(0.6f);
    EXPECT_NEAR(hint.LocalScale().x, 1.f, 1e-4f);
    MoveTo("Player", {20.f, 0.f, 0.f});
    Seconds(0.6f);
    EXPECT_NEAR(hint.LocalScale().y, 2.f, 1e-4f);
}
