// The trigger world reuses its buffers: once a level has run through its
// moves, further frames of the same moves allocate nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "physics/TriggerFixture.h"
#include "support/CountingAllocator.h"

using namespace engine;
using physics_test::TriggerFixture;

TEST_F(TriggerFixture, RepeatedFramesAllocateNothing) {
    constexpr int kPeriod = 60;
    for (int i = 0; i < 25; ++i) {
        const Vector3 at{static_cast<float>(i % 5) * 6.f - 12.f, 0.f, static_cast<float>(i / 5) * 6.f - 12.f};
        if (i % 2) BoxVolume("volume", at, {3.f, 2.f, 3.f});
        else SphereVolume("volume", at, 1.5f);
    }
    std::vector<Transform*> walkers;
    for (int i = 0; i < 40; ++i) walkers.push_back(&Walker("walker", {}).transform());
    Collider* crop = scene.Find("volume")->GetComponent<Collider>();

    auto frame = [&](int f) {
        const float phase = 6.2831853f * static_cast<float>(f % kPeriod) / kPeriod;
        for (std::size_t i = 0; i < walkers.size(); ++i) {
            const float radius = 2.f + static_cast<float>(i % 7) * 2.f;
            const float angle = phase + static_cast<float>(i);
            walkers[i]->SetPosition({radius * std::cos(angle), 0.f, radius * std::sin(angle)});
        }
        if (f % 20 == 0) crop->SetEnabled(!crop->Enabled());  // a crop harvested and grown again
        world.Step(engine);
    };
    for (int f = 0; f < 2 * kPeriod; ++f) frame(f);
    const std::size_t heard = log.size();
    log.reserve(log.size() + 100000);  // the listeners' own log is not the world's business

    long during;
    {
        const AllocationWindow window;
        for (int f = 2 * kPeriod; f < 4 * kPeriod; ++f) frame(f);
        during = window.Count();
    }
    EXPECT_GT(log.size(), heard);  // the frames did real work
    // The names heard are short enough to live inside their strings, so any
    // allocation here is the world's.
    EXPECT_EQ(during, 0);
}
