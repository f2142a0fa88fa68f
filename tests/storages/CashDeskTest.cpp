/*
 * Runs a counter assembled from parts that each take one kind, with carriers walking into a part's
 * volume and unloading there over time. The part decides whether it has capacity and keeps a
 * count, while the item itself is laid in one of the counter's stacks, which stand at the parts'
 * start points. An item is therefore counted by its part and by the counter, and taking it from
 * the counter has to lower both. Capacity goes from the counter to its parts, and the counter's
 * own maximum is their sum.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/math/Quaternion.h"
#include "storages/CarrierFixture.h"
#include "storages/CashTableStorage.h"
#include "storages/PartCashTableStorage.h"
#include "storages/SceneFields.h"

namespace {

// A counter with a bread part of two places and a milk part of one, the parts
// standing apart so that a carrier is in one volume at a time.
class CashDesk : public CarrierFixture {
protected:
    engine::ObjectPool& bread = PoolOf<CarriedBread>(8);
    engine::ObjectPool& milk = PoolOf<CarriedMilk>(4);
    PartCashTableStorage* breadPart = nullptr;
    PartCashTableStorage* milkPart = nullptr;
    CashTableStorage* counter = nullptr;
    int pace = 6;

    void SetUp() override {
        CarrierFixture::SetUp();
        breadPart = &Part("BreadPart", ConsumableType::Bread, 2, {0.f, 0.f, 0.f});
        milkPart = &Part("MilkPart", ConsumableType::Milk, 1, {10.f, 0.f, 0.f});
        // The parts have to exist before this, because the counter's fields refer to them by
        // object name. It starts without stacks and gains them from the parts.
        counter = &Make<CashTableStorage>("Counter", {.stacks = 0}, [](CashTableStorage& c) {
            SetFields(c, {{"_partsStorage", {"BreadPart", "MilkPart"}}, {"_jumpTime", 0.25}});
        });
        // The counter stands away from both parts, so a carrier unloading at a part is not inside
        // the counter's volume as well.
        counter->transform().SetPosition({0.f, 0.f, -20.f});
        pace = FramesFor(breadPart->TimeOffset());
    }

    PartCashTableStorage& Part(const std::string& name, ConsumableType type, int places, engine::Vector3 at,
                               int placeSize = 10) {
        auto& part = Make<PartCashTableStorage>(name, {.stacks = places, .stackSize = placeSize, .type = type});
        part.transform().SetPosition(at);
        return part;
    }

    // From now on `loaded` lists every item the parts load, in loading order.
    void RecordLoads() {
        // Subscribe before the first load, since items loaded earlier are not added afterwards.
        for (PartCashTableStorage* part : {breadPart, milkPart}) {
            part->LoadingEvent.Subscribe([this](BaseCarriedObject* item) { loaded.push_back(item); });
        }
    }
    std::vector<BaseCarriedObject*> loaded;

    void Load(BaseGatherer& carrier, PartCashTableStorage& part, int items) {
        Enter(carrier, part);
        // One frame lets the volume notice the carrier, then each item takes one pace. The frame
        // after leaving lets the volume notice the departure before the carrier goes on to another
        // part.
        Frames(1 + items * pace);
        Leave(carrier);
        Frames(1);
    }
};

}  // namespace

TEST_F(CashDesk, TheCounterHoldsEveryPlaceOfItsPartsOnce) {
    // The order follows the list of parts: 0 and 1 are the bread places and 2 is the milk place.
    // Later tests rely on these indexes.
    ASSERT_EQ(counter->Stacks().size(), 3u);
    EXPECT_EQ(counter->Stacks()[0]->StartPoint(), breadPart->Stacks()[0]->StartPoint());
    EXPECT_EQ(counter->Stacks()[1]->StartPoint(), breadPart->Stacks()[1]->StartPoint());
    EXPECT_EQ(counter->Stacks()[2]->StartPoint(), milkPart->Stacks()[0]->StartPoint());

    // A counter that already has a place at a part's start point keeps its own.
    auto& shared = Part("TeaPart", ConsumableType::TeaCup, 1, {20.f, 0.f, 0.f});
    auto& second = Make<CashTableStorage>("SecondCounter", {.stacks = 0}, [](CashTableStorage& c) {
        // The path names the very start point of the tea part's place, so the part's place must
        // not be added a second time. The size of 4 tells the counter's own stack from the part's,
        // which holds 10.
        SetFields(c, {{"_partsStorage", {"TeaPart"}}, {"_stacks", {{{"_maxSize", 4}, {"_startPoint", "TeaPart/Stack0"}}}}});
    });
    ASSERT_EQ(second.Stacks().size(), 1u);
    EXPECT_EQ(second.Stacks()[0]->MaxSize(), 4);
    EXPECT_EQ(second.Stacks()[0]->StartPoint(), shared.Stacks()[0]->StartPoint());
}

TEST_F(CashDesk, AKindFillsItsPlacesEvenlyAndEveryPlacementIsAnnounced) {
    counter->UpgradeCapacity(10);
    auto& player = MakeGatherer("Player");
    Give<CarriedBread>(player, bread, 4);
    Give<CarriedMilk>(player, milk, 2);
    // The milk given last is handed over first, so this tilted item becomes loaded[0], whose
    // rotation is checked at the end.
    ItemTesting::SetRotationInStack(*player.Stack().ConsumableObjects().back(), {0.f, 0.f, 12.f});
    RecordLoads();
    int placed = 0;
    counter->PushEvent.Subscribe([&] { ++placed; });
    std::vector<float> handedTimes;
    breadPart->PushEvent.Subscribe([&](BaseCarriedObject*, float, float time) { handedTimes.push_back(time); });

    Load(player, *milkPart, 2);
    Load(player, *breadPart, 4);

    ASSERT_EQ(loaded.size(), 6u);
    std::vector<int> places;
    for (BaseCarriedObject* item : loaded) places.push_back(StackOf(*counter, item));
    // Both milks share the only milk place, 2, while the four breads alternate between places 0
    // and 1.
    EXPECT_EQ(places, (std::vector<int>{2, 2, 0, 1, 0, 1}));
    EXPECT_EQ(placed, 6);
    // Four entries, not six, because only the bread part is listened to here.
    EXPECT_EQ(handedTimes, std::vector<float>(4, breadPart->JumpTime()));
    EXPECT_EQ(counter->Count(), 6);
    EXPECT_EQ(breadPart->Count(), 4);
    EXPECT_EQ(milkPart->Count(), 2);
    EXPECT_EQ(counter->GetCountOf(ConsumableType::Bread), 4);
    EXPECT_EQ(breadPart->Stacks()[0]->Count(), 0);  // a part keeps only the books
    EXPECT_EQ(loaded[2]->transform().Parent(), breadPart->Stacks()[0]->StartPoint());

    // Laid down upright, then turned to the item's own tilt over the counter's jump time.
    const engine::Quaternion tilted = engine::Quaternion::Euler({0.f, 0.f, 12.f});
    // For unit quaternions a dot product near 1 means the same orientation; the margin allows for
    // rounding. The milk was loaded first, so its turn has ended while the bread was being
    // unloaded.
    EXPECT_GT(engine::Quaternion::Dot(loaded[0]->transform().LocalRotation(), tilted), 0.99999f);
}

TEST_F(CashDesk, APartTakesNothingPastItsCapacity) {
    // Each part gets room for 2, which gives the counter 4. The third bread is therefore held back
    // by the part's limit, not the counter's.
    counter->UpgradeCapacity(2);
    auto& player = MakeGatherer("Player");
    Give<CarriedBread>(player, bread, 3);

    Load(player, *breadPart, 3);
    EXPECT_EQ(breadPart->Count(), 2);
    EXPECT_TRUE(breadPart->IsFull());
    EXPECT_EQ(counter->Count(), 2);
    EXPECT_EQ(player.Stack().Count(), 1);
}

TEST_F(CashDesk, CapacityUpgradesGoToEveryPartAndSumUp) {
    const struct {
        int value;
        int parts;
        int counter;
    } steps[] = {{10, 10, 20}, {12, 12, 24}, {12, 12, 24}};
    // The repeated 12 shows that the counter's maximum is worked out afresh from its parts: 12 +
    // 12 = 24 again, not added to the previous total.
    for (const auto& step : steps) {
        counter->UpgradeCapacity(step.value);
        EXPECT_EQ(breadPart->MaxCount(), step.parts);
        EXPECT_EQ(milkPart->MaxCount(), step.parts);
        EXPECT_EQ(counter->MaxCount(), step.counter) << "after UpgradeCapacity(" << step.value << ")";
    }
    counter->UpgradeSpeed(3.f);
    EXPECT_EQ(counter->MaxCount(), 24);
}

TEST_F(CashDesk, PlacesGrowWithTheCapacitySoNoCountedItemIsLeftLyingAbout) {
    // Two places of two hold only 4 items, one fewer than the capacity of 5 set below.
    auto& tea = Part("TeaPart", ConsumableType::TeaCup, 2, {20.f, 0.f, 0.f}, 2);
    auto& desk = Make<CashTableStorage>("TeaCounter", {.stacks = 0},
                                        [](CashTableStorage& c) { SetFields(c, {{"_partsStorage", {"TeaPart"}}}); });
    desk.UpgradeCapacity(5);
    // Five items over two places need 5 / 2 rounded up, so each place grows from 2 to 3.
    EXPECT_EQ(desk.Stacks()[0]->MaxSize(), 3);
    EXPECT_EQ(desk.Stacks()[1]->MaxSize(), 3);
    auto& player = MakeGatherer("Player");
    Give<CarriedTeaCup>(player, PoolOf<CarriedTeaCup>(5), 5);

    Load(player, tea, 5);
    EXPECT_EQ(desk.Count(), 5);
    // The counted and the really stacked items must agree; without the larger places the fifth cup
    // would be counted but lie in no stack.
    EXPECT_EQ(desk.GetCount(), 5);
}

TEST_F(CashDesk, TakingAKindUncountsItOnTheCounterAndItsPart) {
    counter->UpgradeCapacity(10);
    auto& player = MakeGatherer("Player");
    Give<CarriedBread>(player, bread, 3);
    Give<CarriedMilk>(player, milk, 1);
    RecordLoads();
    Load(player, *milkPart, 1);
    Load(player, *breadPart, 3);
    ASSERT_EQ(loaded.size(), 4u);

    // Asking for a kind that isn't there gives null and leaves the count alone.
    EXPECT_EQ(counter->GetObjectOf(ConsumableType::Corn), nullptr);
    EXPECT_EQ(counter->Count(), 4);

    // Bread lies first, second, first: the last place holding bread gives first.
    EXPECT_EQ(counter->GetObjectOf(ConsumableType::Bread), loaded[2]);
    EXPECT_EQ(counter->Count(), 3);
    EXPECT_EQ(breadPart->Count(), 2);
    // Place 1 has no bread left, so place 0 gives its top item, loaded[3], and then loaded[1] from
    // beneath it. loaded[0] is the milk.
    EXPECT_EQ(counter->GetObjectOf(ConsumableType::Bread), loaded[3]);
    EXPECT_EQ(counter->GetObjectOf(ConsumableType::Bread), loaded[1]);
    EXPECT_FALSE(counter->HasItemOf(ConsumableType::Bread));
    EXPECT_TRUE(counter->HasItemOf(ConsumableType::Milk));
    EXPECT_FALSE(counter->IsEmpty());

    // A request after the last bread must not push the part's count below 0.
    EXPECT_EQ(counter->GetObjectOf(ConsumableType::Bread), nullptr);
    EXPECT_EQ(breadPart->Count(), 0);
    EXPECT_EQ(counter->GetObjectOf(ConsumableType::Milk), loaded[0]);
    EXPECT_TRUE(counter->IsEmpty());
    EXPECT_EQ(counter->Count(), 0);
}
