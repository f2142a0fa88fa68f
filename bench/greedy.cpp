// How long Level1 lasts, played by the two players of
// tests/support/Level1Players.h on a fresh Level1 each, with the game's random
// source seeded by the benchmark's argument, until the farm gate is bought or
// an hour has passed:
//   Greedy   buys the cheapest thing on offer as soon as the wallet holds its price;
//   Quest    buys only what the quest chain asks for (the buy place its arrow points at).
// Level1's prices are tuned on them (docs/ARCHITECTURE.md, "Level1's prices").
// Each run prints its purchases (the game minute, what, the price, and how
// many minutes of income the price was, at the mean income of the three
// minutes before it), then
// the table reports per player and seed
//   farm_minutes     game minutes until the farm gate was bought (0: never)
//   purchases        buildings, hires and upgrade levels bought before it
//   shortest_gap     of the purchases after minute 5, the shortest wait in minutes since the one before
//   longest_gap      the longest such wait
//
// With BARNLOOP_PACING_CSV=FILE it also writes every run's wallet (one line
// every 5 game seconds) and purchases to FILE, which bench/plot-pacing draws:
//   player,seed,kind,t,money,earned,what,price     kind: sample or purchase
//
//   build/bin/bench_greedy
//   build/bin/bench_greedy --benchmark_filter=Quest/7       # one player, one seed
//   BARNLOOP_PACING_CSV=/tmp/pacing.csv build/bin/bench_greedy && bench/plot-pacing /tmp/pacing.csv bench/pacing.svg
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "BenchData.h"
#include "platform/random/Random.h"
#include "support/GameWorld.h"
#include "support/Level1Players.h"

namespace {

using namespace engine;

constexpr double kLongest = 60 * 60.0;
constexpr double kSettled = 5 * 60.0;  // the pace is judged from here on

// The CSV every run appends to, when asked for; opened once for the whole bench.
std::FILE* Csv() {
    static std::FILE* file = [] {
        const char* path = std::getenv("BARNLOOP_PACING_CSV");
        std::FILE* f = path ? std::fopen(path, "w") : nullptr;
        if (f) std::fputs("player,seed,kind,t,money,earned,what,price\n", f);
        return f;
    }();
    return file;
}

template <class Player>
void Level1ToTheFarmGate(benchmark::State& state, const char* name) {
    double minutes = 0, shortest = 0, longest = 0;
    std::size_t purchases = 0;
    const long seed = static_cast<long>(state.range(0));
    for (auto _ : state) {
        bench::FreshData data{"barnloop-bench-greedy"};
        Rng().Seed(static_cast<std::uint32_t>(seed));
        testsupport::GameWorld game;
        Engine& engine = game.engine;
        SceneErrors errors;
        Scene* scene = game.LoadLevel("Level1", 1, errors);
        if (!scene) {
            state.SkipWithError(errors.ToString().c_str());
            return;
        }
        Player player(engine, *scene);
        if (!player.Ready()) {
            state.SkipWithError("Level1 has no player, wallet or stick");
            return;
        }
        player.PlayUntil(kLongest, [&] { return player.Bought("BuyFarm"); });
        std::printf("%s, seed %ld:\n", name, seed);
        double last = -1;
        shortest = 1e9;
        longest = 0;
        for (const auto& p : player.Purchases()) {
            const double income = player.IncomePerMinuteBefore(p.t);
            std::printf("  %5.1f min  %-24s %5d  %4.1f min of income\n", p.t / 60.0, p.what.c_str(), p.price,
                        income > 0 ? p.price / income : 0.0);
            if (p.what == "BuyFarm") minutes = p.t / 60.0;
            if (last >= 0 && p.t >= kSettled) {
                shortest = std::min(shortest, (p.t - last) / 60.0);
                longest = std::max(longest, (p.t - last) / 60.0);
            }
            last = p.t;
            if (std::FILE* csv = Csv())
                std::fprintf(csv, "%s,%ld,purchase,%.2f,,,%s,%d\n", name, seed, p.t, p.what.c_str(), p.price);
        }
        if (std::FILE* csv = Csv()) {
            for (const auto& s : player.Samples())
                std::fprintf(csv, "%s,%ld,sample,%.2f,%d,%ld,,\n", name, seed, s.t, s.money, s.earned);
            std::fflush(csv);
        }
        if (shortest > 1e8) shortest = 0;
        purchases = player.Purchases().size() - (minutes > 0 ? 1 : 0);
        engine.UnloadAllScenes();
    }
    state.counters["farm_minutes"] = minutes;
    state.counters["purchases"] = static_cast<double>(purchases);
    state.counters["shortest_gap"] = shortest;
    state.counters["longest_gap"] = longest;
}

void Greedy(benchmark::State& state) { Level1ToTheFarmGate<testsupport::GreedyPlayer>(state, "Greedy"); }
void Quest(benchmark::State& state) { Level1ToTheFarmGate<testsupport::QuestPlayer>(state, "Quest"); }

BENCHMARK(Quest)->Arg(1)->Arg(2)->Arg(3)->Arg(7)->Arg(11)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(Greedy)->Arg(1)->Arg(2)->Arg(3)->Arg(7)->Arg(11)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
