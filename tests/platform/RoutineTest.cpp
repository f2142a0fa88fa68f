/*
 * Tests when coroutines started on a component run, wait and end. StartCoroutine runs the body at
 * once up to its first wait; after that Engine::Step resumes it when the wait is over. Most bodies
 * write to a log owned by the test, so the order of entries shows who ran and when. The later
 * tests stop or replace a routine from within itself, or start one in the middle of a frame.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"

using namespace engine;

namespace {

struct Host : Component {};

// Logs before it waits, so n frames give n entries, the first of them at the start. The routine
// ends one frame after its last entry.
Routine CountFrames(std::vector<int>* log, int id, int frames) {
    for (int i = 0; i < frames; ++i) {
        log->push_back(id);
        co_await WaitForFrame{};
    }
}

Routine WaitThen(std::vector<int>* log, int id, float seconds) {
    co_await WaitForSeconds{seconds};
    log->push_back(id);
}

// The inner routine logs 2 when its wait ends, and the parent goes on to 3 in the same frame.
Routine Nested(std::vector<int>* log) {
    log->push_back(1);
    co_await WaitThen(log, 2, 0.1f);
    log->push_back(3);
}

// The engine is declared before the scene because the reference is taken from it during
// construction.
struct Fixture : ::testing::Test {
    Engine engine;
    Scene& scene = engine.CreateScene("Test", 1);
    Host* host = nullptr;
    void SetUp() override {
        scene.Awaken();
        host = scene.CreateObject("host").AddComponent<Host>();
    }
    void Frames(int n, float dt = 1.f / 60.f) {
        for (int i = 0; i < n; ++i) engine.Step(dt);
    }
};

}  // namespace

TEST_F(Fixture, RunsAtOnceUntilFirstWaitThenOncePerFrame) {
    std::vector<int> log;
    const RoutineHandle h = host->StartCoroutine(CountFrames(&log, 7, 3));
    EXPECT_EQ(log, (std::vector<int>{7}));
    EXPECT_TRUE(engine.Routines().IsRunning(h));
    Frames(1);
    EXPECT_EQ(log.size(), 2u);
    // Of the three entries one came at the start and one in each of frames 1 and 2. Frame 3 only
    // lets the routine end, so the frames left over change nothing.
    Frames(5);
    EXPECT_EQ(log.size(), 3u);
    EXPECT_FALSE(engine.Routines().IsRunning(h));
    EXPECT_EQ(engine.Routines().RunningCount(), 0u);
}

TEST_F(Fixture, ScaledWaitElapsesOnFirstFrameReachingIt) {
    std::vector<int> log;
    host->StartCoroutine(WaitThen(&log, 1, 0.1f));
    Frames(5);
    EXPECT_TRUE(log.empty());
    Frames(1);  // 6 x 1/60 s reaches 0.1 s
    EXPECT_EQ(log, (std::vector<int>{1}));
}

TEST_F(Fixture, TimeScaleZeroFreezesScaledButNotRealWaits) {
    std::vector<int> log;
    host->StartCoroutine(WaitThen(&log, 1, 0.05f));
    // The log is passed as a parameter, which the coroutine frame keeps. A capture would live in
    // the lambda object, which is gone after this statement while the routine is still waiting.
    host->StartCoroutine([](std::vector<int>* l) -> Routine {
        co_await WaitForSecondsRealtime{0.05f};
        l->push_back(2);
    }(&log));
    // Ten frames are about 0.17 s of real time, enough for the realtime wait, but add nothing to
    // scaled time. The scaled wait still needs its whole 0.05 s, three frames, afterwards.
    engine.SetTimeScale(0.f);
    Frames(10);
    EXPECT_EQ(log, (std::vector<int>{2}));
    engine.SetTimeScale(1.f);
    Frames(3);
    EXPECT_EQ(log, (std::vector<int>{2, 1}));
}

TEST_F(Fixture, NestedRoutineResumesParentWhenItEnds) {
    std::vector<int> log;
    host->StartCoroutine(Nested(&log));
    EXPECT_EQ(log, (std::vector<int>{1}));
    Frames(6);
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
}

TEST_F(Fixture, StopAndDisableEndRoutinesForGood) {
    std::vector<int> log;
    const RoutineHandle a = host->StartCoroutine(CountFrames(&log, 1, 100));
    host->StartCoroutine(Nested(&log));
    host->StopCoroutine(a);
    EXPECT_FALSE(engine.Routines().IsRunning(a));
    // Disabling the host ends the nested pair as well. The two entries in the log are the first
    // steps of both routines, and nothing follows them.
    host->SetEnabled(false);
    EXPECT_EQ(engine.Routines().RunningCount(), 0u);
    Frames(20);
    EXPECT_EQ(log, (std::vector<int>{1, 1}));
    EXPECT_FALSE(host->StartCoroutine(CountFrames(&log, 9, 1)));  // refused while disabled
}

TEST_F(Fixture, RoutineThatStopsItselfRunsToItsNextWaitOnly) {
    struct Self : Component {
        RoutineHandle handle;
        int steps = 0;
        Routine Body() {
            ++steps;
            // Stopping cannot cut short code that is running. Body goes on to its next wait and is
            // not resumed from there, so steps stays at 2.
            StopCoroutine(handle);
            ++steps;
            co_await WaitForFrame{};
            ++steps;
        }
    };
    auto* self = scene.CreateObject("self").AddComponent<Self>();
    // The first wait lets StartCoroutine return and the handle be stored before Body uses it to
    // stop the outer routine.
    self->handle = self->StartCoroutine([](Self* s) -> Routine {
        co_await WaitForFrame{};
        co_await s->Body();
    }(self));
    Frames(3);
    EXPECT_EQ(self->steps, 2);
    EXPECT_EQ(engine.Routines().RunningCount(), 0u);
}

// The handle a routine was started under, seen from its own first step.
TEST_F(Fixture, SlotHoldsTheHandleFromTheFirstStep) {
    struct Owner : Component {
        RoutineHandle slot;
        RoutineHandle seenInFirstStep;
        int steps = 0;
        Routine Body(bool stopAtOnce, bool replace) {
            // StartCoroutine with a slot runs this line before it returns, so the slot must be
            // filled before the first step.
            seenInFirstStep = slot;
            ++steps;
            if (stopAtOnce) StopCoroutine(slot);
            // Fills the slot with a new routine while the start of this one is still under way.
            // That outer call must not write its own handle over the new one when it returns.
            if (replace) StartCoroutine(Idle(), slot);
            co_await WaitForFrame{};
            ++steps;
        }
        static Routine Idle() { co_await WaitForSeconds{100.f}; }
    };
    struct Case {
        const char* name;
        bool stopAtOnce, replace;
        int steps;
        bool slotNamesTheReplacement;
    };
    for (const Case c : {Case{"Runs", false, false, 2, false}, Case{"StopsItself", true, false, 1, false},
                         Case{"StopsAndReplacesItself", true, true, 1, true}}) {
        SCOPED_TRACE(c.name);
        auto* owner = scene.CreateObject(c.name).AddComponent<Owner>();
        const RoutineHandle started = owner->StartCoroutine(owner->Body(c.stopAtOnce, c.replace), owner->slot);
        EXPECT_TRUE(owner->seenInFirstStep);
        // A routine that stopped itself in its first step is already over when the call returns,
        // so the caller gets an empty handle.
        EXPECT_EQ(started, c.stopAtOnce ? RoutineHandle{} : owner->seenInFirstStep);
        if (c.slotNamesTheReplacement) {
            EXPECT_NE(owner->slot, owner->seenInFirstStep);
            EXPECT_TRUE(engine.Routines().IsRunning(owner->slot));
        } else {
            EXPECT_EQ(owner->slot, started);
        }
        Frames(2);
        EXPECT_EQ(owner->steps, c.steps);
        // The idle replacement waits 100 s and would otherwise still be counted as running at the
        // end.
        owner->StopAllCoroutines();
    }
    EXPECT_EQ(engine.Routines().RunningCount(), 0u);
}

namespace {
// Starts its routine from Update on the frame it is told.
struct UpdateStarter : Component {
    std::uint64_t startFrame = 0;
    std::uint64_t timedResume = 0;
    std::uint64_t frameResume = 0;
    void Update() override {
        // Lets the routines start in one frame only; without this every Update would start two
        // more.
        if (engine().FrameCount() != startFrame) return;
        StartCoroutine([](UpdateStarter* self) -> Routine {
            co_await WaitForSeconds{0.1f};
            self->timedResume = self->engine().FrameCount();
        }(this));
        StartCoroutine([](UpdateStarter* self) -> Routine {
            co_await WaitForFrame{};
            self->frameResume = self->engine().FrameCount();
        }(this));
    }
};
}  // namespace

TEST_F(Fixture, WaitsBegunInsideAFrameCountFromTheNextFrame) {
    auto* starter = scene.CreateObject("starter").AddComponent<UpdateStarter>();
    // From a frame count of 0 the start is in frame 2, the one-frame wait ends in frame 3 and the
    // timed wait in frame 8, all within the 12 frames run.
    starter->startFrame = engine.FrameCount() + 2;
    Frames(12);
    // The start frame's time has passed already: 6 more frames make 0.1 s.
    EXPECT_EQ(starter->timedResume, starter->startFrame + 6);
    EXPECT_EQ(starter->frameResume, starter->startFrame + 1);
}
