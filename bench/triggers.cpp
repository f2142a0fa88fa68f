// One frame of trigger work: moving bodies (characters as capsules, thrown
// items as spheres) against static volumes (boxes, some turned, and spheres)
// spread over a level-sized floor. Only TriggerWorld::Step is timed; moving the
// bodies is not. The density stays the same as the counts grow, so the time per
// body shows whether the cost stays near linear.
//
// Counters: contacts (pairs touching after the step), notes (components told
// per frame), allocs (heap allocations per frame, 0 in steady state) and
// ns_per_body.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/TriggerWorld.h"
#include "platform/random/Random.h"
#include "support/CountingAllocator.h"

namespace {

using namespace engine;

struct Counter : Component {
    long* notes = nullptr;
    void OnTriggerEnter(Collider&) override { ++*notes; }
    void OnTriggerStay(Collider&) override { ++*notes; }
    void OnTriggerExit(Collider&) override { ++*notes; }
};

struct Mover {
    Transform* transform;
    Vector3 velocity;
};

void BM_TriggerFrame(benchmark::State& state) {
    const int bodies = static_cast<int>(state.range(0));
    const int volumes = static_cast<int>(state.range(1));
    // 500 bodies on a 150 x 150 floor; bigger runs get a bigger floor.
    const float side = 150.f * std::sqrt(static_cast<float>(bodies) / 500.f);
    const float half = side * 0.5f;
    constexpr float kDelta = 1.f / 60.f;

    Engine engine;
    TriggerWorld world(engine);
    Scene& scene = engine.CreateScene("Bench", 1);
    scene.Awaken();
    Random rng(42);
    long notes = 0;

    for (int i = 0; i < volumes; ++i) {
        GameObject& o = scene.CreateObject("volume");
        o.transform().SetPosition({rng.Range(-half, half), 0.f, rng.Range(-half, half)});
        if (i % 2 == 0) {
            auto* box = o.AddComponent<BoxCollider>();
            box->SetSize({rng.Range(1.f, 6.f), 2.f, rng.Range(1.f, 6.f)});
            box->SetIsTrigger(true);
            if (i % 4 == 0) o.transform().SetEulerAngles({0.f, rng.Range(0.f, 90.f), 0.f});
        } else {
            auto* sphere = o.AddComponent<SphereCollider>();
            sphere->SetRadius(rng.Range(0.5f, 3.f));
            sphere->SetIsTrigger(true);
        }
        o.AddComponent<Counter>()->notes = &notes;
    }
    std::vector<Mover> movers;
    for (int i = 0; i < bodies; ++i) {
        GameObject& o = scene.CreateObject("body");
        o.transform().SetPosition({rng.Range(-half, half), 1.f, rng.Range(-half, half)});
        o.AddComponent<Rigidbody>()->SetIsKinematic(true);
        if (i % 5 == 4) {
            o.AddComponent<SphereCollider>()->SetRadius(0.3f);
        } else {
            auto* capsule = o.AddComponent<CapsuleCollider>();
            capsule->SetRadius(0.4f);
            capsule->SetHeight(1.8f);
        }
        o.AddComponent<Counter>()->notes = &notes;
        const float angle = rng.Range(0.f, 6.2831853f);
        const float speed = rng.Range(1.f, 6.f);
        movers.push_back({&o.transform(), {std::cos(angle) * speed, 0.f, std::sin(angle) * speed}});
    }

    auto move = [&] {
        for (Mover& m : movers) {
            Vector3 p = m.transform->Position() + m.velocity * kDelta;
            if (std::fabs(p.x) > half) m.velocity.x = -m.velocity.x;
            if (std::fabs(p.z) > half) m.velocity.z = -m.velocity.z;
            m.transform->SetPosition(p);
        }
    };
    for (int i = 0; i < 120; ++i) {  // settle the buffers
        move();
        world.Step(engine);
    }

    long frames = 0;
    double timed = 0.0;
    notes = 0;
    long allocations = 0;
    {
        const AllocationWindow window;
        for (auto _ : state) {
            move();
            const auto start = std::chrono::steady_clock::now();
            world.Step(engine);
            const auto end = std::chrono::steady_clock::now();
            const double seconds = std::chrono::duration<double>(end - start).count();
            state.SetIterationTime(seconds);
            timed += seconds;
            ++frames;
        }
        allocations = window.Count();
    }
    const double perFrame = frames ? 1.0 / static_cast<double>(frames) : 0.0;
    state.counters["contacts"] = static_cast<double>(world.ContactCount());
    state.counters["notes"] = static_cast<double>(notes) * perFrame;
    state.counters["allocs"] = static_cast<double>(allocations) * perFrame;
    state.counters["ns_per_body"] = timed * 1e9 * perFrame / bodies;
}

}  // namespace

BENCHMARK(BM_TriggerFrame)
    ->Args({500, 300})
    ->Args({1000, 600})
    ->Args({2000, 1200})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
