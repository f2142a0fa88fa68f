/*
 * Tests customer queues and the customer generator on a scene assembled in code. The base fixture
 * builds queues whose places are spots named Q0, Q1 and so on, and takes customers from a pool;
 * the derived fixture adds a generator and records the engine time of each spawn. Both builders
 * create their object inactive, fill in its fields and only then activate it, and the tests awaken
 * the scene before using either. A queue acts by giving customers a destination, so most queue
 * checks compare the mover's target with a place and need no time to pass.
 */
#include <gtest/gtest.h>

#include "CustomersFixture.h"

using namespace engine;

namespace {

class QueuesAndSpawning : public CustomersShop {
protected:
    ObjectPool& customers = CustomerPool<Consumer>();

    // The object stays inactive until its fields are set, so the queue never becomes active
    // without its places. `extra` carries the fields of one particular queue type; `_queuePoses`
    // is written after it and replaces an entry of that name. Places lie 2 apart on x: three of
    // them stand at 0, 2 and 4.
    template <class Q>
    Q& MakeQueue(int positions, const nlohmann::json& extra = nlohmann::json::object()) {
        GameObject& object = scene.CreateObject("Queue");
        object.SetActive(false);
        Q& queue = *object.AddComponent<Q>();
        std::vector<std::string> poses;
        for (int i = 0; i < positions; ++i) {
            poses.push_back(Spot("Q" + std::to_string(i), {static_cast<float>(i) * 2.f, 0.f, 0.f}).gameObject().Path());
        }
        nlohmann::json fields = extra;
        fields["_queuePoses"] = poses;
        SetFields(queue, fields);
        object.SetActive(true);
        return queue;
    }
    Consumer& Spawn() { return *customers.Spawn().GetComponent<Consumer>(); }
    // Where the customer has been sent, not where it stands.
    static Transform* TargetOf(Consumer& c) { return c.Mover()->Target(); }
};

TEST_F(QueuesAndSpawning, APlainQueueFillsItsPlacesOnceAndMovesUp) {
    auto& queue = MakeQueue<ConsumersQueue>(3);
    scene.Awaken();
    Consumer& a = Spawn();
    Consumer& b = Spawn();
    Consumer& c = Spawn();
    queue.Add(&a);
    // Were the repeat accepted, the line would be a, a, b after the next Add, and HasPlace would
    // already be false for three places.
    queue.Add(&a);
    EXPECT_EQ(queue.Consumers().size(), 1u) << "no double add";
    queue.Add(&b);
    EXPECT_TRUE(queue.HasPlace());
    queue.Add(&c);
    EXPECT_FALSE(queue.HasPlace());
    EXPECT_EQ(TargetOf(c), queue.QueuePoses()[2]);

    // GetConsumer removes the front as well as returning it: a, b, c becomes b, c, and each is
    // sent one place forward.
    EXPECT_EQ(queue.GetConsumer(), &a);
    EXPECT_EQ(TargetOf(b), queue.QueuePoses()[0]);
    EXPECT_EQ(TargetOf(c), queue.QueuePoses()[1]);

    // Leaving from the middle moves the rest up too, and only once per arrival.
    Consumer& d = Spawn();
    queue.Add(&d);
    queue.CompleteQuest(&c);
    EXPECT_EQ(queue.Consumers(), (std::vector<Consumer*>{&b, &d}));
    EXPECT_EQ(TargetOf(d), queue.QueuePoses()[1]);
    // b was sent to place 1 on joining and to place 0 when a left. If each sending added its own
    // arrival handler, the count would be above one.
    EXPECT_EQ(b.Mover()->GoalAchievingEvent.HandlerCount(), 1u) << "one StopMove however often it was sent";
}

TEST_F(QueuesAndSpawning, NobodyMovesInTheNotMovableQueue) {
    auto& queue = MakeQueue<NotMovableConsumersQueue>(3);
    scene.Awaken();
    Consumer& a = Spawn();
    Consumer& b = Spawn();
    queue.Add(&a);
    queue.Add(&b);
    // The front leaves, yet b keeps place 1 although it is now first in line.
    EXPECT_EQ(queue.GetConsumer(), &a);
    EXPECT_EQ(TargetOf(b), queue.QueuePoses()[1]);
    Consumer& c = Spawn();
    // One customer is left, so the newcomer gets index 1, the very place b already has. Places
    // here follow the length of the line and are not checked for being taken.
    queue.Add(&c);
    EXPECT_EQ(TargetOf(c), queue.QueuePoses()[1]) << "by the length of the line";
}

// With the front on the trading place, the customer at index i stands at queue place i - 1. Three
// customers therefore use only Q0 and Q1, yet the line is full: the limit is the three queue
// places, and the trading place adds none.
TEST_F(QueuesAndSpawning, TheTradingQueuePutsTheFrontOnTheTradingPlace) {
    const std::string trade = Spot("Trade", {9.f, 0.f, 9.f}).gameObject().Path();
    auto& queue = MakeQueue<ConsumersTradingQueue>(3, {{"_tradingPoses", {trade}}});
    scene.Awaken();
    Consumer& a = Spawn();
    Consumer& b = Spawn();
    Consumer& c = Spawn();
    for (Consumer* x : {&a, &b, &c}) queue.Add(x);
    EXPECT_EQ(TargetOf(a), &scene.Find("Trade")->transform());
    EXPECT_EQ(TargetOf(b), queue.QueuePoses()[0]);
    EXPECT_EQ(TargetOf(c), queue.QueuePoses()[1]);
    EXPECT_FALSE(queue.HasPlace());
    // Called for its effect only: a leaves the line, so b must take over the trading place.
    queue.GetConsumer();
    EXPECT_EQ(TargetOf(b), &scene.Find("Trade")->transform());
}

class Spawning : public QueuesAndSpawning {
protected:
    // `Constructor` hands over the consumer factory and the optional order generator before
    // activation; a null `orders` leaves the generator without one. The spawn record is cleared
    // here because one test calls this several times on the same fixture, and spawns of an earlier
    // generator would otherwise be counted for the next.
    ConsumerGenerator& MakeGenerator(float cooldown, float probability, int maxCount, OrderGenerator* orders = nullptr) {
        GameObject& object = scene.CreateObject("Generator");
        object.SetActive(false);
        auto& g = *object.AddComponent<ConsumerGenerator>();
        const std::string start = Spot("Door", {-5.f, 0.f, 0.f}).gameObject().Path();
        const std::string exit1 = Spot("Exit1", {20.f, 0.f, 0.f}).gameObject().Path();
        const std::string exit2 = Spot("Exit2", {-20.f, 0.f, 0.f}).gameObject().Path();
        SetFields(g, {{"_startPos", start},
                      {"_endPoses", {exit1, exit2}},
                      {"_spawnCooldown", cooldown},
                      {"_probability", probability},
                      {"_maxCount", maxCount}});
        g.Constructor(Consumer::Factory(customers), orders);
        spawned.clear();
        g.SpawnedConsumerEvent.Subscribe([this](Consumer* c) { spawned.push_back(static_cast<float>(engine.Time()));
            (void)c; });
        object.SetActive(true);
        return g;
    }
    std::vector<float> spawned;
};

// A cooldown of 3 gives attempts at 4, 8 and 12 seconds, and 12.5 ends well before the one at 16.
// Chance 1 and a cap of 10 let every attempt succeed, so spawn times are attempt times.
TEST_F(Spawning, CooldownThreeTriesEveryFourSeconds) {
    auto& g = MakeGenerator(3.f, 1.f, 10);
    scene.Awaken();
    g.StartSpawn();
    Seconds(12.5f);
    ASSERT_EQ(spawned.size(), 3u);
    EXPECT_NEAR(spawned[0], 4.f, 0.03f);
    EXPECT_NEAR(spawned[1], 8.f, 0.03f);
    EXPECT_NEAR(spawned[2], 12.f, 0.03f);

}

TEST_F(Spawning, ARestartAtSixSecondsMovesTheNextAttemptToTen) {
    auto& g = MakeGenerator(3.f, 1.f, 10);
    scene.Awaken();
    const float start = static_cast<float>(engine.Time());
    g.StartSpawn();
    Seconds(6.f);
    // The second start drops the wait in progress. Without it the next attempt would come at 8;
    // with it, at 6 + 4 = 10. The run ends at 11, so a leftover old loop would show as a third
    // spawn.
    g.StartSpawn();
    Seconds(5.f);
    ASSERT_EQ(spawned.size(), 2u);
    EXPECT_NEAR(spawned[0] - start, 4.f, 0.03f);
    EXPECT_NEAR(spawned[1] - start, 10.f, 0.03f);
}

TEST_F(Spawning, CapAndChance) {
    const struct {
        float probability;
        int maxCount;
        int attempts;
        // Chance 1 with cap 2 stops at two of five attempts. Cap 0 means nobody, not "no limit".
        // Chance 0 yields nobody in twenty attempts, though the cap has room.
        std::size_t expected;
    } cases[] = {{1.f, 2, 5, 2}, {1.f, 0, 5, 0}, {0.f, 5, 20, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE("p=" + std::to_string(c.probability) + " cap=" + std::to_string(c.maxCount));
        auto& g = MakeGenerator(3.f, c.probability, c.maxCount);
        scene.Awaken();
        // Each call makes one attempt directly, so StartSpawn and the cooldown play no part.
        for (int i = 0; i < c.attempts; ++i) CustomersTesting::Generate(g);
        EXPECT_EQ(g.Consumers().size(), c.expected);
        EXPECT_EQ(spawned.size(), c.expected);
        for (Consumer* x : g.Consumers()) {
            EXPECT_NEAR(x->transform().Position().x, -5.f, 1e-4f) << "placed at the start point";
        }
    }
}

// With an order generator in the level, a customer comes only when something
// could be ordered: not before any kind is on offer, nor while every kind on
// offer has as many unfinished lines as the level allows.
TEST_F(Spawning, NobodyComesWhileNothingCouldBeOrdered) {
    // Wheat is the only kind with a weight, so a single unfinished wheat line is enough to keep
    // customers away.
    OrderGenerator& orders = MakeOrderGenerator({Weight("Wheat", 1.f)});
    CustomersTesting::SetOrderCounts(orders, 1, 1, 1, 1);
    auto& g = MakeGenerator(3.f, 1.f, 10, &orders);
    scene.Awaken();
    const auto attempts = [&](int n) {
        for (int i = 0; i < n; ++i) CustomersTesting::Generate(g);
        return g.Consumers().size();
    };
    EXPECT_EQ(attempts(3), 0u) << "nothing on offer";
    consumables.AddConsumable(ConsumableType::Wheat);
    EXPECT_EQ(attempts(1), 1u);
    const std::vector<Order*> line = orders.Generate();
    ASSERT_EQ(line.size(), 1u);
    // The customer from the earlier attempt is still counted, so 1 means that none of these three
    // attempts brought anyone.
    EXPECT_EQ(attempts(3), 1u) << "the only kind is at its limit";
    line.front()->SetCurrentCount(1);
    EXPECT_EQ(attempts(1), 2u) << "a finished line no longer counts";
}

TEST_F(Spawning, AFinishedCustomerFreesItsPlaceAtOnceAndGoesBackOnArrival) {
    auto& g = MakeGenerator(3.f, 1.f, 1);
    scene.Awaken();
    CustomersTesting::Generate(g);
    ASSERT_EQ(g.Consumers().size(), 1u);
    Consumer* first = g.Consumers()[0];
    // Raised by hand in place of a real purchase.
    first->CompletedQuestEvent.Invoke(first);
    EXPECT_TRUE(g.Consumers().empty()) << "free before it has left";
    EXPECT_EQ(first->Mover()->Target(), &scene.Find("Exit1")->transform()) << "the last exit point is never chosen";
    // The cap is 1, so this succeeds only if the first customer has already given up its place.
    CustomersTesting::Generate(g);
    EXPECT_EQ(g.Consumers().size(), 1u);
    EXPECT_TRUE(first->gameObject().ActiveSelf()) << "still walking out";
    // The coordinates of Exit1, which spares the walk of 25 units from the door at x = -5.
    first->transform().SetPosition({20.f, 0.f, 0.f});
    Seconds(0.5f);
    EXPECT_FALSE(first->gameObject().ActiveSelf()) << "returned to its pool on arrival";
    // A handler left behind would still be attached when the pool hands this customer out again.
    EXPECT_EQ(first->Mover()->GoalAchievingEvent.HandlerCount(), 0u);
}

// Taken back to its pool before it finished (the level going, a reuse): its
// place under the cap is free again, and no line keeps a place for it.
TEST_F(Spawning, ACustomerTakenBackUnfinishedLeavesNoPlaceTaken) {
    auto& g = MakeGenerator(3.f, 1.f, 1);
    auto& line = MakeQueue<ConsumersQueue>(2);
    auto& fixed = MakeQueue<NotMovableConsumersQueue>(2);
    scene.Awaken();
    CustomersTesting::Generate(g);
    ASSERT_EQ(g.Consumers().size(), 1u);
    Consumer* first = g.Consumers()[0];
    Consumer& other = Spawn();
    line.Add(first);
    line.Add(&other);
    fixed.Add(first);
    // One call must reach three holders of the same pointer: the generator's list and both queues.
    first->Despawn();
    EXPECT_TRUE(g.Consumers().empty());
    EXPECT_EQ(line.Consumers(), std::vector<Consumer*>{&other});
    EXPECT_EQ(TargetOf(other), line.QueuePoses()[0]) << "the one behind moved up";
    EXPECT_TRUE(fixed.IsEmpty());
    CustomersTesting::Generate(g);
    ASSERT_EQ(g.Consumers().size(), 1u) << "a new customer comes in";
    // The pool may return the same object, so a pointer left in the line would make Contains true
    // for a customer that never joined.
    EXPECT_FALSE(line.Contains(g.Consumers()[0])) << "even when the pool hands out the same one again";
}

}  // namespace
