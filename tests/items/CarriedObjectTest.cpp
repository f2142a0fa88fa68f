/*
 * Checks what a pooled item resets between two spawns, and that kind names convert to kinds and
 * back. Both pool tests use a pool of one object, so the second spawn returns the same object and
 * a leftover price, scale or position tween would show on it.
 */
#include "items/ItemFixture.h"

using namespace engine;

TEST_F(ItemFixture, SpawnRestoresTemplatePriceAndScaleAndRemembersPool) {
    ObjectPool& pool = PoolOf<CarriedBread>(1.f, {}, 15, 1);
    CarriedBread* bread = Spawn<CarriedBread>(pool);
    EXPECT_EQ(bread->ConsumableType(), ConsumableType::Bread);
    EXPECT_EQ(bread->Cost(), 15);
    EXPECT_EQ(bread->Pool(), &pool);
    // Despawn has to put the price back to 15 at once; the scale is checked after the next spawn.
    bread->SetCost(99);
    bread->transform().SetLocalScale({0.3f, 0.3f, 0.3f});
    bread->Despawn();
    EXPECT_FALSE(bread->gameObject().ActiveSelf());
    EXPECT_EQ(bread->Pool(), nullptr);
    EXPECT_EQ(bread->Cost(), 15);

    CarriedBread* again = Spawn<CarriedBread>(pool);
    ASSERT_EQ(again, bread);
    EXPECT_EQ(again->Cost(), 15);
    EXPECT_EQ(again->transform().LocalScale(), (Vector3{2.f, 2.f, 2.f}));
}

TEST_F(ItemFixture, DespawnInMidTweenStopsItWhereItIs) {
    ObjectPool& pool = PoolOf<CarriedEgg>(1.f, {}, 0, 1);
    CarriedEgg* egg = Spawn<CarriedEgg>(pool);
    engine.Tweens().Scale(egg->transform(), 0.f, 1.f);
    engine.Tweens().LocalJump(egg->transform(), {5.f, 0.f, 0.f}, 2.f, 1, 1.f);
    // Ten frames are a sixth of the 1 s tweens, so both are cut off well before their ends.
    Frames(10);
    egg->Despawn();
    EXPECT_EQ(engine.Tweens().ActiveCount(), 0u);
    const Vector3 where = egg->transform().LocalPosition();
    Frames(60);
    EXPECT_EQ(egg->transform().LocalPosition(), where);
    CarriedEgg* again = Spawn<CarriedEgg>(pool);
    EXPECT_EQ(again->transform().LocalScale(), (Vector3{2.f, 2.f, 2.f}));
}

TEST(ConsumableTypeNames, RoundTripEveryKind) {
    // The catalogue's numbers run 0 .. size-1; the first past its end has no name.
    const int kinds = static_cast<int>(EnumEntries(ConsumableType{}).size());
    // Keeps the loop from passing over a list that is empty or cut short.
    ASSERT_GT(kinds, 28);
    for (int i = 0; i < kinds; ++i) {
        const auto type = static_cast<ConsumableType>(i);
        const auto name = ConsumableTypeName(type);
        ASSERT_FALSE(name.empty()) << i;
        EXPECT_EQ(ConsumableTypeFromName(name), type);
    }
    EXPECT_EQ(ConsumableTypeName(ConsumableType::Yougurt), "Yougurt");
    EXPECT_EQ(static_cast<int>(ConsumableType::MushroomPizza), 27);
    EXPECT_FALSE(ConsumableTypeFromName("Yogurt").has_value());
    // One past the end and one below the start both give an empty name.
    EXPECT_TRUE(ConsumableTypeName(static_cast<ConsumableType>(kinds)).empty());
    EXPECT_TRUE(ConsumableTypeName(static_cast<ConsumableType>(-1)).empty());
}
