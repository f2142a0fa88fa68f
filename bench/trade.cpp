// Whether Level1 keeps trading over hours of play: the greedy player of
// tests/support/Level1Players.h plays a fresh Level1 (seed from the first
// argument) for three game hours, with the level's own customer cap (a second
// argument of 0) or with the cap given there (the spawn pause then 0: a
// customer as often as the cap lets one in). The farm gate is taken off the
// level, so the level stays open. Each run prints, per game hour, the customers who came and those
// who paid at the checkout, and how far the corn hand walked; the table reports
//   first_hour      customers served in the first hour
//   worst_share     the fewest served in a later hour, over the first hour's
//   early_orders    order lines drawn for a kind no open shelf sells
//
//   build/bin/bench_trade
//   build/bin/bench_trade --benchmark_filter=seed:7/cap:40   # seed 7 at a cap of 40
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "BenchData.h"
#include "customers/AvailableShelfs.h"
#include "customers/ConsumerGenerator.h"
#include "customers/IndependentOrderLoader.h"
#include "items/Order.h"
#include "platform/container/Container.h"
#include "platform/random/Random.h"
#include "platform/scene/SceneLoader.h"
#include "storages/BaseStorage.h"
#include "support/GameWorld.h"
#include "support/Level1Players.h"

namespace {

using namespace engine;

constexpr int kHours = 3;

// Level1 as shipped, or with the customer generator's cap and pause replaced.
std::string LevelFile(const bench::FreshData& data, int cap) {
    const std::string shipped = std::string(BARNLOOP_SOURCE_DIR) + "/levels/Level1.json";
    if (cap <= 0) return shipped;
    std::ifstream in(shipped);
    std::stringstream text;
    text << in.rdbuf();
    std::string level = std::regex_replace(text.str(), std::regex(R"("_spawnCooldown": [0-9.]+)"), "\"_spawnCooldown\": 0");
    level = std::regex_replace(level, std::regex(R"("_maxCount": [0-9]+)"), "\"_maxCount\": " + std::to_string(cap));
    const std::string file = data.Path() + "/Level1.json";
    std::ofstream(file) << level;
    return file;
}

void Level1KeepsTrading(benchmark::State& state) {
    const int cap = static_cast<int>(state.range(1));
    double firstHour = 0, worstShare = 0, earlyOrders = 0;
    for (auto _ : state) {
        bench::FreshData data{"barnloop-bench-trade"};
        Rng().Seed(static_cast<std::uint32_t>(state.range(0)));
        testsupport::GameWorld game;
        Engine& engine = game.engine;
        SceneErrors errors;
        Scene* scene = LoadScene(engine, game.registry,
                                 {LevelFile(data, cap), "Level1", 1, std::string(BARNLOOP_SOURCE_DIR) + "/levels/prefabs", {}},
                                 errors);
        if (!scene) {
            state.SkipWithError(errors.ToString().c_str());
            return;
        }
        // The farm gate is not on offer: buying it would end the level.
        if (GameObject* gate = scene->Find("BuyFarm")) gate->SetActive(false);
        testsupport::GreedyPlayer player(engine, *scene);
        auto* customers = scene->Find("Customers")->GetComponent<ConsumerGenerator>();
        auto* checkout = scene->Find("Shop/Checkout")->GetComponent<IndependentOrderLoader>();
        GameObject* hand = scene->Find("CornHand");
        auto& shelfs = Container::Of(*scene)->Resolve<AvailableShelfs>();
        if (!player.Ready() || !customers || !checkout || !hand) {
            state.SkipWithError("Level1 lacks its player, customers, checkout or corn hand");
            return;
        }
        std::vector<int> came(kHours, 0), served(kHours, 0);
        std::vector<double> handWalked(kHours, 0);
        auto hour = [&] { return std::min(kHours - 1, static_cast<int>(engine.Time() / 3600.0)); };
        customers->SpawnedConsumerEvent.Subscribe([&](Consumer*) { ++came[static_cast<std::size_t>(hour())]; });
        checkout->CompletedQuestEvent.Subscribe([&] { ++served[static_cast<std::size_t>(hour())]; });
        // Order lines (of a customer) drawn for a kind no open shelf sells: each counted once.
        std::set<std::pair<const Consumer*, const Order*>> early, earlyNow;
        int earlyCount = 0;
        Vector3 handAt = hand->transform().Position();
        player.PlayUntil(kHours * 3600.0, [&] {
            earlyNow.clear();
            for (Consumer* c : customers->Consumers())
                for (const Order* order : c->Orders())
                    if (!shelfs.HasItemOf(order->ConsumableType())) {
                        earlyNow.insert({c, order});
                        if (!early.count({c, order})) ++earlyCount;
                    }
            early.swap(earlyNow);
            const Vector3 now = hand->transform().Position();
            handWalked[static_cast<std::size_t>(hour())] += (now - handAt).Magnitude();
            handAt = now;
            return false;
        });
        std::printf("seed %ld, cap %s:\n", static_cast<long>(state.range(0)),
                    cap > 0 ? std::to_string(cap).c_str() : "of the level");
        worstShare = 1e9;
        for (int h = 0; h < kHours; ++h) {
            std::printf("  hour %d: %4d came, %4d served, corn hand walked %6.0f m\n", h + 1, came[h], served[h],
                        handWalked[h]);
            if (h > 0) worstShare = std::min(worstShare, served[0] > 0 ? served[h] / double(served[0]) : 0.0);
        }
        firstHour = served[0];
        earlyOrders = earlyCount;
        engine.UnloadAllScenes();
    }
    state.counters["first_hour"] = firstHour;
    state.counters["worst_share"] = worstShare;
    state.counters["early_orders"] = earlyOrders;
}
BENCHMARK(Level1KeepsTrading)
    ->ArgNames({"seed", "cap"})
    ->Args({7, 0})
    ->Args({11, 0})
    ->Args({7, 40})
    ->Args({11, 40})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
