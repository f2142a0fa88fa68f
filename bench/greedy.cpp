// How long a competent player takes to buy the whole of Level1, the farm gate
// last: the greedy player of tests/support/GreedyPlayer.h (every round through
// the fields, shelves, fabrics and the checkout; the cheapest thing on offer
// bought as soon as the wallet holds its price) plays a fresh Level1 with the
// game's random source seeded by the benchmark's argument, until it has bought
// the farm gate or 40 minutes have passed. Level1's prices are tuned on it:
// the gate should fall in the 15 to 25 minutes of play the level is meant to
// last. Each run prints its purchases, then the table reports per seed
//   farm_minutes   game minutes until the farm gate was bought (0: never)
//   purchases      buildings, hires and upgrade levels bought before it
//
//   build/bin/bench_greedy
//   build/bin/bench_greedy --benchmark_filter=/7   # one seed
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "BenchData.h"
#include "platform/random/Random.h"
#include "support/GameWorld.h"
#include "support/GreedyPlayer.h"

namespace {

using namespace engine;

constexpr double kLongest = 40 * 60.0;

void Level1GreedyToTheFarmGate(benchmark::State& state) {
    double minutes = 0;
    std::size_t purchases = 0;
    for (auto _ : state) {
        bench::FreshData data{"barnloop-bench-greedy"};
        Rng().Seed(static_cast<std::uint32_t>(state.range(0)));
        testsupport::GameWorld game;
        Engine& engine = game.engine;
        SceneErrors errors;
        Scene* scene = game.LoadLevel("Level1", 1, errors);
        if (!scene) {
            state.SkipWithError(errors.ToString().c_str());
            return;
        }
        testsupport::GreedyPlayer player(engine, *scene);
        if (!player.Ready()) {
            state.SkipWithError("Level1 has no player, wallet or stick");
            return;
        }
        player.PlayUntil(kLongest, [&] { return player.Bought("BuyFarm"); });
        std::printf("seed %ld:\n", static_cast<long>(state.range(0)));
        for (const auto& p : player.Purchases()) {
            std::printf("  %5.1f min  %-24s %5d\n", p.t / 60.0, p.what.c_str(), p.price);
            if (p.what == "BuyFarm") minutes = p.t / 60.0;
        }
        purchases = player.Purchases().size() - (minutes > 0 ? 1 : 0);
        engine.UnloadAllScenes();
    }
    state.counters["farm_minutes"] = minutes;
    state.counters["purchases"] = static_cast<double>(purchases);
}
BENCHMARK(Level1GreedyToTheFarmGate)->Arg(1)->Arg(2)->Arg(3)->Arg(7)->Arg(11)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
