/*
 * Checks how a cart and a table count their goods, above all where that count differs from the
 * number of items lying on the stacks. In a cart a big item weighs more than one unit and gives
 * back the same weight when taken; at a table the count records deliveries, so taking a dish
 * leaves it alone. A table also answers whether a kind is still needed, which it reads from its
 * orders. Items are spawned from the fixture's pools and pushed directly, and frames run only
 * where a jump has to finish.
 */
#include <gtest/gtest.h>

#include <vector>

#include "items/Order.h"
#include "items/GathererObjectsStack.h"
#include "storages/CartStorage.h"
#include "storages/StorageFixture.h"
#include "storages/TableStorage.h"

namespace {

class CartTest : public StorageFixture {
protected:
    engine::ObjectPool& bread = PoolOf<CarriedBread>();
    engine::ObjectPool& pizza = PoolOf<CarriedPizza>();

    // Two ordinary stacks and one big stack, with pizza as the only big kind; bread therefore goes
    // to an ordinary stack. The stack size of 1 given here does not last: the cart's stacks report
    // kCapacity.
    CartStorage& Cart() {
        return Make<CartStorage>("Cart", {.stacks = 2, .stackSize = 1}, [this](CartStorage& cart) {
            StorageTesting::AddBigStack(cart, scene.CreateObject("Big", &cart.transform()).transform());
            StorageTesting::SetBigConsumables(cart, {ConsumableType::Pizza});
        });
    }
};

}  // namespace

TEST_F(CartTest, EveryStackHasRoomForAHundredUnits) {
    CartStorage& cart = Cart();
    // The cart's limit is one kCapacity for the whole cart, not the sum over its three stacks.
    EXPECT_EQ(cart.MaxCount(), CartStorage::kCapacity);
    EXPECT_EQ(cart.Count(), 0);
    for (const auto& stack : cart.Stacks()) EXPECT_EQ(stack->MaxSize(), CartStorage::kCapacity);
    for (const auto& stack : cart.BigStacks()) EXPECT_EQ(stack->MaxSize(), CartStorage::kCapacity);
}

TEST_F(CartTest, ABigItemCountsThreeTimesAndComesBackWhole) {
    CartStorage& cart = Cart();
    CarriedBread* loaf = Spawn<CarriedBread>(bread);
    CarriedPizza* big = Spawn<CarriedPizza>(pizza);
    cart.PushObject(loaf, 1.f, 0.1f);
    EXPECT_EQ(cart.Count(), 1);

    // The loaf's 1 and the pizza's 3 make 4, though only two objects are held. The pizza lies in
    // the big stack once.
    cart.PushObject(big, 1.f, 0.1f);
    EXPECT_EQ(cart.Count(), 4);
    EXPECT_EQ(cart.BigStacks()[0]->ConsumableObjects(), std::vector<BaseCarriedObject*>{big});
    EXPECT_EQ(big->transform().Parent(), cart.BigStacks()[0]->StartPoint());  // shown in the big stack

    // The last item in comes out first, and its full weight goes with it: 4 - 3 = 1.
    EXPECT_EQ(cart.GetObject(), big);
    EXPECT_EQ(cart.Count(), 1);
    EXPECT_TRUE(cart.BigStacks()[0]->IsEmpty());
    EXPECT_EQ(cart.GetObject(), loaf);
    EXPECT_EQ(cart.Count(), 0);
    // Taking from an empty cart gives null and must not push the count below zero.
    EXPECT_EQ(cart.GetObject(), nullptr);
    EXPECT_EQ(cart.Count(), 0);
}

TEST_F(CartTest, ItemsShrinkToTheirCartSizeOverTheJump) {
    CartStorage& cart = Cart();
    CarriedBread* loaf = Spawn<CarriedBread>(bread);
    ItemTesting::SetSizeInCart(*loaf, {0.5f, 0.5f, 0.5f});
    cart.PushObject(loaf, 1.f, 0.2f);
    // Runs just the frames of the 0.2 s jump; the scale is compared exactly, so it has to have
    // reached the cart size by then.
    Frames(FramesFor(0.2f));
    EXPECT_EQ(loaf->transform().LocalScale(), (engine::Vector3{0.5f, 0.5f, 0.5f}));
}

namespace {

class TableTest : public StorageFixture {
protected:
    Order& MakeOrder(ConsumableType kind, int count, int delivered) {
        auto& order = *scene.CreateObject("Order").AddComponent<Order>();
        order.SetConsumableType(kind);
        order.SetCount(count);
        order.SetCurrentCount(delivered);
        return order;
    }
};

}  // namespace

TEST_F(TableTest, NeedConsumableFollowsTheFirstOrderOfTheKind) {
    auto& table = Make<TableStorage>("Table");
    EXPECT_FALSE(table.NeedConsumable(ConsumableType::Pizza, false));  // no orders

    // The second pizza order lacks all 5. If it counted, a loader would be needed as well, so the
    // loading case shows that only the first pizza order is asked.
    table.SetOrders({&MakeOrder(ConsumableType::Coffee, 1, 1), &MakeOrder(ConsumableType::Pizza, 3, 2),
                     &MakeOrder(ConsumableType::Pizza, 5, 0)});
    struct Case {
        ConsumableType kind;
        bool isLoad;
        bool needed;
    };
    const std::vector<Case> cases{
        {ConsumableType::Pizza, false, true},   // 2 of 3: the waiter brings one more
        {ConsumableType::Pizza, true, false},   // a loader stops one short
        {ConsumableType::Coffee, false, false},  // complete
        {ConsumableType::Bread, false, false},  // nobody ordered it
    };
    for (const Case& c : cases) {
        EXPECT_EQ(table.NeedConsumable(c.kind, c.isLoad), c.needed)
            << ConsumableTypeName(c.kind) << (c.isLoad ? " loading" : " serving");
    }
    // With 1 of 3 delivered a loader may bring one more, since 1 + 1 is still below 3; at 2 of 3
    // it had to stop.
    table.Orders()[1]->SetCurrentCount(1);
    EXPECT_TRUE(table.NeedConsumable(ConsumableType::Pizza, true));
}

TEST_F(TableTest, TakingFromATableKeepsTheDeliveryCount) {
    engine::ObjectPool& coffee = PoolOf<CarriedCoffee>();
    auto& table = Make<TableStorage>("Table", {.stacks = 2, .stackSize = 2});
    table.UpgradeCapacity(4);
    CarriedCoffee* first = Spawn<CarriedCoffee>(coffee);
    CarriedCoffee* second = Spawn<CarriedCoffee>(coffee);
    table.PushObject(first, 1.f, 0.1f);
    table.PushObject(second, 1.f, 0.1f);

    EXPECT_EQ(table.GetObject(), second);
    EXPECT_EQ(table.GetObject(), first);
    EXPECT_EQ(table.GetObject(), nullptr);
    // Both dishes are gone, yet the count stays at the 2 delivered; the null above shows that it
    // says nothing about what is left to take.
    EXPECT_EQ(table.Count(), 2);
    EXPECT_EQ(table.CurrentStackIndex(), 0);
}
