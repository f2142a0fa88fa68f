/*
 * Checks how order lines are drawn: which kinds are on offer, how many unfinished lines of a kind
 * may be out, when a new kind is forced and how many pieces are asked for. Generator tests build
 * the generator first, then wake the scene and step one frame so the start kinds are in, and only
 * then draw with Generate. Lines come from the fixture's shared pool, and despawning one takes it
 * off its generator's list.
 */
#include <gtest/gtest.h>

#include "CustomersFixture.h"
#include "platform/persistence/PreferenceStore.h"

using namespace engine;

namespace {

class OrderGeneration : public CustomersShop {};

// Keeps order and repeats, so comparing the result also checks which line came first.
std::vector<ConsumableType> Kinds(const std::vector<Order*>& orders) {
    std::vector<ConsumableType> kinds;
    for (const Order* o : orders) kinds.push_back(o->ConsumableType());
    return kinds;
}

TEST_F(OrderGeneration, NothingOnOfferGivesAnEmptyOrder) {
    auto& g = MakeOrderGenerator({Weight("Wheat", 1.f)});
    scene.Awaken();
    Frames(1);
    EXPECT_TRUE(g.Generate().empty());
    EXPECT_TRUE(g.OrdersInScene().empty());
}

TEST_F(OrderGeneration, KindsComeFromTheRegistryAndOnlyKnownOnesCount) {
    auto& g = MakeOrderGenerator({Weight("Wheat", 1.f), Weight("Corn", 2.f)}, {"Wheat"});
    int announced = 0;
    // Subscribed before the scene wakes, or the announcement of the start kind Wheat would be
    // missed.
    g.FinishAddConsumableEvent.Subscribe([&] { ++announced; });
    scene.Awaken();
    Frames(1);
    consumables.AddConsumable(ConsumableType::Jam);  // no weight: ignored
    consumables.AddConsumable(ConsumableType::Corn);
    EXPECT_EQ(g.AvailableConsumables(), (std::vector<ConsumableType>{ConsumableType::Wheat, ConsumableType::Corn}));
    // Wheat 1 plus Corn 2; Jam has no weight here and adds nothing.
    EXPECT_FLOAT_EQ(g.PartsProbsSum(), 3.f);
    EXPECT_EQ(announced, 2);
    // Goes to the generator directly, because the registry announces a kind only once and would
    // swallow the repeat.
    g.AddConsumable(ConsumableType::Wheat);  // again: announced again, forced again
    EXPECT_EQ(announced, 3);
    EXPECT_EQ(g.NextConsumable(), ConsumableType::Wheat);
}

TEST_F(OrderGeneration, TheBaseGeneratorLimitsLiveLinesOfAKindTheUnlimitedOneDoesNot) {
    auto& limited = MakeOrderGenerator({Weight("Wheat", 1.f)}, {"Wheat"});
    auto& unlimited = MakeOrderGenerator<UnlimitedOrderGenerator>({Weight("Wheat", 1.f)}, {"Wheat"});
    // One piece per line and at most three unfinished lines of a kind. The other generator gets
    // the same numbers, so only its type can explain a different result.
    CustomersTesting::SetOrderCounts(limited, 1, 1, 4, 3);
    CustomersTesting::SetOrderCounts(unlimited, 1, 1, 4, 3);
    scene.Awaken();
    Frames(1);
    std::vector<Order*> alive;
    for (int i = 0; i < 3; ++i) {
        auto orders = limited.Generate();
        ASSERT_EQ(Kinds(orders), std::vector<ConsumableType>{ConsumableType::Wheat}) << "draw " << i;
        EXPECT_EQ(orders[0]->Count(), 1);
        EXPECT_EQ(orders[0]->Sprite(), "Wheat.png");
        alive.push_back(orders[0]);
    }
    EXPECT_TRUE(limited.Generate().empty()) << "three unfinished wheat lines are out";
    for (int i = 0; i < 5; ++i) EXPECT_EQ(unlimited.Generate().size(), 1u);

    // A complete line no longer counts, and one returned to its pool leaves the list.
    alive[0]->Increment();
    // The first line stands at 1/1 and is complete, which leaves two unfinished under the limit of
    // three, so one more fits.
    EXPECT_EQ(limited.Generate().size(), 1u);
    alive[1]->Despawn();
    // Four were listed and one went back. The complete line stays listed without counting, so two
    // unfinished lines leave room for exactly one more.
    EXPECT_EQ(limited.OrdersInScene().size(), 3u);
    EXPECT_EQ(limited.Generate().size(), 1u);
    EXPECT_TRUE(limited.Generate().empty());
}

TEST_F(OrderGeneration, AReturnedLineIsCountedOnceInItsNextLife) {
    auto& g = MakeOrderGenerator({Weight("Wheat", 1.f)}, {"Wheat"});
    scene.Awaken();
    Frames(1);
    for (int life = 0; life < 4; ++life) {
        auto orders = g.Generate();
        ASSERT_EQ(orders.size(), 1u);
        EXPECT_EQ(g.OrdersInScene().size(), 1u);
        // A handler left over from an earlier life would show up here as 2 on the second pass.
        EXPECT_EQ(orders[0]->CompletedEvent.HandlerCount(), 1u) << "life " << life;
        orders[0]->Despawn();
        EXPECT_TRUE(g.OrdersInScene().empty());
        EXPECT_EQ(orders[0]->Count(), 0);
    }
}

TEST_F(OrderGeneration, ANewlyAvailableKindComesFirstWhateverItsWeight) {
    // With weight 0 Corn cannot win a weighted draw, so drawing it below proves that it was
    // forced.
    auto& g = MakeOrderGenerator({Weight("Wheat", 1.f), Weight("Corn", 0.f)}, {"Wheat"});
    CustomersTesting::SetOrderCounts(g, 1, 1, 2, 100);  // one kind per order
    scene.Awaken();
    Frames(1);
    EXPECT_EQ(Kinds(g.Generate()), std::vector<ConsumableType>{ConsumableType::Wheat});
    consumables.AddConsumable(ConsumableType::Corn);
    EXPECT_EQ(Kinds(g.Generate()), std::vector<ConsumableType>{ConsumableType::Corn});
    // The forced kind is used up by one order.
    EXPECT_EQ(g.NextConsumable(), ConsumableType::Null);
}

TEST_F(OrderGeneration, BigKindsAskForTwoFirstUntilTheShelfTutorialIsDone) {
    auto& g = MakeOrderGenerator<OrderGenBigConsumablesOrderGenerator>(
        {Weight("Wheat", 1.f), Weight("Milk", 1.f)}, {"Wheat", "Milk"}, {{"_bigConsumables", {"Milk"}}});
    // Every line would ask for 3, so a count of 2 can come only from the tutorial rule.
    CustomersTesting::SetOrderCounts(g, 3, 3, 3, 100);
    scene.Awaken();
    Frames(1);
    engine::Preferences().SetInt("CompleteShelfStoragePart", 0);
    bool sawMilkAfterWheat = false;
    // The number of kinds is random, so many draws are needed to meet a two-kind order.
    for (int i = 0; i < 40; ++i) {
        auto orders = g.Generate();
        for (Order* o : orders) EXPECT_EQ(o->Count(), 2);
        if (orders.size() == 2) {
            EXPECT_EQ(orders[0]->ConsumableType(), ConsumableType::Milk) << "the big kind goes first";
            sawMilkAfterWheat = true;
        }
        for (Order* o : orders) o->Despawn();
    }
    EXPECT_TRUE(sawMilkAfterWheat) << "two-kind orders are drawn now and then";
    // Changed in mid-test without a new generator: the next draw already follows it.
    engine::Preferences().SetInt("CompleteShelfStoragePart", 1);
    for (Order* o : g.Generate()) EXPECT_EQ(o->Count(), 3);
}

TEST_F(OrderGeneration, OrderLinesCountAndPrint) {
    // Zero of zero counts as complete.
    Order* order = Line(ConsumableType::Corn, 0);
    EXPECT_TRUE(order->IsComplete());
    order->SetCount(2);
    order->Increment();
    EXPECT_EQ(order->ToString(), "1/2");
    order->Increment();
    order->Increment();
    // Increments past the wanted count are kept, not clamped.
    EXPECT_EQ(order->ToString(), "3/2");
    int returned = 0;
    // Subscribed after the increments, so the counter sees only what Despawn fires.
    order->CompletedEvent.Subscribe([&] {
        ++returned;
        EXPECT_EQ(order->Count(), 0) << "zeroed before the event";
    });
    order->Despawn();
    EXPECT_EQ(returned, 1);
    EXPECT_EQ(order->Pool(), nullptr);
}

}  // namespace
