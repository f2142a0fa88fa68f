// The demo walk through Level1 from the boot scene, as `barnloop --headless
// --level 1 --input levels/demo-input.json` plays it, counting the heap
// allocations of every frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "AllocationSites.h"
#include "customers/ConsumerGenerator.h"
#include "frame/boot/Preload.h"
#include "frame/level/InvariantCheck.h"
#include "platform/core/Engine.h"
#include "platform/input/InputScript.h"
#include "platform/persistence/BackgroundWriter.h"
#include "platform/persistence/Clock.h"
#include "platform/random/Random.h"
#include "platform/core/Scene.h"
#include "platform/scene/SceneManager.h"
#include "support/CountingAllocatorWindow.h"
#include "support/GameWorld.h"
#include "support/TemporaryDataDirectory.h"

using namespace engine;

namespace {

constexpr float kStep = 1.f / 60.f;

struct FrameCounts {
    std::vector<long> allocations;  // by frame
    std::vector<bool> saved;        // a save was asked for in the frame
    long levelLive = -1;            // first frame with Level1 active
    long inputDone = -1;            // first frame after the last scripted event
    std::vector<long> spawns;       // frames in which a customer came in
};

// Plays the demo input to its end and some seconds beyond.
FrameCounts PlayDemo() {
    FrameCounts counts;
    Rng().Seed(1);
    Clock::Set(*DateTime::FromParts(2024, 5, 6, 7, 8, 9, DateTimeKind::Local));
    const std::string source = BARNLOOP_SOURCE_DIR;
    const InputScript script = InputScript::Load(source + "/levels/demo-input.json");
    SceneErrors errors;
    const std::optional<SceneManifest> manifest = SceneManifest::Load(source + "/levels/scenes.json", errors);
    EXPECT_TRUE(manifest) << errors.ToString();
    if (!manifest) return counts;
    {
        testsupport::GameWorld game;
        Engine& engine = game.engine;
        // The run is checked frame by frame, and the check itself must not allocate either.
        InvariantCheck::Install(engine).OnBroken([](const std::string& problems) { ADD_FAILURE() << problems; });
        SceneManager manager(engine, game.registry, *manifest);
        EXPECT_TRUE(manager.LoadSceneNow(0, errors)) << errors.ToString();
        Preload* preload = nullptr;
        for (const auto& scene : engine.Scenes())
            for (const auto& object : scene->Objects())
                if (!preload) preload = object->GetComponent<Preload>();
        EXPECT_NE(preload, nullptr);
        if (!preload) return counts;
        preload->ForceScene(1);
        ScriptedInput input(script, engine);

        const double end = script.events.back().t + 5.0;
        const auto frames = static_cast<std::size_t>(std::ceil(end / kStep));
        counts.allocations.assign(frames, 0);
        counts.saved.assign(frames, false);
        ConsumerGenerator* customers = nullptr;
        long frameNow = 0;  // outlives the loop: the handler below lives as long as the level
        for (std::size_t i = 0; i < frames; ++i) {
            frameNow = static_cast<long>(i);
            const std::uint64_t requests = SharedWriter().Requests();
            // The load's own allocations are many and expected; where the level's frames allocate is the question.
            if (counts.levelLive >= 0) allocsites::Keep(static_cast<long>(i));
            {
                const AllocationWindow window(AllocationWindow::kThisThread);
                input.BeforeStep();
                engine.Step(kStep);
                counts.allocations[i] = window.Count();
            }
            allocsites::Stop();
            counts.saved[i] = SharedWriter().Requests() != requests;
            const Scene* active = manager.ActiveScene();
            if (counts.levelLive < 0 && active && active->BuildIndex() == 1) {
                counts.levelLive = static_cast<long>(i);
                if (GameObject* generator = active->Find("Customers")) customers = generator->GetComponent<ConsumerGenerator>();
                EXPECT_NE(customers, nullptr) << "Level1's customers come from \"Customers\"";
                if (customers) customers->SpawnedConsumerEvent.Subscribe([&counts, &frameNow](Consumer*) { counts.spawns.push_back(frameNow); });
            }
            if (counts.inputDone < 0 && input.Finished()) counts.inputDone = static_cast<long>(i);
        }
        EXPECT_TRUE(input.Finished());
        engine.UnloadAllScenes();
    }
    Clock::UseSystemTime();
    return counts;
}

}  // namespace

TEST(DemoRun, OnlyFirstUsesAndSavesAllocate) {
    const testsupport::TemporaryDataDirectory data{"barnloop-demo-frames"};
    allocsites::Clear();
    const FrameCounts counts = PlayDemo();
    ASSERT_GE(counts.levelLive, 0) << "Level1 never went live";

    long zero = 0, some = 0, worst = 0, total = 0, afterLive = 0, afterLiveUnsaved = 0;
    long unsavedAllocatingFrames = 0, afterWalk = 0;
    const long settled = counts.inputDone + 60;  // a second after the walk's last step
    for (std::size_t i = 0; i < counts.allocations.size(); ++i) {
        const long n = counts.allocations[i];
        (n ? some : zero) += 1;
        worst = std::max(worst, n);
        total += n;
        if (static_cast<long>(i) > counts.levelLive) {
            afterLive += n;
            if (!counts.saved[i]) afterLiveUnsaved += n;
            if (!counts.saved[i] && n) ++unsavedAllocatingFrames;
        }
        if (static_cast<long>(i) >= settled) afterWalk += n;
    }
    std::printf("demo run: %zu frames, Level1 live at frame %ld; %ld frames allocate nothing, %ld allocate "
                "(worst %ld, %ld in all, %ld after the level went live, %ld of them in frames without a save)\n",
                counts.allocations.size(), counts.levelLive, zero, some, worst, total, afterLive, afterLiveUnsaved);
    std::string allocating;
    int listed = 0;
    for (std::size_t i = static_cast<std::size_t>(counts.levelLive) + 1; i < counts.allocations.size(); ++i) {
        if (!counts.allocations[i]) continue;
        if (++listed > 80) {
            allocating += " ...";
            break;
        }
        allocating += " " + std::to_string(i) + ":" + std::to_string(counts.allocations[i]) + (counts.saved[i] ? "s" : "");
    }
    std::printf("frames of the level that allocate (frame:count, s = a save was asked for):%s\n", allocating.c_str());
    std::printf("%s", allocsites::Report(60, 3).c_str());

    // Walking, gathering, selling and standing touch the heap only where
    // something happens for the first time (a pool, a list or a curve grows),
    // a record is saved or a customer's life moves on (its order lines, and an
    // event's handler list copied when a handler leaves it while it is being
    // raised): nothing allocates frame after frame. A customer's life allocates
    // in a handful of frames, from spawn to payment.
    const long spawnsAfterWalk = static_cast<long>(
        std::count_if(counts.spawns.begin(), counts.spawns.end(), [&](long f) { return f >= settled; }));
    std::printf("%zu customers came in, %ld of them after the walk\n", counts.spawns.size(), spawnsAfterWalk);
    ASSERT_GE(counts.inputDone, 0);
    ASSERT_LT(settled, static_cast<long>(counts.allocations.size()));
    ASSERT_GT(counts.spawns.size(), 10u) << "customers shopped during the walk";
    constexpr long kFramesPerCustomer = 20;
    long afterWalkFrames = 0;
    for (std::size_t i = static_cast<std::size_t>(settled); i < counts.allocations.size(); ++i)
        if (counts.allocations[i] && !counts.saved[i]) ++afterWalkFrames;
    EXPECT_LE(afterWalkFrames, kFramesPerCustomer * (spawnsAfterWalk + 1)) << "standing after the walk (" << afterWalk << " allocations)";
    EXPECT_LT(unsavedAllocatingFrames, 60 + kFramesPerCustomer * static_cast<long>(counts.spawns.size()))
        << "frames of the level without a save that allocate";
}
