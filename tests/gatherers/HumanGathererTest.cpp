/*
 * Follows a carrier as it harvests a crop, receives pooled items and gives them away, checking its
 * stack, the animator's arms layer, the handSpace parameter and the reported kinds. Stack changes
 * and reports are visible right after a call, whereas the arms weight and the items' lean are
 * tweened, so tests step frames before reading their final values. The fixture wires the animator
 * and the crop before the scene wakes and logs each gathered kind.
 */
#include <gtest/gtest.h>

#include <vector>

#include "GathererFixture.h"
#include "items/Plants.h"

using namespace engine;

namespace {

// A carrier with an animator whose arms layer is 1, next to a wheat field.
class Carrier : public GathererLevel {
protected:
    // The looks list height, hand width and tilt. The hand widths 1.5, 2 and 0.75 differ from each
    // other and from the field's 1.25, so the animator value tells which object it came from.
    ObjectPool& wheatPool = Pool<CarriedWheat>({0.5f, 1.5f, {0.f, 0.f, 10.f}});
    ObjectPool& breadPool = Pool<CarriedBread>({0.4f, 2.f, {0.f, 0.f, 6.f}});
    ObjectPool& milkPool = Pool<CarriedMilk>({0.8f, 0.75f, {0.f, 0.f, 4.f}});
    HumanGatherer& carrier = MakeCarrier<HumanGatherer>("Worker", 3);
    // Added to the carrier's own object, so it must be declared after the carrier.
    Animator& animator = *carrier.gameObject().AddComponent<Animator>();
    Wheat& field = *scene.CreateObject("Field").AddComponent<Wheat>();
    std::vector<ConsumableType> gathered;

    void SetUp() override {
        GathererTesting::SetAnimator(carrier, &animator, 1);
        field.Constructor(BaseCarriedObject::Factory<CarriedWheat>(wheatPool));
        ItemTesting::SetHandSpace(field, 1.25f);
        scene.Awaken();
        carrier.GatherEvent.Subscribe([this](ConsumableType kind) { gathered.push_back(kind); });
    }
    float Arms() const { return animator.GetLayerWeight(1); }
    // Long enough for any tween of the carrier to end.
    void Settle() { Frames(20); }
};

}  // namespace

TEST_F(Carrier, HarvestTakesOneItemPerTouchRaisesArmsAndReports) {
    carrier.Gather(&field);
    ASSERT_EQ(carrier.Stack().Count(), 1);
    EXPECT_EQ(carrier.Stack().ConsumableObjects()[0]->ConsumableType(), ConsumableType::Wheat);
    EXPECT_FLOAT_EQ(animator.GetFloat("handSpace"), 1.25f);  // the crop's, on an empty stack
    EXPECT_LT(Arms(), 1.f);  // tweened over JumpTime, not set
    // Twenty frames at 1/60 s are a third of a second, longer than the fixture's jump time of 0.25
    // s.
    Settle();
    EXPECT_FLOAT_EQ(Arms(), 1.f);
    EXPECT_EQ(gathered, (std::vector<ConsumableType>{ConsumableType::Wheat}));
}

TEST_F(Carrier, FullCarrierTouchingACropTakesNothingButRaisesArmsAndReports) {
    for (int i = 0; i < 3; ++i) carrier.Gather(Spawn<CarriedBread>(breadPool));
    ASSERT_TRUE(carrier.Stack().IsFull());
    Settle();
    // Lowers the arms by hand so that raising them again can be seen. This has to follow the
    // settling, or a tween still running would overwrite it.
    animator.SetLayerWeight(1, 0.f);
    // Drops the three bread reports made while filling the stack.
    gathered.clear();
    const std::size_t spawnedBefore = wheatPool.ActiveCount();

    carrier.Gather(&field);
    Settle();
    EXPECT_EQ(carrier.Stack().Count(), 3);
    EXPECT_EQ(wheatPool.ActiveCount(), spawnedBefore);  // the crop was not taken from
    EXPECT_FLOAT_EQ(Arms(), 1.f);
    EXPECT_FLOAT_EQ(animator.GetFloat("handSpace"), 2.f);  // the bottom loaf's
    EXPECT_EQ(gathered, (std::vector<ConsumableType>{ConsumableType::Wheat}));
}

TEST_F(Carrier, HandSpaceComesFromTheBottomItem) {
    carrier.Gather(Spawn<CarriedMilk>(milkPool));
    EXPECT_FLOAT_EQ(animator.GetFloat("handSpace"), 0.75f);  // empty stack: the incoming bottle's
    // Empties the stack so that the next loaf becomes the bottom item; with the bottle still below
    // it, the value would stay 0.75.
    carrier.PutEndObject();
    carrier.Gather(Spawn<CarriedBread>(breadPool));
    carrier.Gather(Spawn<CarriedMilk>(milkPool));
    EXPECT_FLOAT_EQ(animator.GetFloat("handSpace"), 2.f);  // the loaf at the bottom
    carrier.Gather(&field);
    EXPECT_FLOAT_EQ(animator.GetFloat("handSpace"), 2.f);
}

TEST_F(Carrier, NewItemsLeanAlternatelyStartingNegative) {
    const std::vector<BaseCarriedObject*> items{Spawn<CarriedWheat>(wheatPool), Spawn<CarriedWheat>(wheatPool),
                                                Spawn<CarriedWheat>(wheatPool)};
    for (BaseCarriedObject* item : items) carrier.Gather(item);
    Settle();
    // The wheat template tilts by 10 degrees around z, and the sign flips with each item added.
    const float expected[] = {-10.f, 10.f, -10.f};
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        const Quaternion want = Quaternion::Euler({0.f, 0.f, expected[i]});
        // Compares by angle because a quaternion and its negation describe the same rotation; the
        // small margin absorbs float error.
        EXPECT_NEAR(Quaternion::Angle(items[i]->transform().LocalRotation(), want), 0.f, 0.05f);
        EXPECT_EQ(items[i]->transform().Parent(), carrier.Stack().StartPoint());
    }
}

TEST_F(Carrier, ArmsGoDownOnlyWhenAGiveAwayEmptiesTheStackOrOnClear) {
    BaseCarriedObject* wheat = Spawn<CarriedWheat>(wheatPool);
    carrier.Gather(wheat);
    carrier.Gather(Spawn<CarriedBread>(breadPool));
    Settle();

    EXPECT_EQ(carrier.Put(ConsumableType::Milk), nullptr);  // not carried: arms stay up
    Settle();
    EXPECT_FLOAT_EQ(Arms(), 1.f);

    // The wheat lies under the bread, so giving away by kind has to reach below the top of the
    // stack.
    EXPECT_EQ(carrier.Put(ConsumableType::Wheat), wheat);  // bread left: still up
    Settle();
    EXPECT_FLOAT_EQ(Arms(), 1.f);

    ASSERT_NE(carrier.PutEndObject(), nullptr);
    Settle();
    EXPECT_FLOAT_EQ(Arms(), 0.f);
    // An empty stack gives null rather than failing.
    EXPECT_EQ(carrier.PutEndObject(), nullptr);

    carrier.Gather(Spawn<CarriedMilk>(milkPool));
    carrier.Gather(Spawn<CarriedMilk>(milkPool));
    Settle();
    carrier.Clear();
    Settle();
    EXPECT_FLOAT_EQ(Arms(), 0.f);
    EXPECT_TRUE(carrier.Stack().IsEmpty());
    // Clear returns the items to their pool itself, whereas the giving calls hand the item to the
    // caller.
    EXPECT_EQ(milkPool.ActiveCount(), 0u);  // back in their pool
}

TEST_F(Carrier, ArmsDroppedRightAfterRaisingEndDown) {
    carrier.Gather(Spawn<CarriedWheat>(wheatPool));
    // Only about 0.03 s into the 0.25 s raise, so the lowering starts while the raise is
    // unfinished. If the old tween lived on, it could pull the weight back to 1.
    Frames(2);
    carrier.PutEndObject();
    Settle();
    EXPECT_FLOAT_EQ(Arms(), 0.f);
}

TEST_F(Carrier, AvailabilityDependsOnFullnessAndDirection) {
    struct Case {
        int carried;
        bool loadingToStorage;
        bool available;
    };
    // Only a full carrier that is not loading to storage is unavailable. When loading to storage
    // the fill does not matter, and even an empty carrier counts as available.
    const Case cases[] = {{0, false, true}, {2, false, true}, {3, false, false},
                          {0, true, true},  {2, true, true},  {3, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.carried << " carried, loading " << c.loadingToStorage);
        // The carrier is shared by all cases, so each must start from an empty stack.
        carrier.Clear();
        for (int i = 0; i < c.carried; ++i) carrier.Gather(Spawn<CarriedBread>(breadPool));
        EXPECT_EQ(carrier.IsAvailable(nullptr, c.loadingToStorage), c.available);
    }
}

TEST_F(Carrier, GatheringAnItemKillsItsTweensAndReportsItsKind) {
    BaseCarriedObject* bread = Spawn<CarriedBread>(breadPool);
    // A ten-second flight toward x = 50 would go on dragging the item away from the stack if
    // gathering did not end it. The check below comes before any frame, so it has to end within
    // the call.
    TweenHandle flight = engine.Tweens().Move(bread->transform(), {50.f, 0.f, 0.f}, 10.f);
    carrier.Gather(bread);
    EXPECT_FALSE(flight.IsActive());
    EXPECT_EQ(carrier.Stack().Count(), 1);
    EXPECT_EQ(gathered, (std::vector<ConsumableType>{ConsumableType::Bread}));
}
