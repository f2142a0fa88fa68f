/*
 * Exercises the walkable mesh and the agents that walk on it, on a small level stepped at a fixed
 * 1/60 s. Surfaces add floor, obstacles cut holes in it, and the world rebuilds the affected tiles
 * on Sync or while frames are stepped; agents then plan over the result and move their transforms.
 * The mesh tests look at it through SamplePosition, CalculatePath and the tile counters, the agent
 * tests through positions, paths and velocity. SetDestination answers at once, but the path itself
 * is there after the next frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/navigation/NavigationWorld.h"

using namespace engine;

namespace {

constexpr float kDt = 1.f / 60.f;

float Ground(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// A 20 x 20 floor centred on the origin, plus whatever a test adds.
struct Level {
    // The order matters: world takes a reference to engine and scene comes from it, so engine has
    // to be constructed first and, members being destroyed in reverse, goes last.
    Engine engine;
    NavigationWorld world{engine};
    Scene& scene = engine.CreateScene("Level", 1);

    // Awakened before the floor is added, so objects created here and in the tests join a scene
    // that is already live.
    Level() {
        scene.Awaken();
        Floor({0, 0, 0}, {20, 0, 20});
    }
    NavMeshSurface* Floor(Vector3 at, Vector3 size) {
        GameObject& o = scene.CreateObject("floor");
        o.transform().SetPosition(at);
        auto* s = o.AddComponent<NavMeshSurface>();
        s->SetSize(size);
        return s;
    }
    NavMeshObstacle* Wall(Vector3 at, Vector3 size, bool active = true) {
        GameObject& o = scene.CreateObject("wall");
        // Set before the component is added, so a wall asked for as inactive does not carve the
        // mesh until a test activates its object.
        o.SetActive(active);
        o.transform().SetPosition(at);
        auto* w = o.AddComponent<NavMeshObstacle>();
        w->SetSize(size);
        return w;
    }
    NavMeshAgent* Walker(Vector3 at) {
        GameObject& o = scene.CreateObject("walker");
        o.transform().SetPosition(at);
        return o.AddComponent<NavMeshAgent>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kDt);
    }
    // Steps until the walker stands still near its destination, or the budget ends.
    int WalkUntilStopped(NavMeshAgent* a, int budget, const std::function<void()>& eachFrame = {}) {
        for (int i = 0; i < budget; ++i) {
            engine.Step(kDt);
            if (eachFrame) eachFrame();
            // A walker that is just setting off is also nearly still, so the first eleven frames
            // (i = 0 to 10) cannot end the walk. The return value is the frame index, or budget if
            // it kept moving.
            if (!a->PathPending() && a->Velocity().Magnitude() < 1e-3f && i > 10) return i;
        }
        return budget;
    }
};

// Looks from above at an unrotated box and ignores the walker's radius: for a wall 1 wide at x =
// 0, the walker's centre has to come within 0.5 to count. A point exactly on the side is outside.
bool Inside(Vector3 p, Vector3 centre, Vector3 size) {
    return std::abs(p.x - centre.x) < size.x * 0.5f && std::abs(p.z - centre.z) < size.z * 0.5f;
}

}  // namespace

TEST(NavigationMesh, BuildsFromTheLevelFloorAndObstacles) {
    Level level;
    level.world.Sync();
    EXPECT_GT(level.world.TileCount(), 0);
    Vector3 hit;
    // The second argument is how far around the point to search on each axis. It is small here, so
    // a hit must lie near the point asked for.
    EXPECT_TRUE(level.world.SamplePosition({3, 0, 3}, {0.1f, 1, 0.1f}, &hit));
    EXPECT_NEAR(hit.x, 3.f, 1e-3f);
    EXPECT_FALSE(level.world.SamplePosition({30, 0, 30}, {1, 1, 1}, &hit));

    // The floor's edge is eroded by the walkers' radius.
    const float r = level.world.Settings().agentRadius;
    // Half a radius in from the edge at 10 is still over the floor but outside the eroded mesh,
    // and the 0.01 reach is too short to find the mesh further in.
    EXPECT_FALSE(level.world.SamplePosition({10.f - r * 0.5f, 0, 0}, {0.01f, 1, 0.01f}, &hit));

    // No Sync follows: CalculatePath itself has to take the new wall into account. An open floor
    // would give just the two ends as corners.
    level.Wall({0, 1, 0}, {2, 2, 2});
    std::vector<Vector3> corners;
    ASSERT_TRUE(level.world.CalculatePath({-5, 0, 0}, {5, 0, 0}, &corners));
    EXPECT_GT(corners.size(), 2u) << "the straight line through the wall is no longer walkable";
    EXPECT_FALSE(level.world.SamplePosition({0, 0, 0}, {0.5f, 1, 0.5f}, &hit));
}

TEST(NavigationMesh, ToggledObstacleRebuildsOnlyTheTilesUnderIt) {
    Level level;
    level.Floor({40, 0, 0}, {40, 0, 20});  // a larger level: more tiles
    level.world.Sync();
    const auto fullBuild = level.world.TilesBuilt();
    NavMeshObstacle* wall = level.Wall({0, 1, 0}, {1, 2, 1});
    level.world.Sync();
    const auto afterEnable = level.world.TilesBuilt() - fullBuild;
    EXPECT_GT(afterEnable, 0);
    EXPECT_LT(afterEnable, fullBuild / 2);
    wall->gameObject().SetActive(false);
    level.world.Sync();
    // TilesBuilt adds up across builds. Carving rebuilt some tiles and undoing the carve rebuilds
    // the same number, so the total since the full build is twice that.
    EXPECT_EQ(level.world.TilesBuilt() - fullBuild, afterEnable * 2);
    Vector3 hit;
    EXPECT_TRUE(level.world.SamplePosition({0, 0, 0}, {0.1f, 1, 0.1f}, &hit)) << "disabled obstacle no longer carves";
}

TEST(NavigationMesh, MovedObstacleIsCarvedWhereItComesToRest) {
    Level level;
    NavMeshObstacle* crate = level.Wall({-6, 1, -6}, {2, 2, 2});
    level.Frames(1);
    const auto built = level.world.TilesBuilt();
    Vector3 hit;
    ASSERT_TRUE(level.world.SamplePosition({4, 0, 4}, {0.1f, 1, 0.1f}, &hit));
    // Slid across the floor over half a second: no rebuild while it moves.
    for (int i = 1; i <= 30; ++i) {
        const float f = static_cast<float>(i) / 30.f;
        crate->transform().SetPosition({-6.f + 10.f * f, 1.f, -6.f + 10.f * f});
        level.Frames(1);
    }
    EXPECT_EQ(level.world.TilesBuilt(), built);
    // The cast cuts the quotient down to whole frames, so one is added to make sure the resting
    // time has passed.
    level.Frames(static_cast<int>(level.world.Settings().carveStationaryTime / kDt) + 1);
    EXPECT_GT(level.world.TilesBuilt(), built);
    EXPECT_FALSE(level.world.SamplePosition({4, 0, 4}, {0.5f, 1, 0.5f}, &hit));
    EXPECT_TRUE(level.world.SamplePosition({-6, 0, -6}, {0.1f, 1, 0.1f}, &hit)) << "its old place is floor again";

    // A nudge below the threshold leaves the mesh alone.
    const auto settled = level.world.TilesBuilt();
    crate->transform().SetPosition({4.05f, 1.f, 4.f});
    level.Frames(60);
    EXPECT_EQ(level.world.TilesBuilt(), settled);
}

// The box's own transform stands still; what moves it is up its chain of parents.
TEST(NavigationMesh, ObstacleMovedByItsParentsIsCarvedWhereItComesToRest) {
    struct Case {
        const char* what;
        std::function<void(Transform& parent, Transform& grandparent, Transform& elsewhere)> move;
    };
    // The crate starts at (-5, 0, -5) + (1, 1, 1) = (-4, 1, -4), and each case brings it to (4, 1,
    // 4): 3 + 1 for the parent's move, the signs of x and z flipped by the half turn and by the
    // scale, and 8 - 5 + 1 for the new parent, where false keeps the local position.
    const Case cases[] = {
        {"the parent moves", [](Transform& p, Transform&, Transform&) { p.SetLocalPosition({3, 0, 3}); }},
        {"the grandparent turns half round",
         [](Transform&, Transform& g, Transform&) { g.SetLocalEulerAngles({0, 180, 0}); }},
        {"the grandparent scales", [](Transform&, Transform& g, Transform&) { g.SetLocalScale({-1, 1, -1}); }},
        {"the parent is put under another", [](Transform& p, Transform&, Transform& e) { p.SetParent(&e, false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Level level;
        GameObject& grandparent = level.scene.CreateObject("yard");
        GameObject& parent = level.scene.CreateObject("row");
        GameObject& elsewhere = level.scene.CreateObject("elsewhere");
        elsewhere.transform().SetPosition({8, 0, 8});
        parent.transform().SetParent(&grandparent.transform(), false);
        parent.transform().SetLocalPosition({-5, 0, -5});
        NavMeshObstacle* crate = level.Wall({0, 0, 0}, {2, 2, 2});
        crate->transform().SetParent(&parent.transform(), false);
        crate->transform().SetLocalPosition({1, 1, 1});  // at (-4, 1, -4); every move takes it to (4, 1, 4)
        const int rest = static_cast<int>(level.world.Settings().carveStationaryTime / kDt) + 2;
        level.Frames(rest);  // placed after it was enabled: carved once it stands still
        Vector3 hit;
        // The 0.5 reach stays within the crate's 2 x 2 footprint, so finding nothing means the
        // place is carved, while 0.1 is enough to find open floor.
        ASSERT_FALSE(level.world.SamplePosition({-4, 0, -4}, {0.5f, 1, 0.5f}, &hit));
        ASSERT_TRUE(level.world.SamplePosition({4, 0, 4}, {0.1f, 1, 0.1f}, &hit));

        c.move(parent.transform(), grandparent.transform(), elsewhere.transform());
        level.Frames(rest);
        EXPECT_FALSE(level.world.SamplePosition({4, 0, 4}, {0.5f, 1, 0.5f}, &hit)) << "carved where it now stands";
        EXPECT_TRUE(level.world.SamplePosition({-4, 0, -4}, {0.1f, 1, 0.1f}, &hit)) << "its old place is floor again";
    }
}

TEST(NavigationAgent, WalksAroundAnObstacleAndStopsWithinStoppingDistance) {
    Level level;
    const Vector3 wallAt{0, 1, 0}, wallSize{1, 2, 10};
    // The wall reaches from z = -5 to 5, so the shortest way round its end is about 7.4 + 1 + 7.4
    // = 15.9, even without the walker's radius.
    level.Wall(wallAt, wallSize);
    NavMeshAgent* a = level.Walker({-6, 0, 0});
    a->SetStoppingDistance(0.5f);
    const Vector3 goal{6, 0, 0};
    // The request is accepted now and planned in the next step; until then the remaining distance
    // is not known and is reported as infinity.
    ASSERT_TRUE(a->SetDestination(goal));
    EXPECT_TRUE(a->PathPending());
    EXPECT_EQ(a->RemainingDistance(), std::numeric_limits<float>::infinity());

    level.Frames(1);
    EXPECT_FALSE(a->PathPending());
    EXPECT_TRUE(a->HasPath());
    // Around a wall 10 long, the walk is well over the straight 12.
    EXPECT_GT(a->RemainingDistance(), 14.f);

    float widest = 0.f;
    bool entered = false;
    level.WalkUntilStopped(a, 60 * 20, [&] {
        const Vector3 p = a->transform().Position();
        widest = std::max(widest, std::abs(p.z));
        entered = entered || Inside(p, wallAt, wallSize);
    });
    EXPECT_FALSE(entered);
    EXPECT_GT(widest, wallSize.z * 0.5f);
    const float left = Ground(a->transform().Position(), goal);
    EXPECT_LE(left, a->StoppingDistance() + 0.05f);
    EXPECT_LE(a->RemainingDistance(), a->StoppingDistance() + 0.05f);
    // Arriving does not clear the path; ResetPath, Warp and disabling do.
    EXPECT_TRUE(a->HasPath());
}

TEST(NavigationAgent, NewlyEnabledObstacleMakesTheWalkerDetour) {
    Level level;
    const Vector3 wallAt{0, 1, 0}, wallSize{1, 2, 8};
    NavMeshObstacle* wall = level.Wall(wallAt, wallSize, false);
    NavMeshAgent* a = level.Walker({-7, 0, 0});
    ASSERT_TRUE(a->SetDestination({7, 0, 0}));
    level.Frames(20);
    EXPECT_LT(std::abs(a->transform().Position().z), 0.05f) << "open floor: a straight walk";
    // The walker must still be well short of the wall when it appears, so that what follows is a
    // detour and not a push out of the obstacle.
    ASSERT_LT(a->transform().Position().x, -2.f);

    wall->gameObject().SetActive(true);
    bool entered = false;
    level.WalkUntilStopped(a, 60 * 20, [&] { entered = entered || Inside(a->transform().Position(), wallAt, wallSize); });
    EXPECT_FALSE(entered);
    EXPECT_LT(Ground(a->transform().Position(), {7, 0, 0}), 0.3f);
}

TEST(NavigationAgent, WarpTeleportsAndDropsThePath) {
    Level level;
    NavMeshAgent* a = level.Walker({0, 0, 0});
    ASSERT_TRUE(a->SetDestination({8, 0, 8}));
    level.Frames(5);
    ASSERT_TRUE(a->Warp({-5, 0, 4}));
    EXPECT_LT(Ground(a->transform().Position(), {-5, 0, 4}), 1e-3f);
    EXPECT_FALSE(a->HasPath());
    level.Frames(30);
    EXPECT_LT(Ground(a->transform().Position(), {-5, 0, 4}), 1e-3f) << "no path: it stays where it landed";

    const Vector3 before = a->transform().Position();
    EXPECT_FALSE(a->Warp({50, 0, 50}));
    EXPECT_EQ(a->transform().Position(), before);
    EXPECT_TRUE(a->IsOnNavMesh());
}

TEST(NavigationAgent, OffTheMeshItReportsSoAndRefusesToWalk) {
    Level level;
    NavMeshAgent* a = level.Walker({40, 0, 40});
    EXPECT_FALSE(a->IsOnNavMesh());
    EXPECT_FALSE(a->SetDestination({0, 0, 0}));
    EXPECT_FALSE(a->HasPath());
    level.Frames(10);
    EXPECT_EQ(a->transform().Position(), (Vector3{40, 0, 40}));
    // Moved back over the floor, or warped there, it is on the mesh again.
    a->transform().SetPosition({2, 0, 2});
    // A moved transform is noticed in the next step, whereas Warp below takes effect within the
    // call.
    level.Frames(1);
    EXPECT_TRUE(a->IsOnNavMesh());
    a->transform().SetPosition({40, 0, 40});
    level.Frames(1);
    EXPECT_FALSE(a->IsOnNavMesh());
    EXPECT_TRUE(a->Warp({-3, 0, 1}));
    EXPECT_TRUE(a->IsOnNavMesh());
    EXPECT_LT(Ground(a->transform().Position(), {-3, 0, 1}), 1e-3f);

    // Enabled with no world at all, an agent is inert too.
    Engine bare;
    Scene& scene = bare.CreateScene("Bare", 1);
    scene.Awaken();
    auto* lone = scene.CreateObject("lone").AddComponent<NavMeshAgent>();
    scene.CreateObject("floor").AddComponent<NavMeshSurface>();
    EXPECT_FALSE(lone->IsOnNavMesh());
    EXPECT_FALSE(lone->SetDestination({1, 0, 1}));
    // A world created later adopts what is already live.
    NavigationWorld late(bare);
    // No frame is stepped in between: constructing the world is enough to take in the agent and
    // the floor and to have a mesh ready for the question.
    EXPECT_TRUE(lone->IsOnNavMesh());
    EXPECT_TRUE(lone->SetDestination({1, 0, 1}));
}

TEST(NavigationAgent, CrowdGrowsForManyAndWideWalkers) {
    Level level;
    level.Floor({0, 0, 20}, {20, 0, 20});
    std::vector<NavMeshAgent*> walkers;
    for (int i = 0; i < 90; ++i) {
        // Ten columns and nine rows 1.8 apart, x from -8.1 to 8.1 and z from -9 to 5.4. With goals
        // 10 further along z, the last row heads for 15.4, which needs the second floor joined on
        // at z = 10.
        walkers.push_back(level.Walker({-8.1f + static_cast<float>(i % 10) * 1.8f, 0, -9.f + static_cast<float>(i / 10) * 1.8f}));
    }
    walkers.back()->SetRadius(1.5f);
    for (NavMeshAgent* a : walkers) {
        const Vector3 p = a->transform().Position();
        ASSERT_TRUE(a->SetDestination({p.x, 0, p.z + 10.f}));
    }
    level.Frames(60);
    // Packed this tight they jostle; what matters is that every one of them walks.
    for (std::size_t i = 0; i < walkers.size(); ++i) {
        EXPECT_TRUE(walkers[i]->IsOnNavMesh()) << i;
        EXPECT_TRUE(walkers[i]->HasPath()) << i;
        // The goals were 10 away at the start, so this asks for about half a unit of progress in
        // one second.
        EXPECT_LT(walkers[i]->RemainingDistance(), 9.5f) << i;
    }
}

TEST(NavigationAgent, DisablingDropsThePathAndReenablingPlacesItAgain) {
    Level level;
    NavMeshAgent* a = level.Walker({0, 0, 0});
    ASSERT_TRUE(a->SetDestination({5, 0, 0}));
    level.Frames(5);
    a->SetEnabled(false);
    EXPECT_FALSE(a->IsOnNavMesh());
    // Moved while disabled: the agent must not pull the transform back, and once enabled it starts
    // from the new place, not the old one.
    a->transform().SetPosition({-4, 0, -4});
    level.Frames(5);
    EXPECT_EQ(a->transform().Position(), (Vector3{-4, 0, -4}));
    a->SetEnabled(true);
    EXPECT_TRUE(a->IsOnNavMesh());
    EXPECT_FALSE(a->HasPath());
    EXPECT_LT(Ground(a->transform().Position(), {-4, 0, -4}), 1e-3f);
}

TEST(NavigationAgent, StoppedAgentBrakesAndResumesItsPath) {
    Level level;
    NavMeshAgent* a = level.Walker({-8, 0, 0});
    ASSERT_TRUE(a->SetDestination({8, 0, 0}));
    level.Frames(60);
    // Stopping keeps the destination, unlike ResetPath, so after braking the walk resumes without
    // a new SetDestination.
    a->SetIsStopped(true);
    level.Frames(60);
    const Vector3 held = a->transform().Position();
    EXPECT_LT(a->Velocity().Magnitude(), 1e-3f);
    level.Frames(30);
    EXPECT_EQ(a->transform().Position(), held);
    EXPECT_TRUE(a->HasPath());
    a->SetIsStopped(false);
    level.WalkUntilStopped(a, 60 * 10);
    EXPECT_LT(Ground(a->transform().Position(), {8, 0, 0}), 0.3f);
}

TEST(NavigationAgent, ResetPathForgetsTheDestination) {
    Level level;
    NavMeshAgent* a = level.Walker({-8, 0, 0});
    ASSERT_TRUE(a->SetDestination({8, 0, 0}));
    level.Frames(60);
    ASSERT_TRUE(a->HasPath());
    a->ResetPath();
    EXPECT_FALSE(a->HasPath());
    EXPECT_FALSE(a->PathPending());
    EXPECT_EQ(a->RemainingDistance(), 0.f);
    // With no goal left, the agent gives its own position as the destination, which agrees with a
    // remaining distance of 0.
    EXPECT_EQ(a->Destination(), a->transform().Position());
    level.Frames(60);
    EXPECT_LT(a->Velocity().Magnitude(), 1e-3f);
    EXPECT_LT(a->transform().Position().x, 0.f) << "it braked instead of walking on";
}

TEST(NavigationAgent, VelocitySteeringStaysOnTheMeshAndBrakesWhenReleased) {
    Level level;
    NavMeshAgent* a = level.Walker({0, 0, 0});
    a->SetSpeed(4.f);
    // One second at 4 units/s along +x.
    for (int i = 0; i < 60; ++i) {
        // Set again before each step, since the agent starts to brake once the velocity is no
        // longer supplied.
        a->SetVelocity({4, 0, 0});
        level.Frames(1);
    }
    EXPECT_NEAR(a->transform().Position().x, 4.f, 0.1f);
    EXPECT_NEAR(a->transform().Position().z, 0.f, 1e-3f);
    // Released: brakes at Acceleration (8): from 4 units/s that takes half a second.
    level.Frames(40);
    EXPECT_LT(a->Velocity().Magnitude(), 1e-3f);
    // The braking distance is speed squared over twice the acceleration, 16 / 16 = 1, so it comes
    // to rest near x = 5.
    EXPECT_NEAR(a->transform().Position().x, 4.f + 4.f * 4.f / (2.f * 8.f), 0.15f);

    // Pushed at the floor's edge it slides along it and never leaves the mesh.
    for (int i = 0; i < 240; ++i) {
        // Four seconds of this. From x = 5 the edge is reached in little more than one; after that
        // the x part is lost to the edge while the z part has to carry on.
        a->SetVelocity({4, 0, 1});
        level.Frames(1);
    }
    const Vector3 p = a->transform().Position();
    EXPECT_LE(p.x, 10.f - level.world.Settings().agentRadius + 0.05f);
    EXPECT_GT(p.z, 2.f);
    EXPECT_TRUE(a->IsOnNavMesh());
}

TEST(NavigationAgent, MoveSlidesAlongTheEdgeAndRotationFollowsTheWalk) {
    Level level;
    NavMeshAgent* a = level.Walker({8, 0, 0});
    // Move acts within the call, with no frame needed. From x = 8 the full 5 would end at 13, past
    // the floor; the mesh edge stops it one radius short of 10.
    a->Move({5, 0, 0});
    EXPECT_LE(a->transform().Position().x, 10.f - level.world.Settings().agentRadius + 0.05f);
    EXPECT_GT(a->transform().Position().x, 9.f);
    a->Move({0, 0, -3});
    EXPECT_NEAR(a->transform().Position().z, -3.f, 1e-3f);

    a->SetAngularSpeed(90.f);
    ASSERT_TRUE(a->SetDestination({0, 0, -3}));  // west: yaw 270
    level.Frames(30);
    // Angle is unsigned, so a turn the short way from 0 towards 270 reads as 45 rather than 315.
    const float turned = Quaternion::Angle(Quaternion::Identity(), a->transform().Rotation());
    EXPECT_NEAR(turned, 45.f, 2.f) << "half a second at 90 degrees per second";
    // Two seconds in all would allow 180 degrees, so the 90 needed are done and the turn must have
    // stopped at 270.
    level.Frames(90);
    EXPECT_NEAR(a->transform().EulerAngles().y, 270.f, 2.f);

    a->SetUpdateRotation(false);
    const Quaternion kept = a->transform().Rotation();
    ASSERT_TRUE(a->SetDestination({0, 0, 5}));
    level.Frames(30);
    EXPECT_EQ(a->transform().Rotation(), kept);
}

TEST(NavigationAgent, ScaledTimeZeroFreezesWalkers) {
    Level level;
    NavMeshAgent* a = level.Walker({-5, 0, 0});
    ASSERT_TRUE(a->SetDestination({5, 0, 0}));
    level.Frames(10);
    const Vector3 at = a->transform().Position();
    level.engine.SetTimeScale(0.f);
    // Step is still given 1/60 s per frame; it is the scaled time that stands still.
    level.Frames(60);
    EXPECT_EQ(a->transform().Position(), at);
    level.engine.SetTimeScale(1.f);
    level.Frames(10);
    EXPECT_GT(a->transform().Position().x, at.x);
}

TEST(NavigationAgent, TransformMovedFromOutsideCarriesTheAgent) {
    Level level;
    NavMeshAgent* a = level.Walker({-5, 0, 0});
    ASSERT_TRUE(a->SetDestination({5, 0, 0}));
    level.Frames(5);
    // Moves the agent without Warp, so the destination is kept and the walk goes on from the new
    // place.
    a->transform().SetPosition({-5, 0, 6});
    level.WalkUntilStopped(a, 60 * 10);
    EXPECT_LT(Ground(a->transform().Position(), {5, 0, 0}), 0.3f);
}

TEST(NavigationAgent, AgentInsideANewObstacleIsPushedOutToTheMesh) {
    Level level;
    NavMeshAgent* a = level.Walker({0, 0, 0});
    level.Frames(1);
    level.Wall({0, 1, 0}, {2, 2, 2});
    // One step has to do both: carve the mesh under the walker and put the walker back on what is
    // left.
    level.Frames(1);
    EXPECT_TRUE(a->IsOnNavMesh());
    EXPECT_FALSE(Inside(a->transform().Position(), {0, 1, 0}, {2, 2, 2}));
}

TEST(NavigationAgent, IdenticalRunsGiveIdenticalPositions) {
    auto run = [] {
        Level level;
        level.Wall({0, 1, 0}, {1, 2, 6});
        level.Wall({4, 1, 4}, {2, 2, 2});
        std::vector<NavMeshAgent*> walkers;
        for (int i = 0; i < 12; ++i) {
            const float s = static_cast<float>(i);
            NavMeshAgent* a = level.Walker({-8.f + (i % 4) * 0.6f, 0, -3.f + s * 0.5f});
            a->SetDestination({8.f - (i % 3), 0, 3.f - s * 0.5f});
            walkers.push_back(a);
        }
        std::vector<float> track;
        for (int f = 0; f < 300; ++f) {
            level.Frames(1);
            for (NavMeshAgent* a : walkers) {
                const Vector3 p = a->transform().Position();
                track.insert(track.end(), {p.x, p.y, p.z});
            }
        }
        return track;
    };
    const std::vector<float> first = run();
    // Floats are compared exactly on purpose: any dependence on anything but the inputs would show
    // up in some frame. Each run builds its own Level, so no state carries over from the first to
    // the second.
    EXPECT_EQ(first, run());
}

// A box the mesh cannot hold (code can set any size or scale; scene data is refused
// by the loader) is left out, and the mesh of the rest still builds and walks.
TEST(NavigationMesh, ABoxBeyondTheMeshIsLeftOutAndTheRestStillBuilds) {
    struct Case {
        const char* name;
        Vector3 size;
        Vector3 scale;
    };
    // What counts is size times scale: the third case has an ordinary size of 40 and reaches 4e31
    // through its transform.
    const Case cases[] = {
        {"wide", {100000, 0, 100000}, {1, 1, 1}},
        {"huge", {1e30f, 0, 1e30f}, {1, 1, 1}},
        {"scaled", {40, 0, 40}, {1e30f, 1, 1e30f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Level level;
        level.world.Sync();
        const int tiles = level.world.TileCount();
        GameObject& o = level.scene.CreateObject("beyond");
        // Inactive while scale and size are set, so the world first meets the box at its full
        // measure and not at a default size.
        o.SetActive(false);
        o.transform().SetLocalScale(c.scale);
        o.AddComponent<NavMeshSurface>()->SetSize(c.size);
        o.SetActive(true);
        level.world.Sync();
        EXPECT_EQ(level.world.TileCount(), tiles);
        NavMeshAgent* a = level.Walker({-5, 0, -5});
        level.Frames(1);
        a->SetDestination({5, 0, 5});
        level.WalkUntilStopped(a, 600);
        EXPECT_LT(Ground(a->transform().Position(), {5, 0, 5}), 0.5f);
    }
}

// A walker steered straight through a standing one, at a slight offset: by
// default both give way (the walker is deflected, the other pushed aside); a
// walker that does not avoid others keeps its line exactly while the standing
// one still makes room for it.
TEST(NavigationAgent, AWalkerThatAvoidsNobodyKeepsItsLineAndOthersMakeRoom) {
    struct Case {
        bool avoidOthers;
        bool keepsLine;
    };
    for (const Case c : {Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(c.avoidOthers ? "avoiding others" : "avoiding nobody");
        Level level;
        // Two radii of 0.4 touch at 0.8 apart, so passing with an offset of 0.1 is impossible
        // unless one of the two gives way.
        NavMeshAgent* walker = level.Walker({-4, 0, 0.1f});
        NavMeshAgent* standing = level.Walker({0, 0, 0});
        walker->SetRadius(0.4f);
        standing->SetRadius(0.4f);
        walker->SetSpeed(4.f);
        walker->SetAvoidOthers(c.avoidOthers);
        float widest = 0.f;
        for (int i = 0; i < 120; ++i) {
            walker->SetVelocity({4, 0, 0});
            level.Frames(1);
            widest = std::max(widest, std::abs(walker->transform().Position().z - 0.1f));
        }
        // 120 frames at speed 4 are 8 units, from -4 to about 4, so asking for 3 leaves room for
        // some delay in the encounter.
        EXPECT_GT(walker->transform().Position().x, 3.f) << "it got past";
        if (c.keepsLine) {
            EXPECT_LT(widest, 1e-3f);
        } else {
            EXPECT_GT(widest, 0.05f);
        }
        EXPECT_GT(Ground(standing->transform().Position(), {0, 0, 0}), 0.1f) << "the one standing made room";
    }
}
