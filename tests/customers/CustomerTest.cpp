// The customer's own rules: what an item adds to its bill, what goes into its
// box, one CompletedQuestEvent per box picked up, and a clean start for a
// customer taken again from the pool.
#include <gtest/gtest.h>

#include "CustomersFixture.h"

using namespace engine;

namespace {

class Customer : public CustomersShop {
protected:
    ObjectPool& customers = CustomerPool<Consumer>();

    Consumer& Spawn() { return *customers.Spawn().GetComponent<Consumer>(); }
    // Goods the customer has picked up itself, on its own stack.
    void Carry(Consumer& c, ObjectPool& goods, int n) {
        for (int i = 0; i < n; ++i) c.Gatherer()->Gather(goods.Spawn().GetComponent<BaseCarriedObject>());
    }
};

TEST_F(Customer, EachItemAddsItsPriceTimesTheBoostTruncated) {
    const struct {
        float boost;
        std::int32_t price;
        std::int32_t items;
        std::int32_t cost;
    } cases[] = {{1.5f, 3, 1, 4}, {1.5f, 3, 2, 8}, {1.f, 7, 3, 21}, {2.f, 5, 1, 10}, {0.5f, 3, 1, 1}};
    scene.Awaken();
    for (const auto& c : cases) {
        SCOPED_TRACE("boost " + std::to_string(c.boost) + " price " + std::to_string(c.price));
        ObjectPool& wheat = GoodsPool<CarriedWheat>(c.price);
        Consumer& customer = Spawn();
        customer.StartQuest({Line(ConsumableType::Wheat, 10)}, nullptr);
        customer.SetMoneyBost(c.boost);
        Carry(customer, wheat, 1);  // one left on its stack: the bill stays open
        for (int i = 0; i < c.items; ++i) customer.AddConsumable(wheat.Spawn().GetComponent<BaseCarriedObject>());
        EXPECT_EQ(customer.Cost(), c.cost);
        customer.Despawn();
    }
}

TEST_F(Customer, AnItemOfNoOrderedKindIsPaidForAndGoesIntoTheBox) {
    ObjectPool& wheat = GoodsPool<CarriedWheat>(3);
    ObjectPool& corn = GoodsPool<CarriedCorn>(5);
    scene.Awaken();
    Consumer& customer = Spawn();
    Order* line = Line(ConsumableType::Wheat, 2);
    customer.StartQuest({line}, nullptr);
    Carry(customer, wheat, 1);
    const int countedBefore = line->CurrentCount();
    BaseCarriedObject* stray = corn.Spawn().GetComponent<BaseCarriedObject>();
    customer.AddConsumable(stray);
    EXPECT_EQ(customer.Cost(), 5);
    EXPECT_EQ(line->CurrentCount(), countedBefore) << "no line of its kind moves";
    EXPECT_TRUE(customer.Box()->gameObject().ActiveSelf()) << "the box is shown to take it";
    Seconds(0.5f);
    EXPECT_EQ(stray->transform().Parent(), customer.Box()->transform().Find("Inside")) << "it lies in the box";

    // Without orders the customer takes nothing: the item stays with the caller.
    Consumer& empty = Spawn();
    BaseCarriedObject* kept = corn.Spawn().GetComponent<BaseCarriedObject>();
    empty.AddConsumable(kept);
    EXPECT_EQ(empty.Cost(), 0);
    EXPECT_TRUE(corn.IsSpawned(kept->gameObject()));
}

// The last item handed over: GoingPayEvent once, payment when it lands, the lid
// closes, the box goes onto the customer's stack and CompletedQuestEvent is
// raised once. Goods landing on the stack afterwards raise nothing more.
TEST_F(Customer, ThePickedUpBoxEndsTheVisitOnce) {
    ObjectPool& wheat = GoodsPool<CarriedWheat>(3);
    scene.Awaken();
    Consumer& customer = Spawn();
    Order* line = Line(ConsumableType::Wheat, 2);
    customer.StartQuest({line}, nullptr);
    Carry(customer, wheat, 2);
    int goingPay = 0, completed = 0;
    customer.GoingPayEvent.Subscribe([&](Consumer*) { ++goingPay; });
    customer.CompletedQuestEvent.Subscribe([&](Consumer*) { ++completed; });
    customer.AddConsumable(customer.Gatherer()->PutEndObject());
    EXPECT_EQ(goingPay, 0) << "one still on its stack";
    customer.AddConsumable(customer.Gatherer()->PutEndObject());
    EXPECT_EQ(goingPay, 1);
    EXPECT_EQ(completed, 0) << "nothing is paid before the last item has landed";
    EXPECT_EQ(customer.Cost(), 6);
    Seconds(1.f);  // lands, pays, the lid shuts, the box is picked up
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(customer.Orders().empty()) << "its lines went back to their pool";
    EXPECT_FALSE(orderPool.IsSpawned(line->gameObject()));
    EXPECT_FALSE(customer.IsReady());
    EXPECT_EQ(customer.Gatherer()->Stack().Count(), 1) << "the box";
    Carry(customer, wheat, 2);
    Seconds(0.5f);
    EXPECT_EQ(completed, 1) << "once per box, not per landing";
    EXPECT_EQ(goingPay, 1);
}

TEST_F(Customer, OneTakenAgainFromThePoolStartsClean) {
    ObjectPool& wheat = GoodsPool<CarriedWheat>(3);
    scene.Awaken();
    Consumer& first = Spawn();
    const Vector3 boxAt = first.Box()->transform().LocalPosition();
    first.StartQuest({Line(ConsumableType::Wheat, 3)}, nullptr);  // the next arrival would turn it
    first.SetMoneyBost(2.f);
    Carry(first, wheat, 2);
    first.AddConsumable(first.Gatherer()->PutEndObject());  // the box shows, the bill grows
    first.transform().SetLocalScale({0.5f, 0.5f, 0.5f});
    first.Box()->transform().SetLocalPosition({3.f, 3.f, 3.f});
    int stale = 0;
    first.CompletedQuestEvent.Subscribe([&](Consumer*) { ++stale; });
    first.Despawn();

    Consumer& again = Spawn();
    ASSERT_EQ(&again, &first) << "the pool hands out the same customer";
    EXPECT_EQ(again.Cost(), 0);
    EXPECT_FLOAT_EQ(again.MoneyBost(), 1.f);
    EXPECT_TRUE(again.Orders().empty());
    EXPECT_TRUE(again.Gatherer()->Stack().IsEmpty());
    EXPECT_FALSE(again.IsReady());
    EXPECT_FALSE(again.Box()->gameObject().ActiveSelf());
    EXPECT_EQ(again.Box()->transform().Parent(), &again.transform());
    EXPECT_NEAR(again.Box()->transform().LocalPosition().y, boxAt.y, 1e-5f);
    EXPECT_NEAR(again.Box()->transform().LocalPosition().z, boxAt.z, 1e-5f);
    EXPECT_NEAR(again.transform().LocalScale().x, 1.f, 1e-5f);
    EXPECT_EQ(again.Mover()->GoalAchievingEvent.HandlerCount(), 1u) << "only the stop on arrival";
    again.CompletedQuestEvent.Invoke(&again);
    EXPECT_EQ(stale, 0) << "no listener of the earlier life is called";
}

}  // namespace
