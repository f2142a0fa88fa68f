// The frames a player can feel in Level1: the greedy player of
// tests/support/Level1Players.h plays a fresh Level1 for 14 game minutes (it has
// made its 46 purchases by minute 13.2 on every seed), and every frame (its look at
// what to do and the engine's step) is timed by the thread's processor clock (on a
// loaded machine the wall clock also counts the frames the thread waited). Reported:
//   first_ms          the level's first frame
//   worst_ms          the slowest frame after it
//   over_4ms          frames after the first slower than 4 ms
//   mesh_worst_ms     the slowest frame after the first that rebuilt navigation tiles
//                     (a purchase's building carved in, a buy place gone)
//   mesh_frames       frames after the first that rebuilt tiles
//   tiles_first       tiles the first frame built; tiles_later, those built after it
//   mean_us           the mean frame after the first
//
//   build/bin/bench_hitches
#include <benchmark/benchmark.h>

#include <algorithm>
#include <time.h>

#include <cstdint>

#include "BenchData.h"
#include "platform/random/Random.h"
#include "support/GameWorld.h"
#include "support/Level1Players.h"

namespace {

using namespace engine;

constexpr double kPlayed = 14 * 60.0;

double ThreadMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

void Level1Frames(benchmark::State& state) {
    for (auto _ : state) {
        bench::FreshData data{"barnloop-bench-hitches"};
        Rng().Seed(static_cast<std::uint32_t>(state.range(0)));
        testsupport::GameWorld game;
        SceneErrors errors;
        Scene* scene = game.LoadLevel("Level1", 1, errors);
        if (!scene) {
            state.SkipWithError(errors.ToString().c_str());
            return;
        }
        testsupport::GreedyPlayer player(game.engine, *scene);
        if (!player.Ready()) {
            state.SkipWithError("Level1 has no player, wallet or stick");
            return;
        }
        double first = 0, worst = 0, meshWorst = 0, total = 0;
        std::int64_t frames = 0, over = 0, meshFrames = 0, tilesFirst = 0;
        while (game.engine.Time() < kPlayed) {
            const std::int64_t tiles = game.navigation.TilesBuilt();
            const double started = ThreadMilliseconds();
            player.PlayFrame();
            const double ms = ThreadMilliseconds() - started;
            const std::int64_t built = game.navigation.TilesBuilt() - tiles;
            if (frames++ == 0) {
                first = ms;
                tilesFirst = built;
                continue;
            }
            total += ms;
            worst = std::max(worst, ms);
            if (ms > 4.0) ++over;
            if (built > 0) {
                ++meshFrames;
                meshWorst = std::max(meshWorst, ms);
            }
        }
        state.counters["first_ms"] = first;
        state.counters["worst_ms"] = worst;
        state.counters["over_4ms"] = static_cast<double>(over);
        state.counters["mesh_worst_ms"] = meshWorst;
        state.counters["mesh_frames"] = static_cast<double>(meshFrames);
        state.counters["tiles_first"] = static_cast<double>(tilesFirst);
        state.counters["tiles_later"] = static_cast<double>(game.navigation.TilesBuilt() - tilesFirst);
        state.counters["mean_us"] = frames > 1 ? total / static_cast<double>(frames - 1) * 1000.0 : 0.0;
        state.counters["purchases"] = static_cast<double>(player.Purchases().size());
        game.engine.UnloadAllScenes();
    }
}
BENCHMARK(Level1Frames)->Arg(1)->Arg(7)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
