// Navigation costs: building a level's mesh, re-carving after a purchase, and a
// crowd of walkers per frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/navigation/NavigationWorld.h"

using namespace engine;

namespace {

// A 40 x 40 level with 20 buildings of 2 to 4 units on a loose grid.
struct Level {
    Engine engine;
    // Members are built top down and destroyed bottom up, so the world gets an engine that already
    // exists and is gone before it. The pointer lets a benchmark drop the world earlier than the
    // rest.
    std::unique_ptr<NavigationWorld> world = std::make_unique<NavigationWorld>(engine);
    Scene& scene = engine.CreateScene("Bench", 1);
    std::vector<NavMeshObstacle*> obstacles;

    Level() {
        scene.Awaken();
        GameObject& floor = scene.CreateObject("floor");
        floor.AddComponent<NavMeshSurface>()->SetSize({40, 0, 40});
        for (int i = 0; i < 20; ++i) {
            GameObject& o = scene.CreateObject("building");
            // Five columns 7.5 apart (x from -15 to 15) and four rows 9 apart (z from -14 to 13).
            // Building 7 is in column 2, row 1, at x 0, z -5, turned 119 % 90 = 29 degrees.
            o.transform().SetPosition({-15.f + static_cast<float>(i % 5) * 7.5f, 1.f, -14.f + static_cast<float>(i / 5) * 9.f});
            o.transform().SetEulerAngles({0.f, static_cast<float>(i * 17 % 90), 0.f});
            auto* obstacle = o.AddComponent<NavMeshObstacle>();
            obstacle->SetSize({2.f + static_cast<float>(i % 3), 2.f, 2.f + static_cast<float>(i % 2) * 2.f});
            obstacles.push_back(obstacle);
        }
    }
};

void MeshBuild40x40With20Obstacles(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Level level;
        state.ResumeTiming();
        level.world->Sync();
        benchmark::DoNotOptimize(level.world->PolygonCount());
        state.PauseTiming();
        state.counters["tiles"] = level.world->TileCount();
        state.counters["polygons"] = level.world->PolygonCount();
        // Dropped while the clock is stopped: Level's own destructor runs after timing resumes,
        // and would add the world's teardown to the build time.
        level.world.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(MeshBuild40x40With20Obstacles)->Unit(benchmark::kMillisecond);

void ObstacleToggleRebuild(benchmark::State& state) {
    Level level;
    // The full build is done before the loop, so an iteration pays only for the change of one
    // building.
    level.world->Sync();
    GameObject& building = level.obstacles[7]->gameObject();
    for (auto _ : state) {
        // Iterations alternate between taking the building out and putting it back, so the
        // reported mean blends both.
        building.SetActive(!building.ActiveSelf());
        level.world->Sync();
    }
}
BENCHMARK(ObstacleToggleRebuild)->Unit(benchmark::kMillisecond);

void CrowdOf50PerFrame(benchmark::State& state) {
    Level level;
    std::vector<NavMeshAgent*> walkers;
    // Scatters whole-number spots from -18 to 18 on both axes, the same in each run. Walker 1
    // starts at (-11, -7) and first heads for (2, -2). The pattern repeats after 37 walkers, so
    // walkers 0 and 37 share their spots.
    auto spot = [](int i, int salt) {
        return Vector3{-18.f + static_cast<float>((i * 7 + salt * 13) % 37), 0.f,
                       -18.f + static_cast<float>((i * 11 + salt * 5) % 37)};
    };
    for (int i = 0; i < 50; ++i) {
        GameObject& o = level.scene.CreateObject("walker");
        o.transform().SetPosition(spot(i, 0));
        walkers.push_back(o.AddComponent<NavMeshAgent>());
    }
    // Starts at 1 because salt 0 was the starting spot and salt 1 is the first destination; the
    // next one uses 2.
    std::vector<int> leg(walkers.size(), 1);
    for (std::size_t i = 0; i < walkers.size(); ++i) walkers[i]->SetDestination(spot(static_cast<int>(i), 1));
    for (auto _ : state) {
        level.engine.Step(1.f / 60.f);
        for (std::size_t i = 0; i < walkers.size(); ++i) {
            NavMeshAgent* a = walkers[i];
            // Arrived walkers get a new target at once, which keeps the crowd moving however many
            // frames are timed.
            if (!a->PathPending() && a->RemainingDistance() < 0.5f) {
                walkers[i]->SetDestination(spot(static_cast<int>(i), ++leg[i]));
            }
        }
    }
}
BENCHMARK(CrowdOf50PerFrame)->Unit(benchmark::kMicrosecond);

// A frame of a level whose boxes all stand still: `range(0)` obstacles, each three
// parents deep (level, row, building), no walker. What it costs is the watch for
// boxes that moved.
void StandingBoxesPerFrame(benchmark::State& state) {
    Engine engine;
    NavigationWorld world(engine);
    Scene& scene = engine.CreateScene("Bench", 1);
    scene.Awaken();
    scene.CreateObject("floor").AddComponent<NavMeshSurface>()->SetSize({40, 0, 40});
    GameObject& root = scene.CreateObject("level");
    root.transform().SetPosition({0.5f, 0.f, -0.5f});
    const int boxes = static_cast<int>(state.range(0));
    // Rounds up to whole rows: 20 boxes make one row, 200 make ten, with z from -18 to 18 within
    // the parent.
    for (int row = 0; row * 20 < boxes; ++row) {
        GameObject& line = scene.CreateObject("row");
        line.transform().SetParent(&root.transform(), false);
        line.transform().SetLocalPosition({0.f, 0.f, -18.f + static_cast<float>(row) * 4.f});
        line.transform().SetLocalEulerAngles({0.f, 3.f, 0.f});
        for (int i = 0; i < 20 && row * 20 + i < boxes; ++i) {
            GameObject& o = scene.CreateObject("building");
            o.transform().SetParent(&line.transform(), false);
            o.transform().SetLocalPosition({-18.f + static_cast<float>(i) * 1.8f, 0.5f, 0.f});
            o.AddComponent<NavMeshObstacle>()->SetSize({0.6f, 1.f, 0.6f});
        }
    }
    engine.Step(1.f / 60.f);  // the mesh is built
    for (auto _ : state) engine.Step(1.f / 60.f);
    // The rate is boxes * 1e-9 * iterations / seconds, and inverting it gives nanoseconds per box
    // and frame. With 200 boxes and a 10 microsecond frame, 200e-9 / 1e-5 = 0.02, shown as 50.
    state.counters["ns_per_box"] =
        benchmark::Counter(static_cast<double>(boxes) * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(StandingBoxesPerFrame)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
