/*
 * Drives a flour mill fed by a car through whole cycles in a live scene: it produces until its
 * output is full, sends the car away, and goes on when the car is back in its bay. The car, its
 * model and the three legs are members built in declaration order, and each later one uses an
 * earlier one. Mill() then joins them to a fabric and makes it work by giving it speed and
 * capacity. The tests step frames until the mill or a leg reports a state, then check the output,
 * the logged events and the way the model faces.
 */
#include <gtest/gtest.h>

#include "movement/MovementFixture.h"
#include "production/CarFabrics.h"
#include "production/FabricFixture.h"

namespace {

// A flour mill supplied by a car that drives a loop of three legs on a floor:
// away, back to the gate, then turned about into its bay.
class CarFabricTest : public FabricFixture {
protected:
    engine::NavigationWorld navigation{engine};
    engine::ObjectPool& flour = PoolOf<CarriedFlour>(8);
    // Must stay declared before car: CarBody() assigns it while car is being initialised, and a
    // later nullptr initialiser would wipe that out. The legs below read it in turn.
    NPCMover* mover = nullptr;  // set by CarBody
    engine::GameObject& car = CarBody();
    engine::GameObject& model = scene.CreateObject("Model", &car.transform());
    engine::GameObject& wheel = scene.CreateObject("Wheel", &model.transform());
    engine::GameObject& load = scene.CreateObject("Load", &model.transform());
    MoveTo& departure = Leg("Departure", {-14.f, 0.f, 10.f});
    MoveTo& arrival = Leg("Arrival", {-10.f, 0.f, 3.f});
    MoveTo& rotated = Leg("Rotated", {-10.f, 0.f, -5.f});

    engine::GameObject& CarBody() {
        engine::GameObject& floor = scene.CreateObject("Floor");
        floor.AddComponent<engine::NavMeshSurface>()->SetSize({40.f, 0.f, 40.f});
        engine::GameObject& body = scene.CreateObject("Car");
        // Kept inactive while agent and mover are set up, so that they wake with their fields in
        // place.
        body.SetActive(false);
        body.transform().SetPosition({-10.f, 0.f, -5.f});
        auto* agent = body.AddComponent<engine::NavMeshAgent>();
        agent->SetSpeed(12.f);
        // At 60 frames a second this gains about 16.7 units a second in one frame, more than the
        // top speed of 12, so the car is at full speed almost at once.
        agent->SetAcceleration(1000.f);
        // The agent leaves the body's rotation alone; the first test compares world-space
        // directions of the model and wheel across the drive.
        agent->SetUpdateRotation(false);
        mover = body.AddComponent<NPCMover>();
        MovementTesting::Wire(*mover, agent, nullptr);
        MovementTesting::Arrival(*mover, nullptr, 0.1f, 0.5f);
        body.SetActive(true);
        return body;
    }
    // Each leg is one more MoveTo on the same car with a single waypoint, and all of them drive
    // the one mover. It reads car and mover, so it can only be called once both are set.
    MoveTo& Leg(const std::string& name, engine::Vector3 to) {
        MoveTo& leg = *car.AddComponent<MoveTo>();
        engine::GameObject& point = scene.CreateObject(name + "Point");
        point.transform().SetPosition(to);
        MovementTesting::Route(leg, mover, {&point.transform()});
        return leg;
    }

    // The mill, its output holding `capacity`; speed 1.
    CarFlourFabric& Mill(int capacity) {
        engine::Transform& gate = Point("MillGate");
        // The mill has no inputs: the empty list means no loaders, and the car stands in for them.
        CarFlourFabric& mill = MakeFabric<CarFlourFabric>("Mill", {}, ConsumableType::Flour, {},
                                                          [&](CarFlourFabric& f) {
                                                              f.Constructor(BaseCarriedObject::Factory<CarriedFlour>(flour));
                                                              FabricTesting::SetCar(f, &gate, &model.transform(), &load,
                                                                                    {&arrival, &rotated, &departure});
                                                          });
        // Subscribed before speed and capacity are given, since nothing can be made until then and
        // the log so misses no item.
        Watch(mill);
        mill.UpgradeSpeed(1.f);
        mill.UpgradeCapacity(capacity);
        return mill;
    }
    int Produced() const { return static_cast<int>(Logged().produceFrames.size()); }
};

}  // namespace

TEST_F(CarFabricTest, FillsItsOutputThenSendsTheCarAndResumesOnlyWhenItIsBack) {
    CarFlourFabric& mill = Mill(3);
    FramesUntil([&] { return mill.OnTheRoad(); });
    // FramesUntil also returns when it runs out of frames, so the awaited state is asserted again
    // before anything relies on it.
    ASSERT_TRUE(mill.OnTheRoad());
    EXPECT_EQ(output->Count(), 3);
    EXPECT_EQ(Produced(), 3);
    EXPECT_EQ(Logged().afterFrames.size(), 3u);
    EXPECT_TRUE(Logged().arrivals.empty()) << "a car brings its load; there is nothing to take";
    EXPECT_TRUE(departure.InProces());
    // The counter is 1 after one product in the last test; here three were made and it reads 0, so
    // leaving clears it.
    EXPECT_EQ(mill.Counter(), 0);
    EXPECT_FALSE(load.ActiveSelf()) << "its load was used";
    EXPECT_FALSE(mill.ProductionCoroutine()->IsProcessing());

    auto& player = MakeGatherer("Player", 0, 2);
    // Two of the three items are taken, which leaves one and room for two. That room decides how
    // much is made after the trip.
    Enter(player, *output);
    FramesUntil([&] { return player.Stack().Count() == 2; });
    ASSERT_EQ(output->Count(), 1);
    EXPECT_TRUE(mill.OnTheRoad());
    EXPECT_EQ(Produced(), 3) << "takes poke the mill, which waits for its car";
    // The player goes before the car is back, so the refill is not taken away while it is being
    // counted.
    Leave(player);

    // Taken in world space before the turn, to compare with after it.
    const engine::Vector3 modelForward = model.transform().Forward();
    const engine::Vector3 wheelForward = wheel.transform().Forward();
    FramesUntil([&] { return rotated.InProces(); });
    ASSERT_TRUE(rotated.InProces());
    EXPECT_FALSE(departure.InProces());
    EXPECT_FALSE(arrival.InProces());
    // Opposite unit vectors add up to zero, so a tiny sum means half a turn.
    EXPECT_LT((model.transform().Forward() + modelForward).Magnitude(), 1e-4f) << "turned about for the bay";
    // The wheel gets 180 degrees from its parent and 180 of its own, 360 in all, and faces as
    // before.
    EXPECT_LT((wheel.transform().Forward() - wheelForward).Magnitude(), 1e-4f)
        << "each child is turned once more about its own axis";
    EXPECT_EQ(Produced(), 3);

    FramesUntil([&] { return !mill.OnTheRoad(); });
    EXPECT_LT((model.transform().Forward() - modelForward).Magnitude(), 1e-4f) << "and back once in the bay";
    EXPECT_LT(GroundDistance(car.transform().Position(), {-10.f, 0.f, -5.f}), 0.5f);
    EXPECT_FALSE(mill.IsReady()) << "the car is back: production resumes at once";
    EXPECT_EQ(Produced(), 3);
    FramesUntil([&] { return mill.OnTheRoad(); });
    EXPECT_EQ(output->Count(), 3);
    // Three from the first filling and two to replace what the player took.
    EXPECT_EQ(Produced(), 5);
}

TEST_F(CarFabricTest, BackToAFullOutputItMakesNothingAndLeavesWithItsLoad) {
    CarFlourFabric& mill = Mill(1);
    FramesUntil([&] { return mill.OnTheRoad(); });
    ASSERT_EQ(output->Count(), 1);
    EXPECT_FALSE(load.ActiveSelf());

    // The return has to be waited for first: the mill is still on the road here, so waiting for
    // the next departure straight away would end at once.
    FramesUntil([&] { return !mill.OnTheRoad(); });
    const int afterReturn = static_cast<int>(Logged().afterFrames.size());
    FramesUntil([&] { return mill.OnTheRoad(); });
    // The after-produce event is raised even by a cycle that finds no room, which is how an empty
    // cycle can be counted.
    EXPECT_EQ(Logged().afterFrames.size(), static_cast<std::size_t>(afterReturn + 1)) << "one cycle ran";
    EXPECT_EQ(output->Count(), 1) << "and made nothing";
    // One item in use in the whole pool: the idle cycle did not spawn a second one and leave it
    // somewhere.
    EXPECT_EQ(flour.ActiveCount(), 1u);
    EXPECT_TRUE(load.ActiveSelf()) << "nothing was made from this load";
}

TEST_F(CarFabricTest, RegistersItsProductAndStartsOnceBuilt) {
    AvailableConsumables goods;
    engine::Transform& gate = Point("MillGate");
    CarFlourFabric& mill = MakeFabric<CarFlourFabric>("Mill", {}, ConsumableType::Flour, {}, [&](CarFlourFabric& f) {
        f.Constructor(BaseCarriedObject::Factory<CarriedFlour>(flour));
        // The registry has its own Constructor overload. Mill() leaves it out, so the tests above
        // run without one.
        f.Constructor(&goods);
        FabricTesting::SetCar(f, &gate, &model.transform(), &load, {&arrival, &rotated, &departure});
    });
    std::vector<engine::Transform*> placedAt;
    mill.AfterProduceEvent.Subscribe([&](engine::Transform* at) { placedAt.push_back(at); });
    mill.UpgradeSpeed(1.f);
    output->UpgradeCapacity(2);  // no poke: only being built starts it
    EXPECT_TRUE(mill.IsReady());

    Frames(1);
    EXPECT_TRUE(goods.HasItemOf(ConsumableType::Flour));
    EXPECT_FALSE(mill.IsReady());
    FramesUntil([&] { return output->Count() == 1; });
    EXPECT_EQ(placedAt, std::vector<engine::Transform*>{&gate}) << "products start at the fabric's own end position";
    // With room for two and one made, the car has not left yet and the count still stands.
    EXPECT_EQ(mill.Counter(), 1);
}
