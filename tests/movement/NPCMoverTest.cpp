/*
 * Tests how two movers notice that a walker has come to its target, and how a route is built on
 * that arrival event. A mover starts on MoveToTarget, raises GoalAchievingEvent when a check finds
 * the body near enough, and keeps the animator's IsIdle and moveSpeed in step. MoveTo goes from
 * waypoint to waypoint on the same event and raises FinishPathEvent after the last. The fixtures
 * wire the components and subscribe counters before they awaken the scene and step frames.
 */
#include <gtest/gtest.h>

#include <vector>

#include "MovementFixture.h"

using namespace engine;

namespace {

constexpr float kStop = 1.f;
constexpr float kInterval = 0.25f;

// The walker starts 10 units from the origin at speed 4. The scene stays asleep after
// construction, so a test can add objects and subscribers first and then call Wake.
class NPCOnTheFloor : public WalkingLevel {
protected:
    GameObject& body = Object("Customer", {-10.f, 0.f, 0.f});
    NavMeshAgent* agent = Walker(body, 4.f);
    Animator* animator = body.AddComponent<Animator>();
    NPCMover* mover = body.AddComponent<NPCMover>();
    int arrivals = 0;

    NPCOnTheFloor() {
        MovementTesting::Wire(*mover, agent, nullptr);
        MovementTesting::Arrival(*mover, animator, kInterval, kStop, 0.5f);
        mover->GoalAchievingEvent.Subscribe([this] { ++arrivals; });
    }
    void Wake() {
        scene.Awaken();
        Frames(1);
    }
};

struct NearCase {
    const char* name;
    Vector3 offset;
    bool arrivesAtOnce;
};

void PrintTo(const NearCase& c, std::ostream* out) { *out << c.name; }

class StopDistance : public NPCOnTheFloor, public ::testing::WithParamInterface<NearCase> {};

// MoveToTarget runs its first check inside the call, so a target already in range raises the event
// before the call returns and leaves no checking running. The target is placed after Wake,
// relative to where the body then stands.
TEST_P(StopDistance, IsMeasuredOnTheGroundAlone) {
    Wake();
    GameObject& spot = Object("Spot", body.transform().Position() + GetParam().offset);
    mover->MoveToTarget(&spot.transform());
    EXPECT_EQ(arrivals, GetParam().arrivesAtOnce ? 1 : 0) << "inside the call";
    EXPECT_EQ(mover->IsChecking(), !GetParam().arrivesAtOnce);
    EXPECT_EQ(animator->GetBool("IsIdle"), false) << "the far case walks; the near case leaves the pose alone";
}

// Height is dropped from the distance: FarAbove is 0.9 away on the ground and 10 up, yet arrives.
// The comparison is strict, so JustOutside, at exactly 1 unit, does not. Away is about 8.9 off on
// the ground (8 and 4).
INSTANTIATE_TEST_SUITE_P(Targets, StopDistance,
                         ::testing::Values(NearCase{"Beside", {0.5f, 0.f, 0.f}, true},
                                           NearCase{"FarAbove", {0.9f * kStop, 10.f, 0.f}, true},
                                           NearCase{"FarBelow", {0.f, -6.f, 0.9f * kStop}, true},
                                           NearCase{"JustOutside", {kStop, 0.f, 0.f}, false},
                                           NearCase{"Away", {8.f, 3.f, 4.f}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NPCOnTheFloor, ArrivalIsNoticedWithinOneCheckIntervalOfEnteringTheRadius) {
    Wake();
    GameObject& shelf = Object("Shelf", {6.f, 0.f, 3.f});
    mover->MoveToTarget(&shelf.transform());
    EXPECT_FLOAT_EQ(animator->GetFloat("moveSpeed"), 2.f) << "speed 4 over a normal pace of 4 x 0.5";
    int entered = -1;
    const int arrived = FramesUntil(
        [&] {
            // Noted before arrivals is read, so a walker that enters the radius and is noticed in
            // the same frame still gets an entry frame, with a delay of zero.
            if (entered < 0 && GroundDistance(body.transform().Position(), shelf.transform().Position()) < kStop)
                entered = static_cast<int>(engine.FrameCount());
            return arrivals > 0;
        },
        600);
    ASSERT_LE(arrived, 600);
    ASSERT_GE(entered, 0);
    const float late = (static_cast<float>(engine.FrameCount()) - static_cast<float>(entered)) * kFrame;
    EXPECT_LE(late, kInterval + kFrame);
    EXPECT_EQ(arrivals, 1);
    EXPECT_FALSE(animator->GetBool("IsIdle")) << "arrival leaves standing to the handler";

    mover->StopMove();
    EXPECT_TRUE(animator->GetBool("IsIdle"));
    EXPECT_FALSE(mover->IsChecking());
    Frames(30);
    EXPECT_EQ(arrivals, 1);
}

TEST_F(NPCOnTheFloor, ANewAnimatorTakesOverThePoseMidWalk) {
    auto* vip = Object("VipModel").AddComponent<Animator>();
    Wake();
    GameObject& shelf = Object("Shelf", {6.f, 0.f, 0.f});
    mover->MoveToTarget(&shelf.transform());
    // The swap comes after MoveToTarget has set the pose on the old animator, so SetAnimator
    // itself has to hand over both parameters: not idle, and 4 / (4 x 0.5) = 2.
    mover->SetAnimator(vip);
    EXPECT_EQ(mover->Animator(), vip);
    EXPECT_FALSE(vip->GetBool("IsIdle"));
    EXPECT_FLOAT_EQ(vip->GetFloat("moveSpeed"), 2.f);
}

class Route : public NPCOnTheFloor {
protected:
    MoveTo* route = body.AddComponent<MoveTo>();
    std::vector<int> reached;  // the route's waypoint index at each arrival
    int finished = 0;

    // The subscriptions come before StartMove, because a walker already on its first waypoint
    // arrives inside that call. The recorder reads CurrentPoint while the event is being raised,
    // and the tests expect the index of the waypoint just reached, not of the next one.
    void Drive(std::vector<Vector3> points) {
        std::vector<Transform*> targets;
        for (std::size_t i = 0; i < points.size(); ++i)
            targets.push_back(&Object("Point" + std::to_string(i), points[i]).transform());
        MovementTesting::Route(*route, mover, targets);
        mover->GoalAchievingEvent.Subscribe([this] { reached.push_back(route->CurrentPoint()); });
        route->FinishPathEvent.Subscribe([this] { ++finished; });
        Wake();
        route->StartMove();
    }
};

TEST_F(Route, OfOneWaypointFinishesOnArrival) {
    Drive({{0.f, 0.f, 0.f}});
    EXPECT_TRUE(route->InProces());
    FramesUntil([&] { return finished > 0; }, 600);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(route->InProces());
    EXPECT_LT(GroundDistance(body.transform().Position(), {0.f, 0.f, 0.f}), kStop);
    Frames(60);
    EXPECT_EQ(finished, 1);
}

TEST_F(Route, VisitsEveryWaypointInOrderAndFinishesOnce) {
    Drive({{-4.f, 0.f, 4.f}, {4.f, 0.f, 4.f}, {4.f, 0.f, -4.f}});
    FramesUntil([&] { return finished > 0; }, 1800);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(reached, (std::vector<int>{0, 1, 2}));
    EXPECT_LT(GroundDistance(body.transform().Position(), {4.f, 0.f, -4.f}), kStop);
}

// The walker stands on the first waypoint: that arrival comes inside
// StartMove and must still carry the route on.
TEST_F(Route, StartingOnTheFirstWaypointMovesOnAtOnce) {
    Drive({body.transform().Position(), {4.f, 0.f, 4.f}});
    EXPECT_EQ(reached, (std::vector<int>{0})) << "arrived at waypoint 0 inside the call";
    EXPECT_EQ(route->CurrentPoint(), 1) << "and heading for the next";
    FramesUntil([&] { return finished > 0; }, 1800);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(reached, (std::vector<int>{0, 1}));
    EXPECT_LT(GroundDistance(body.transform().Position(), {4.f, 0.f, 4.f}), kStop);
}

TEST_F(Route, StartedTwiceListensOnce) {
    Drive({{-4.f, 0.f, 4.f}, {4.f, 0.f, 4.f}, {4.f, 0.f, -4.f}});
    // A second subscription to the mover would advance the index twice for one arrival, and the
    // recorded sequence would no longer be 0, 1, 2.
    route->StartMove();
    FramesUntil([&] { return finished > 0; }, 1800);
    Frames(60);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(reached, (std::vector<int>{0, 1, 2})) << "one step on per arrival";
}

TEST_F(Route, EmptyGoesNowhere) {
    Drive({});
    EXPECT_FALSE(route->InProces());
    Frames(30);
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(arrivals, 0);
}

class Consumer : public WalkingLevel {
protected:
    GameObject& body = Object("Customer", {0.f, 0.f, 0.f});
    NavMeshAgent* agent = Walker(body, 4.f);
    Animator* animator = body.AddComponent<Animator>();
    ConsumerMover* mover = body.AddComponent<ConsumerMover>();
    std::vector<std::uint64_t> arrivals;

    Consumer() {
        // Check below passes no radius, unlike Arrival in the other fixture; the range is set on
        // the agent instead.
        agent->SetStoppingDistance(0.5f);
        MovementTesting::Wire(*mover, agent, nullptr);
        MovementTesting::Check(*mover, animator, kInterval);
        mover->GoalAchievingEvent.Subscribe([this] { arrivals.push_back(engine.FrameCount()); });
        scene.Awaken();
        Frames(1);
    }
};

TEST_F(Consumer, RaisesArrivalEveryIntervalWhileThereUntilStopped) {
    GameObject& spot = Object("Spot", {0.3f, 0.f, 0.f});
    const std::uint64_t start = engine.FrameCount();
    mover->MoveToTarget(&spot.transform());
    EXPECT_FALSE(animator->GetBool("IsIdle"));
    EXPECT_TRUE(arrivals.empty()) << "the first check waits one interval";
    // At 60 frames a second, 62 frames last about 1.03 s: room for four checks 0.25 s apart and
    // not for a fifth.
    Frames(62);
    ASSERT_EQ(arrivals.size(), 4u);
    EXPECT_NEAR(static_cast<double>(arrivals[0] - start) * kFrame, kInterval, kFrame * 1.01);
    EXPECT_NEAR(static_cast<double>(arrivals[1] - arrivals[0]) * kFrame, kInterval, kFrame * 1.01);

    mover->StopMove();
    EXPECT_TRUE(animator->GetBool("IsIdle"));
    Frames(60);
    EXPECT_EQ(arrivals.size(), 4u);
}

TEST_F(Consumer, CountsHeightUnlikeTheNPCMover) {
    GameObject& shelfTop = Object("ShelfTop", {0.3f, 3.f, 0.f});
    // On the ground the target is 0.3 away, inside 0.5, but with 3 units of height the full
    // distance is about 3.01, so no check succeeds.
    mover->MoveToTarget(&shelfTop.transform());
    Frames(60);
    EXPECT_TRUE(arrivals.empty());
}

}  // namespace
