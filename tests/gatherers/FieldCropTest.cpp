/*
 * Checks how plants and money pickups turn into carried items, from a direct Take up to a carrier
 * walking into a trigger volume. The tests build their objects in the fixture's level, usually
 * hand the plant a factory bound to an item pool, wake the scene and then step frames where time
 * matters. Take draws from that pool, so the pool's active count tells how many items were really
 * made. The walking tests share one plant and one carrier and count frames, because trigger entry
 * and regrowth both advance with the engine's steps.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "GathererFixture.h"
#include "items/AvailableConsumables.h"
#include "items/Money.h"
#include "items/Plants.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/TriggerWorld.h"

using namespace engine;

namespace {

// Adds nothing to GathererLevel; being a template is what lets the suite run once for each listed
// type, with that type as TypeParam.
template <class Plant>
class EveryPlant : public GathererLevel {};

// A typed test receives a single type per run, so the plant and the item it must yield travel
// together in one pair.
template <class P, class C>
struct PlantOf {
    using Plant = P;
    using Carried = C;
};

using Plants = ::testing::Types<PlantOf<Wheat, CarriedWheat>, PlantOf<Corn, CarriedCorn>,
                                PlantOf<Strawberry, CarriedStrawberry>, PlantOf<Tomato, CarriedTomato>,
                                PlantOf<Mushroom, CarriedMushroom>, PlantOf<Flower, CarriedFlower>,
                                PlantOf<CoffeeBeans, CarriedCoffeeBeans>>;
TYPED_TEST_SUITE(EveryPlant, Plants);

}  // namespace

TYPED_TEST(EveryPlant, YieldsANewItemOfItsClassAtItsPositionEveryTime) {
    using Plant = typename TypeParam::Plant;
    using Carried = typename TypeParam::Carried;
    // The fixture is a dependent base inside a typed test, so its members need this->, and a
    // member template with explicit arguments needs the template keyword to parse.
    ObjectPool& pool = this->template Pool<Carried>();
    GameObject& row = this->scene.CreateObject("Row");
    // The row stands at (3, 0, 4) and the plant sits at local (1, 0, 0) below it, which makes (4,
    // 0, 4) in the world. An item placed by the local position would fail the check.
    row.transform().SetPosition({3.f, 0.f, 4.f});
    Plant& plant = *this->scene.CreateObject("Plant", &row.transform()).template AddComponent<Plant>();
    plant.transform().SetLocalPosition({1.f, 0.f, 0.f});
    plant.Constructor(BaseCarriedObject::Factory<Carried>(pool));
    this->scene.Awaken();

    EXPECT_EQ(plant.ConsumableType(), Carried::Kind);
    BaseCarriedObject* first = plant.Take();
    // No frame passes between the two calls, yet the second one yields too: Take itself does not
    // wait for the plant to grow back.
    BaseCarriedObject* second = plant.Take();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_NE(dynamic_cast<Carried*>(first), nullptr);
    EXPECT_EQ(first->transform().Position(), (Vector3{4.f, 0.f, 4.f}));
    EXPECT_EQ(first->Pool(), &pool);
    EXPECT_EQ(pool.ActiveCount(), 2u);
}

class Crops : public GathererLevel {};

TEST_F(Crops, AnnounceTheirKindOnceBeforeTheirFirstFrame) {
    AvailableConsumables registry;
    std::vector<ConsumableType> announced;
    registry.SuccessAddConsumableEvent.Subscribe([&](ConsumableType kind) { announced.push_back(kind); });
    // Three plants but two kinds: the second wheat must not lead to a second announcement.
    for (const char* name : {"Wheat1", "Wheat2"}) scene.CreateObject(name).AddComponent<Wheat>()->Constructor(&registry);
    scene.CreateObject("Corn").AddComponent<Corn>()->Constructor(&registry);
    scene.Awaken();
    // Waking alone announces nothing, so a listener that subscribes after the scene wakes but
    // before the first frame still hears both kinds.
    EXPECT_TRUE(announced.empty());
    Frames(1);
    EXPECT_EQ(announced, (std::vector<ConsumableType>{ConsumableType::Wheat, ConsumableType::Corn}));
    EXPECT_TRUE(registry.HasItemOf(ConsumableType::Corn));
    EXPECT_FALSE(registry.HasItemOf(ConsumableType::Tomato));
    Frames(1);
    EXPECT_EQ(announced.size(), 2u);
}

TEST_F(Crops, APlantInALevelWithoutARegistryStillYields) {
    ObjectPool& pool = Pool<CarriedTomato>();
    Tomato& plant = *scene.CreateObject("Tomato").AddComponent<Tomato>();
    // This overload passes the item factory alone, so the plant has to get through its first frame
    // with no registry to announce itself to.
    plant.Constructor(BaseCarriedObject::Factory<CarriedTomato>(pool));
    scene.Awaken();
    Frames(1);
    EXPECT_NE(plant.Take(), nullptr);
}

TEST_F(Crops, APlantWithoutAPoolYieldsNothing) {
    // Constructor is not called, so there is no factory to draw from; Take must answer with null.
    Corn& plant = *scene.CreateObject("Corn").AddComponent<Corn>();
    scene.Awaken();
    EXPECT_EQ(plant.Take(), nullptr);
}

TEST_F(Crops, AMoneyPickupYieldsABillOfTheTemplateValue) {
    ObjectPool& bills = Pool<CarriedMoney>({0.1f, 1.f, {}, 25});
    GameObject& spot = scene.CreateObject("Coin");
    spot.transform().SetPosition({-2.f, 0.f, 1.f});
    Money& pickup = *spot.AddComponent<Money>();
    pickup.Constructor(BaseCarriedObject::Factory<CarriedMoney>(bills));
    scene.Awaken();

    BaseCarriedObject* bill = pickup.Take();
    ASSERT_NE(dynamic_cast<CarriedMoney*>(bill), nullptr);
    EXPECT_EQ(bill->Cost(), 25);
    EXPECT_EQ(bill->transform().Position(), spot.transform().Position());
    EXPECT_EQ(pickup.ConsumableType(), ConsumableType::Money);
    // A returned copy is handed out again by the pool, so a price changed to 7 must not survive
    // the round trip: the next Take has to show the template's 25.
    bill->SetCost(7);
    bill->Despawn();
    EXPECT_EQ(pickup.Take()->Cost(), 25);
}

// A field of one wheat plant with a trigger volume, and a carrier body that
// walks in and out of it.
class WalkThroughField : public GathererLevel {
protected:
    // As a member of the derived class it is built after the fixture's engine and destroyed before
    // it.
    TriggerWorld world{engine};
    ObjectPool& wheatPool = Pool<CarriedWheat>();
    HumanGatherer& carrier = MakeCarrier<HumanGatherer>("Worker", 2);
    std::vector<ConsumableType> gathered;
    Wheat* wheat = nullptr;

    void SetUp() override {
        carrier.gameObject().AddComponent<Rigidbody>()->SetIsKinematic(true);
        carrier.gameObject().AddComponent<CapsuleCollider>();
        GameObject& plant = scene.CreateObject("Wheat");
        plant.transform().SetPosition({5.f, 0.f, 0.f});
        auto* volume = plant.AddComponent<SphereCollider>();
        volume->SetIsTrigger(true);
        wheat = plant.AddComponent<Wheat>();
        wheat->Constructor(BaseCarriedObject::Factory<CarriedWheat>(wheatPool));
        scene.Awaken();
        carrier.GatherEvent.Subscribe([this](ConsumableType kind) { gathered.push_back(kind); });
    }
    // Moving the body is not enough: entering or leaving the volume is noticed during the frame
    // stepped afterwards.
    void WalkTo(float x) {
        carrier.transform().SetPosition({x, 0.f, 0.f});
        Frames(1);
    }
    // Frames of 1/60 s for the plant to grow back.
    int RegrowFrames() const { return static_cast<int>(std::ceil(wheat->RegrowTime() * 60.f - 1e-3f)); }
};

// Stepping back and forth at a field's edge harvests a plant once per
// regrowth, not once per step.
TEST_F(WalkThroughField, EachEntryHarvestsOneItemOnceThePlantHasGrownBackUntilTheStackIsFull) {
    // RegrowFrames takes off a thousandth before rounding up, so float error cannot add a frame. A
    // regrowth of 0.25 s would give 15, and even 15.0001 still rounds to 15.
    const int regrow = RegrowFrames();
    WalkTo(5.f);
    EXPECT_EQ(carrier.Stack().Count(), 1);
    EXPECT_FALSE(wheat->IsHarvestable());
    Frames(10);  // standing in the field harvests nothing more
    EXPECT_EQ(carrier.Stack().Count(), 1);
    // By the last of these entries 16 frames have gone by since the harvest, ten standing and six
    // stepping, so the checks below need a regrowth longer than that.
    for (int step = 0; step < 3; ++step) {
        WalkTo(0.f);
        WalkTo(5.f);
    }
    EXPECT_EQ(carrier.Stack().Count(), 1) << "the plant is still growing back";
    EXPECT_EQ(gathered.size(), 1u) << "an unripe plant is not even touched";

    WalkTo(0.f);
    Frames(regrow);
    EXPECT_TRUE(wheat->IsHarvestable());
    WalkTo(5.f);
    EXPECT_EQ(carrier.Stack().Count(), 2);
    WalkTo(0.f);
    Frames(regrow);
    WalkTo(5.f);  // full: nothing taken, the touch still reported, the plant left standing
    EXPECT_EQ(carrier.Stack().Count(), 2);
    EXPECT_TRUE(wheat->IsHarvestable());
    EXPECT_EQ(wheatPool.ActiveCount(), 2u);
    EXPECT_EQ(gathered.size(), 3u);
}

// The regrowth is the plant's own: the same plant harvested by Take, switched
// off while it grows and back on, or ended early by whoever shows it growing.
TEST_F(WalkThroughField, APlantGrowsBackAfterItsRegrowTime) {
    const int regrow = RegrowFrames();
    ASSERT_NE(wheat->Take(), nullptr);
    Frames(regrow - 1);
    EXPECT_FALSE(wheat->IsHarvestable());
    Frames(2);  // the summed frame times may fall a hair short of the last frame
    EXPECT_TRUE(wheat->IsHarvestable());

    ASSERT_NE(wheat->Take(), nullptr);
    // No frame runs between Take and switching off, so the whole regrowth is still due once the
    // plant is back on.
    wheat->gameObject().SetActive(false);
    Frames(2 * regrow);
    wheat->gameObject().SetActive(true);
    EXPECT_FALSE(wheat->IsHarvestable()) << "no growing while switched off";
    Frames(regrow + 1);
    EXPECT_TRUE(wheat->IsHarvestable());

    ASSERT_NE(wheat->Take(), nullptr);
    wheat->SetGrown(true);
    EXPECT_TRUE(wheat->IsHarvestable());
    // Running on past the normal regrowth shows that ending it early leaves nothing behind that
    // could turn the plant unripe again.
    Frames(regrow);
    EXPECT_TRUE(wheat->IsHarvestable());
}
