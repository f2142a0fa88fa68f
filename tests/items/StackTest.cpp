/*
 * Exercises the stacks that hold carried items: an item is pushed, flies to its place under the
 * anchor, is announced as landed and can then be taken out singly or in bulk. The plain stack
 * spaces items by a fixed offset, while the gatherer's stack piles them by their own heights and
 * lays the remaining ones out again when one is taken from below. Both can show a label when full.
 * The tests step whole frames between push and check, because an item counts as held at once but
 * as arrived only after its flight.
 */
#include <cmath>
#include <memory>

#include "items/GathererObjectsStack.h"
#include "items/ItemFixture.h"

using namespace engine;

namespace {

// Compares each axis on its own, with room for the rounding that tweens and parent transforms
// bring in.
void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// Local rotation reached after the 0.1 s re-layout tween, as signed Euler z.
float TiltZ(const BaseCarriedObject& item) {
    float z = item.transform().LocalEulerAngles().z;
    // An angle of -25 may be read back as 335; taking off 360 restores the sign that the tilt
    // checks depend on.
    return z > 180.f ? z - 360.f : z;
}

}  // namespace

// Adds what a stack is configured with: an anchor to parent the items, a label for the full state
// and a target for the label to face.
class StackTest : public ItemFixture {
protected:
    Transform* anchor = nullptr;
    CarriedMaxIdentifier* label = nullptr;
    Transform* labelTarget = nullptr;

    void SetUp() override {
        ItemFixture::SetUp();
        anchor = &scene.CreateObject("anchor").transform();
        // Away from the origin, so that a local position mistaken for a world one would fail the
        // checks.
        anchor->SetPosition({10.f, 0.f, 0.f});
        GameObject& labelObject = scene.CreateObject("label");
        label = labelObject.AddComponent<CarriedMaxIdentifier>();
        // Starts hidden, so a label seen later was shown by the stack.
        labelObject.SetActive(false);
        labelTarget = &scene.CreateObject("camera").transform();
        labelTarget->SetPosition({10.f, 5.f, -10.f});
    }
};

TEST_F(StackTest, PushLaysItemsOutByOffsetAndLandsAfterTime) {
    ObjectPool& pool = PoolOf<CarriedWheat>();
    CarriedObjectsStack stack;
    stack.Configure(anchor, {0.f, 0.5f, 0.f}, 3);
    stack.Init();
    std::vector<int> seenIndexAtPush;
    std::vector<BaseCarriedObject*> landed;
    // The handler reads the index during the push itself, which is how the test can tell that the
    // event comes before the count goes up.
    stack.SuccessPushEvent.Subscribe([&](BaseCarriedObject*) { seenIndexAtPush.push_back(stack.CurrentPlaceIndex()); });
    stack.PlaceOnPosisitionEvent.Subscribe([&](BaseCarriedObject* i) { landed.push_back(i); });

    auto* a = Spawn<CarriedWheat>(pool);
    auto* b = Spawn<CarriedWheat>(pool);
    stack.Push(a, 1.f, 0.5f);
    stack.Push(b, 1.f, 0.5f);
    EXPECT_EQ(seenIndexAtPush, (std::vector<int>{0, 1}));  // handlers see the stack before the push
    EXPECT_EQ(stack.Count(), 2);
    EXPECT_EQ(stack.CurrentPlaceIndex(), 2);
    // This call removes the items it returns. With none landed it must return nothing and leave
    // both in place, as the next count confirms.
    EXPECT_TRUE(stack.GetAllArrived().empty());  // both still in flight
    EXPECT_EQ(stack.Count(), 2);
    EXPECT_EQ(&a->transform().Parent()->gameObject(), &anchor->gameObject());

    // 29 frames make 0.483 s, just short of the 0.5 s flight.
    Frames(29);
    EXPECT_TRUE(landed.empty());
    Frames(1);  // 30 frames of 1/60 s reach 0.5 s
    EXPECT_EQ(landed, (std::vector<BaseCarriedObject*>{a, b}));
    EXPECT_EQ(stack.ArrivedConsumableObject().size(), 2u);
    ExpectNear(a->transform().LocalPosition(), {0.f, 0.f, 0.f});
    // The second item has place index 1, so it lies one offset of 0.5 above the first.
    ExpectNear(b->transform().LocalPosition(), {0.f, 0.5f, 0.f});
}

TEST_F(StackTest, PushOntoZeroCapacityDoesNothing) {
    ObjectPool& pool = PoolOf<CarriedWheat>();
    CarriedObjectsStack stack;
    // With a capacity of 0 the stack is full from the start, so the push is refused before the
    // item is parented, moved or announced. A null item is ignored in the same way.
    stack.Configure(anchor, {}, 0);
    stack.Init();
    int events = 0;
    stack.SuccessPushEvent.Subscribe([&](BaseCarriedObject*) { ++events; });
    auto* wheat = Spawn<CarriedWheat>(pool);
    const Vector3 before = wheat->transform().Position();
    stack.Push(wheat, 1.f, 0.1f);
    stack.Push(nullptr, 1.f, 0.1f);
    EXPECT_EQ(events, 0);
    EXPECT_EQ(stack.Count(), 0);
    EXPECT_EQ(wheat->transform().Parent(), nullptr);
    EXPECT_EQ(wheat->transform().Position(), before);
}

TEST_F(StackTest, FullLabelShowsExactlyWhenFullAndHidesOnRemoval) {
    ObjectPool& pool = PoolOf<CarriedWheat>(1.f, {}, 0, 4);
    GathererObjectsStack stack;
    stack.Configure(anchor, {}, 2, label, labelTarget);
    stack.Init();
    auto shown = [&] { return label->gameObject().ActiveSelf(); };

    stack.Push(Spawn<CarriedWheat>(pool), 1.f, 0.1f);
    EXPECT_FALSE(shown());
    stack.Push(Spawn<CarriedWheat>(pool), 1.f, 0.1f);
    EXPECT_TRUE(shown());
    stack.Push(Spawn<CarriedWheat>(pool), 1.f, 0.1f);  // refused: stays shown
    EXPECT_TRUE(shown());
    EXPECT_EQ(stack.Count(), 2);

    struct Case {
        const char* name;
        void (*remove)(GathererObjectsStack&);
        bool hides;
    };
    // The expected result belongs to the call, not to the count: GetAll empties the stack and
    // still leaves the label showing. The UpgradeCapacity row leaves room for two, since the rows
    // after it fill the stack with two items again.
    const Case cases[] = {
        {"Pop", [](GathererObjectsStack& s) { s.Pop(); }, true},
        {"GetItemOfType", [](GathererObjectsStack& s) { s.GetItemOfType(ConsumableType::Wheat); }, true},
        {"UpgradeCapacity", [](GathererObjectsStack& s) { s.UpgradeCapacity(2); }, true},
        {"Clear", [](GathererObjectsStack& s) { s.Clear(); }, true},
        {"GetAll", [](GathererObjectsStack& s) { s.GetAll(); }, false},
        {"GetAllArrived", [](GathererObjectsStack& s) { s.GetAllArrived(); }, false},
    };
    for (const Case& c : cases) {
        // Empties the stack of whatever the row before left in it, so two pushes always fill it.
        for (BaseCarriedObject* item : stack.GetAll()) item->Despawn();
        stack.Push(Spawn<CarriedWheat>(pool), 1.f, 0.1f);
        stack.Push(Spawn<CarriedWheat>(pool), 1.f, 0.1f);
        // Six frames are the 0.1 s flight, so both items have landed and GetAllArrived has
        // something to take.
        Frames(6);
        ASSERT_TRUE(shown()) << c.name;
        c.remove(stack);
        EXPECT_EQ(shown(), !c.hides) << c.name;
    }
}

TEST_F(StackTest, LabelSitsOnTopOfTheTopItemAndFacesItsTarget) {
    ObjectPool& milk = PoolOf<CarriedMilk>(0.8f);
    ItemTesting::Set(*label, 0.4f, {}, 0);
    GathererObjectsStack stack;
    // The offset is zero, so only the items' own heights can lift the second milk and the label.
    stack.Configure(anchor, {}, 2, label, labelTarget);
    stack.Init();
    stack.Push(Spawn<CarriedMilk>(milk), 1.f, 0.1f);
    stack.Push(Spawn<CarriedMilk>(milk), 1.f, 0.1f);
    Frames(10);
    // Base of the top milk (0.8) + half its height + half the label's.
    ExpectNear(label->transform().LocalPosition(), {0.f, 0.8f + 0.4f + 0.2f, 0.f});
    const Vector3 toTarget = (labelTarget->Position() - label->transform().Position()).Normalized();
    ExpectNear(label->transform().Forward(), toTarget);
}

// Fills the same stack three times and checks that the label's look-at tween is replaced and not
// piled up.
TEST_F(StackTest, RefillingKeepsOneLookAtOnTheLabelAndAGathererStackScalesItToOne) {
    struct Case {
        const char* name;
        bool gatherer;
        float scaleAfterFill;
    };
    const Case cases[] = {{"plain", false, 0.5f}, {"gatherer", true, 1.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ObjectPool& pool = PoolOf<CarriedWheat>(1.f, {}, 0, 2);
        std::unique_ptr<CarriedObjectsStack> stack =
            c.gatherer ? std::make_unique<GathererObjectsStack>() : std::make_unique<CarriedObjectsStack>();
        stack->Configure(anchor, {0.f, 1.f, 0.f}, 2, label, labelTarget);
        stack->Init();
        // Starting from 0.5 separates the two stacks: the plain one leaves the scale as it is, the
        // gatherer's sets it to 1.
        label->transform().SetLocalScale({0.5f, 0.5f, 0.5f});
        for (int fill = 0; fill < 3; ++fill) {
            while (!stack->IsFull()) stack->Push(Spawn<CarriedWheat>(pool), 1.f, 0.1f);
            Frames(10);
            ASSERT_TRUE(label->gameObject().ActiveSelf());
            // Makes room for the next fill. Nothing is popped after the last one, so the label is
            // still showing and its tween still running at the checks below.
            if (fill < 2) stack->Pop()->Despawn();
        }
        EXPECT_NEAR(label->transform().LocalScale().x, c.scaleAfterFill, 1e-4f);
        // Kill returns how many tweens it stopped. Look-ats left over from the earlier fills would
        // make it more than 1.
        EXPECT_EQ(engine.Tweens().Kill(&label->transform()), 1);  // the one look-at of the last fill
        stack->Clear();
    }
}

TEST_F(StackTest, AnInstantJumpLandsInsidePushAndArrives) {
    ObjectPool& pool = PoolOf<CarriedWheat>(1.f, {}, 0, 2);
    CarriedObjectsStack stack;
    stack.Configure(anchor, {0.f, 0.5f, 0.f}, 3);
    stack.Init();
    std::vector<BaseCarriedObject*> landed;
    stack.PlaceOnPosisitionEvent.Subscribe([&](BaseCarriedObject* i) { landed.push_back(i); });
    auto* wheat = Spawn<CarriedWheat>(pool);
    // A flight time of 0 completes within the call, with no frame stepped, so the item must
    // already be in the stack's lists when the landing is announced.
    stack.Push(wheat, 1.f, 0.f);
    EXPECT_EQ(landed, (std::vector<BaseCarriedObject*>{wheat}));
    EXPECT_EQ(stack.ArrivedConsumableObject(), (std::vector<BaseCarriedObject*>{wheat}));
    // Takes the landed item out, which leaves the stack empty.
    EXPECT_EQ(stack.GetAllArrived(), (std::vector<BaseCarriedObject*>{wheat}));
    EXPECT_TRUE(stack.IsEmpty());
}

TEST_F(StackTest, TakingTheUpperWheatRelaysTheCornOneWheatUpWithPositiveTilt) {
    ObjectPool& wheat = PoolOf<CarriedWheat>(0.5f, {0.f, 0.f, 10.f});
    ObjectPool& corn = PoolOf<CarriedCorn>(0.7f, {0.f, 0.f, 20.f});
    GathererObjectsStack stack;
    stack.Configure(anchor, {}, 5);
    stack.Init();
    auto* lower = Spawn<CarriedWheat>(wheat);
    auto* upper = Spawn<CarriedWheat>(wheat);
    auto* c = Spawn<CarriedCorn>(corn);
    stack.Push(lower, 1.f, 0.1f);
    stack.Push(upper, 1.f, 0.1f);
    stack.Push(c, 1.f, 0.1f);
    Frames(10);

    // The search runs from the top, so the upper wheat is returned and the lower one stays.
    EXPECT_EQ(stack.GetItemOfType(ConsumableType::Wheat), upper);
    EXPECT_EQ(stack.ConsumableObjects(), (std::vector<BaseCarriedObject*>{lower, c}));
    Frames(10);
    // Only the lower wheat is left beneath the corn, so it comes down from 1.0 to 0.5.
    ExpectNear(c->transform().LocalPosition(), {0.f, 0.5f, 0.f});
    EXPECT_NEAR(TiltZ(*c), 20.f, 1e-3f);
    // A kind the stack does not hold gives null.
    EXPECT_EQ(stack.GetItemOfType(ConsumableType::Egg), nullptr);
}

// With the bread gone, all three remaining items move and their tilts alternate from the bottom:
// -15, 15, -25. In the test above the corn is second from the bottom, which is why its tilt is
// positive there.
TEST_F(StackTest, TakingTheBottomOfAMixedPileRelaysEveryItemAbove) {
    ObjectPool& bread = PoolOf<CarriedBread>(0.3f);
    ObjectPool& milk = PoolOf<CarriedMilk>(0.8f, {0.f, 0.f, 15.f});
    ObjectPool& corn = PoolOf<CarriedCorn>(0.6f, {0.f, 0.f, 25.f});
    GathererObjectsStack stack;
    stack.Configure(anchor, {}, 5);
    stack.Init();
    auto* b = Spawn<CarriedBread>(bread);
    auto* lowerMilk = Spawn<CarriedMilk>(milk);
    auto* upperMilk = Spawn<CarriedMilk>(milk);
    auto* c = Spawn<CarriedCorn>(corn);
    for (BaseCarriedObject* item : {static_cast<BaseCarriedObject*>(b), static_cast<BaseCarriedObject*>(lowerMilk),
                                    static_cast<BaseCarriedObject*>(upperMilk), static_cast<BaseCarriedObject*>(c)})
        stack.Push(item, 1.f, 0.1f);
    Frames(10);
    ExpectNear(c->transform().LocalPosition(), {0.f, 0.3f + 0.8f + 0.8f, 0.f});  // jump target: sum of heights below

    EXPECT_EQ(stack.GetItemOfType(ConsumableType::Bread), b);
    Frames(10);
    // The mean height of milk and corn, 0.7. It sets the expected places of both milks: 0.7 for
    // the lower and 0.8 + 0.7 = 1.5 for the upper. The corn is expected at the two milk heights,
    // 1.6.
    const float mixed = (0.8f + 0.6f) / 2.f;
    ExpectNear(c->transform().LocalPosition(), {0.f, 1.6f, 0.f});
    EXPECT_NEAR(TiltZ(*c), -25.f, 1e-3f);
    ExpectNear(upperMilk->transform().LocalPosition(), {0.f, 0.8f + mixed, 0.f});
    EXPECT_NEAR(TiltZ(*upperMilk), 15.f, 1e-3f);
    ExpectNear(lowerMilk->transform().LocalPosition(), {0.f, mixed, 0.f});
    EXPECT_NEAR(TiltZ(*lowerMilk), -15.f, 1e-3f);
}

TEST_F(StackTest, GetAllArrivedTakesLandedItemsOnlyAndLateLandingsStillArrive) {
    ObjectPool& pool = PoolOf<CarriedWheat>(1.f, {}, 0, 3);
    CarriedObjectsStack stack;
    stack.Configure(anchor, {0.f, 1.f, 0.f}, 3);
    stack.Init();
    auto* first = Spawn<CarriedWheat>(pool);
    stack.Push(first, 1.f, 0.1f);
    // Lets the first item land before the second is pushed, so one has arrived and one is in
    // flight.
    Frames(6);
    auto* late = Spawn<CarriedWheat>(pool);
    stack.Push(late, 1.f, 0.1f);
    EXPECT_EQ(stack.GetAllArrived(), (std::vector<BaseCarriedObject*>{first}));
    EXPECT_EQ(stack.ConsumableObjects(), (std::vector<BaseCarriedObject*>{late}));
    // The index falls back to the number of items left, so the next push goes on top of the late
    // one.
    EXPECT_EQ(stack.CurrentPlaceIndex(), 1);
    Frames(6);
    // The late item lands after the lists were changed and must still be counted as arrived.
    EXPECT_EQ(stack.ArrivedConsumableObject(), (std::vector<BaseCarriedObject*>{late}));
}

TEST_F(StackTest, AfterGetAllTheStackAcceptsMaxSizeNewItems) {
    ObjectPool& pool = PoolOf<CarriedWheat>(1.f, {}, 0, 4);
    CarriedObjectsStack stack;
    stack.Configure(anchor, {}, 2);
    stack.Init();
    // An empty stack answers with false, 0 and null instead of failing.
    EXPECT_FALSE(stack.HasItemOfType(ConsumableType::Wheat));
    EXPECT_EQ(stack.GetCountOf(ConsumableType::Wheat), 0);
    EXPECT_EQ(stack.Pop(), nullptr);
    stack.Push(Spawn<CarriedWheat>(pool), 1.f, 0.1f);
    stack.Push(Spawn<CarriedWheat>(pool), 1.f, 0.1f);
    EXPECT_TRUE(stack.IsFull());
    EXPECT_EQ(stack.GetAll().size(), 2u);
    EXPECT_EQ(stack.CurrentPlaceIndex(), 0);
    EXPECT_TRUE(stack.IsEmpty());
    // These two are accepted only if GetAll also reset the place index; with the old value of 2
    // the stack would still count as full.
    stack.Push(Spawn<CarriedWheat>(pool), 1.f, 0.1f);
    stack.Push(Spawn<CarriedWheat>(pool), 1.f, 0.1f);
    EXPECT_EQ(stack.Count(), 2);
    EXPECT_EQ(stack.GetCountOf(ConsumableType::Wheat), 2);
}

TEST_F(StackTest, NothingLandsForAnItemDespawnedOrTakenInFlight) {
    ObjectPool& pool = PoolOf<CarriedWheat>(1.f, {}, 0, 2);
    CarriedObjectsStack stack;
    stack.Configure(anchor, {}, 3);
    stack.Init();
    int landings = 0;
    stack.PlaceOnPosisitionEvent.Subscribe([&](BaseCarriedObject*) { ++landings; });
    auto* despawned = Spawn<CarriedWheat>(pool);
    auto* taken = Spawn<CarriedWheat>(pool);
    stack.Push(despawned, 1.f, 0.2f);
    stack.Push(taken, 1.f, 0.2f);
    // Three frames are 0.05 s of the 0.2 s flight, so both items are in the air when one is taken
    // and the other despawned.
    Frames(3);
    stack.GetItemOfType(ConsumableType::Wheat);  // the top one: `taken`
    // Despawning stops the item's tween, so its landing is never announced.
    despawned->Despawn();
    Frames(30);
    EXPECT_EQ(landings, 1);  // only the taken one still announces its landing
    // The taken item finishes its flight but no longer belongs to the stack, so it must not be
    // listed as arrived.
    EXPECT_TRUE(stack.ArrivedConsumableObject().empty());
}

TEST_F(StackTest, ClearReturnsItemsToTheirPools) {
    ObjectPool& pool = PoolOf<CarriedWheat>(1.f, {}, 0, 2);
    CarriedObjectsStack stack;
    stack.Configure(anchor, {}, 2);
    stack.Init();
    stack.Push(Spawn<CarriedWheat>(pool), 1.f, 0.1f);
    stack.Push(Spawn<CarriedWheat>(pool), 1.f, 0.1f);
    EXPECT_EQ(pool.ActiveCount(), 2u);
    // Clear despawns the items as well as forgetting them, and does so even in mid-flight: no
    // frame has passed since the pushes.
    stack.Clear();
    EXPECT_EQ(pool.ActiveCount(), 0u);
    EXPECT_EQ(stack.Count(), 0);
}
