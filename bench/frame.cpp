// Cost of one engine frame in the steady state of a busy level: routines
// waiting on timers and tweens looping forever. Also reports heap allocations
// per frame (expected 0), counted by replacing the global operator new.
//
//   build/bin/bench_frame                       # all cases
//   build/bin/bench_frame --benchmark_filter=Frame/10000/5000
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/tween/TweenManager.h"
#include "support/CountingAllocator.h"

namespace {

using namespace engine;

constexpr float kDelta = 1.f / 60.f;

struct Host : Component {
    long ticks = 0;
    Routine Tick(float period) {
        while (true) {
            co_await WaitForSeconds{period};
            ++ticks;
        }
    }
};

struct Level {
    Engine engine;
    Scene& scene = engine.CreateScene("Bench", 1);

    Level(int routines, int tweens) {
        scene.Awaken();
        std::vector<Host*> hosts;
        for (int i = 0; i < 100; ++i) hosts.push_back(scene.CreateObject("host").AddComponent<Host>());
        for (int i = 0; i < routines; ++i) {
            Host& h = *hosts[static_cast<std::size_t>(i) % hosts.size()];
            h.StartCoroutine(h.Tick(0.05f + 0.01f * static_cast<float>(i % 200)));  // 0.05 s .. 2.04 s
        }
        TweenManager& tm = engine.Tweens();
        tm.Reserve(static_cast<std::size_t>(tweens));
        for (int i = 0; i < tweens; ++i) {
            Transform& t = scene.CreateObject("mover").transform();
            const float d = 0.2f + 0.1f * static_cast<float>(i % 11);
            switch (i % 5) {
                case 0: tm.LocalMove(t, {1, 2, 3}, d).SetLoops(-1, LoopType::Yoyo); break;
                case 1: tm.LocalJump(t, {3, 0, 1}, 1.f, 1, d).SetLoops(-1).SetEase(Ease::InOutQuint); break;
                case 2: tm.LocalRotate(t, {0, 360, 0}, d, RotateMode::LocalAxisAdd).SetLoops(-1).SetEase(Ease::Linear); break;
                case 3: tm.Scale(t, 1.5f, d).SetLoops(-1, LoopType::Yoyo); break;
                case 4: tm.PunchScale(t, {0.2f, 0.2f, 0.2f}, d).SetLoops(-1); break;
            }
        }
        for (int i = 0; i < 300; ++i) engine.Step(kDelta);  // every wait and loop has come round
    }
};

void Frame(benchmark::State& state) {
    Level level(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    long allocations = 0;
    std::uint64_t frames = 0;
    for (auto _ : state) {
        const AllocationWindow window;  // the frame only, not the benchmark's own bookkeeping
        level.engine.Step(kDelta);
        allocations += window.Count();
        ++frames;
    }
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames ? frames : 1);
    state.counters["routines"] = static_cast<double>(level.engine.Routines().RunningCount());
    state.counters["tweens"] = static_cast<double>(level.engine.Tweens().ActiveCount());
}

}  // namespace

BENCHMARK(Frame)->Args({10000, 5000})->Args({10000, 0})->Args({0, 5000})->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
