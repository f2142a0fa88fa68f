/*
 * Checks that the progress ring is visible during a bakery's production wait only, and fills from
 * 0 towards 1 over it. SetUp ties the ring to a bakery that uses two flour a loaf. The tests then
 * step exact frame counts, so that the last frame of one phase and the first of the next are one
 * Frames(1) apart.
 */
#include <gtest/gtest.h>

#include "platform/ui/Image.h"
#include "production/FabricFixture.h"
#include "production/FabricProgressRing.h"
#include "production/Fabrics.h"

namespace {

class FabricProgressRingTest : public FabricFixture {
protected:
    engine::ObjectPool& flour = PoolOf<CarriedFlour>(8);
    engine::ObjectPool& bread = PoolOf<CarriedBread>(6);
    FabricTesting::Timing timing{.produceTime = 1.01f, .arrivalTime = 0.31f};
    // Uses the bread pool and the timing, so both are declared above it.
    BreadFabric& bakery = MakeFabric<BreadFabric>("Bakery", {{2, ConsumableType::Flour}}, ConsumableType::Bread, timing,
                                                  [this](BreadFabric& f) {
                                                      f.Constructor(BaseCarriedObject::Factory<CarriedBread>(bread));
                                                      FabricTesting::SetScaling(f, 0.11f, 0.f);
                                                  });
    engine::GameObject& ringObject = scene.CreateObject("Ring");
    engine::Image* ring = nullptr;

    void SetUp() override {
        FabricFixture::SetUp();
        bakery.UpgradeSpeed(1.f);
        // Room for five loaves, while no test makes more than two: a full output never holds up a
        // cycle.
        bakery.UpgradeCapacity(5);
        // The ring is inactive until it knows its fabric and image, so it wakes with both set.
        ringObject.SetActive(false);
        ring = ringObject.AddComponent<engine::Image>();
        FabricTesting::SetRing(*ringObject.AddComponent<FabricProgressRing>(), &bakery, ring);
        ringObject.SetActive(true);
    }
    bool Shown() const { return ring->IsActiveAndEnabled(); }
};

}  // namespace

// The ring shows the production wait only: not the inputs' flight, not the
// product's, and it fills in step with the wait, cycle after cycle.
TEST_F(FabricProgressRingTest, FillsOverTheProductionWaitOfEachCycle) {
    EXPECT_FALSE(Shown()) << "an idle fabric shows no ring";
    Fill<CarriedFlour>(0, flour, 4);
    bakery.StartProduce();
    // 0.31 s is 18.6 frames, so the flight ends on frame 19; this stops on frame 18.
    Frames(FramesFor(timing.arrivalTime) - 1);
    EXPECT_FALSE(Shown()) << "the flour is still flying in";
    Frames(1);
    ASSERT_TRUE(Shown());
    EXPECT_FLOAT_EQ(ring->FillAmount(), 0.f);

    // 1.01 s gives 61 frames. The first step of 30 brings the ring to about 0.49, the next 30 to
    // about 0.98, and one more ends the wait.
    const int wait = FramesFor(timing.produceTime);
    Frames(wait / 2);
    EXPECT_NEAR(ring->FillAmount(), 0.5f, 0.03f);
    Frames(wait - wait / 2 - 1);
    EXPECT_GT(ring->FillAmount(), 0.95f);
    EXPECT_TRUE(Shown());
    Frames(1);
    EXPECT_FALSE(Shown()) << "the first loaf is out";

    // Two flour were left: the second cycle starts empty again.
    Frames(FramesFor(timing.arrivalTime) + 1);
    // The second flight starts as the first wait ends, without waiting for the loaf to land, so 19
    // frames and one more are enough.
    ASSERT_TRUE(Shown());
    EXPECT_LT(ring->FillAmount(), 0.05f);
    Frames(FramesFor(timing.produceTime) + FramesFor(timing.arrivalTime) + FramesFor(0.11f));
    EXPECT_FALSE(Shown()) << "no flour left: the ring goes";
    EXPECT_EQ(output->Count(), 2);
}

TEST_F(FabricProgressRingTest, AFasterFabricFillsItsRingSooner) {
    bakery.UpgradeSpeed(2.f);
    Fill<CarriedFlour>(0, flour, 2);
    bakery.StartProduce();
    Frames(FramesFor(timing.arrivalTime));
    ASSERT_TRUE(Shown());
    // At speed 2 the wait is 0.505 s, or 31 frames, and this stops one short. At speed 1 the ring
    // would be only about half full here. The flight before it is not shortened by speed.
    Frames(FramesFor(timing.produceTime / 2.f) - 1);
    EXPECT_GT(ring->FillAmount(), 0.95f);
}

TEST_F(FabricProgressRingTest, ARingSwitchedOffMidCycleStaysHiddenUntilTheNextCycle) {
    Fill<CarriedFlour>(0, flour, 4);
    bakery.StartProduce();
    Frames(FramesFor(timing.arrivalTime) + 10);
    ASSERT_TRUE(Shown());
    ringObject.SetActive(false);
    ringObject.SetActive(true);
    EXPECT_FALSE(Shown()) << "it does not know how far the wait has gone";
    // 61 - 10 frames finish the first wait, 19 bring in the next flour, and 2 more put the ring
    // just past its start.
    Frames(FramesFor(timing.produceTime) - 10 + FramesFor(timing.arrivalTime) + 2);
    EXPECT_TRUE(Shown()) << "the next cycle shows again";
    EXPECT_LT(ring->FillAmount(), 0.2f);
}
