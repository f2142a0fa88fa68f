// Level1 at its customer cap with every customer walking: the cost of a whole
// frame next to the cost of the crowd update alone (DetourCrowd moving the same
// agents), and the heap allocations per frame (expected 0).
//
//   build/bin/bench_customers
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchData.h"
#include "frame/save/Saver.h"
#include "platform/core/Engine.h"
#include "support/CountingAllocator.h"
#include "support/CustomerCrowd.h"
#include "support/GameWorld.h"

namespace {

using namespace engine;

constexpr float kDelta = 1.f / 60.f;

constexpr const char* kDataPrefix = "barnloop-bench-customers";

const std::string& BenchDataPath() { return bench::DataPath(kDataPrefix); }

struct Shop {
    const std::string& data = BenchDataPath();
    testsupport::GameWorld game;
    Scene* scene = nullptr;
    std::unique_ptr<testsupport::CustomerCrowd> crowd;

    Shop() {
        SceneErrors errors;
        scene = game.LoadLevel("Level1", 1, errors);
        if (!scene) return;
        crowd = std::make_unique<testsupport::CustomerCrowd>(*scene);
        if (!crowd->FillTo(game.engine, crowd->Cap(), 60 * 120)) return;
        for (int i = 0; i < 600; ++i) {
            game.engine.Step(kDelta);
            crowd->Drive();
        }
    }
    bool Ready() const { return crowd && crowd->Size() > 0 && crowd->Size() == crowd->Cap(); }
};

void Report(benchmark::State& state, const Shop& shop, long allocations, std::uint64_t frames) {
    state.counters["customers"] = static_cast<double>(shop.crowd->Size());
    state.counters["walking"] = static_cast<double>(shop.crowd->Walking());
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames ? frames : 1);
}

// Steps the shop at its cap with `step`, every customer kept walking.
template <class Step>
void RunAtCustomerCap(benchmark::State& state, Step step) {
    Shop shop;
    if (!shop.Ready()) {
        state.SkipWithError("Level1 did not reach its customer cap");
        return;
    }
    long allocations = 0;
    std::uint64_t frames = 0;
    for (auto _ : state) {
        const AllocationWindow window;
        step(shop);
        shop.crowd->Drive();
        allocations += window.Count();
        ++frames;
    }
    Report(state, shop, allocations, frames);
}

void Level1FrameAtCustomerCap(benchmark::State& state) {
    RunAtCustomerCap(state, [](Shop& shop) { shop.game.engine.Step(kDelta); });
}
BENCHMARK(Level1FrameAtCustomerCap)->Unit(benchmark::kMicrosecond);

// The navigation step alone, for the same customers walking the same way.
void Level1CrowdUpdateAtCustomerCap(benchmark::State& state) {
    RunAtCustomerCap(state, [](Shop& shop) { shop.game.navigation.Step(shop.game.engine); });
}
BENCHMARK(Level1CrowdUpdateAtCustomerCap)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunAndClean(argc, argv, kDataPrefix); }
