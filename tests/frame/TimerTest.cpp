/*
 * Drives coroutine objects and timers against an engine stepped by hand and checks when their
 * bodies run and when they stop counting as processing. The fixture wakes a scene and gives it an
 * owner component; each test ties its object to that owner, starts it and advances frames, 0.1 s
 * each unless told otherwise. Bodies write to logs and counters captured by reference. The first
 * step runs inside Start, before any frame, so checks placed right after Start already see its
 * effect. The engine's count of running routines shows whether a stopped or finished body has left
 * anything behind.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "frame/coroutines/CoroutineObject.h"
#include "frame/coroutines/Timer.h"
#include "platform/core/Engine.h"
#include "platform/random/Random.h"

using namespace engine;
using CoroutineWrapper::CoroutineObject;
using CoroutineWrapper::Timer;
using CoroutineWrapper::TimerWithProbability;

namespace {

struct Owner : Component {};

struct FrameFixture : ::testing::Test {
    Engine engine;
    // Bound from engine, so it must stay declared after it: members are initialised in declaration
    // order.
    Scene& scene = engine.CreateScene("Test", 1);
    Owner* owner = nullptr;
    void SetUp() override {
        scene.Awaken();
        owner = scene.CreateObject("owner").AddComponent<Owner>();
    }
    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) engine.Step(dt);
    }
};

// The tens digit names the instance and the units digit the step. The body also waits after its
// last entry, so id 2 with count 3 logs 20, 21, 22 and needs a third frame to end.
Routine Steps(std::vector<int>* log, int id, int count) {
    for (int i = 0; i < count; ++i) {
        log->push_back(id * 10 + i);
        co_await WaitForFrame{};
    }
}

}  // namespace

TEST_F(FrameFixture, CoroutineObjectStartRestartsAndEndsByItself) {
    std::vector<int> log;
    int run = 0;
    // The factory runs anew on every Start, so the counter gives the first instance id 1 and the
    // next id 2.
    CoroutineObject co(*owner, [&] { return Steps(&log, ++run, 3); });
    EXPECT_FALSE(co.IsProcessing());
    co.Start();
    co.Start();  // restarts: the first instance is gone, the second runs from its first step
    EXPECT_EQ(log, (std::vector<int>{10, 20}));
    EXPECT_TRUE(co.IsProcessing());
    Frames(2);
    EXPECT_EQ(log, (std::vector<int>{10, 20, 21, 22}));
    EXPECT_TRUE(co.IsProcessing());
    // This frame only resumes the body after its last wait; the loop ends and nothing more is
    // logged.
    Frames(1);
    EXPECT_FALSE(co.IsProcessing());
    EXPECT_EQ(engine.Routines().RunningCount(), 0u);

    co.Start();
    co.Stop();
    EXPECT_FALSE(co.IsProcessing());
    Frames(3);
    // The fifth entry is 30, logged inside the third Start; Stop came before 31 could follow.
    EXPECT_EQ(log.size(), 5u);
}

TEST_F(FrameFixture, CoroutineObjectWithBodyEndingAtOnceIsNotProcessing) {
    int calls = 0;
    // The counter is passed as a parameter because a coroutine copies its parameters into its
    // frame, while captures would die with the temporary lambda.
    CoroutineObject co(*owner, [&]() -> Routine { return [](int* c) -> Routine { ++*c; co_return; }(&calls); });
    co.Start();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(co.IsProcessing());
}

namespace {
// Logs id*10 + step for three frames; the first instance first restarts or
// stops its own object.
enum class FirstStep { Restart, Stop };
Routine SelfHandling(CoroutineObject* self, FirstStep what, std::vector<int>* log, int id) {
    // Only the first instance acts on its object; if later ones restarted it too, Start would
    // recurse without end.
    if (id == 1) what == FirstStep::Restart ? self->Start() : self->Stop();
    for (int i = 0; i < 3; ++i) {
        log->push_back(id * 10 + i);
        co_await WaitForFrame{};
    }
}
}  // namespace

TEST_F(FrameFixture, CoroutineObjectRestartedOrStoppedFromItsOwnFirstStep) {
    struct Case {
        const char* name;
        FirstStep what;
        std::vector<int> log;  // the first instance runs on to its first wait, then is gone
        bool processing;
    };
    // On Restart, instance 1 calls Start before logging, so instance 2 logs 20 first; control then
    // returns to instance 1, which logs 10 and is dropped at its wait. Only 21 and 22 follow.
    for (const Case& c : {Case{"Restart", FirstStep::Restart, {20, 10, 21, 22}, true},
                          Case{"Stop", FirstStep::Stop, {10}, false}}) {
        SCOPED_TRACE(c.name);
        std::vector<int> log;
        int run = 0;
        std::unique_ptr<CoroutineObject> co;
        // The lambda captures the pointer itself by reference, since the object does not exist yet
        // when the lambda is built; it is read at Start.
        co = std::make_unique<CoroutineObject>(*owner, [&] { return SelfHandling(co.get(), c.what, &log, ++run); });
        co->Start();
        EXPECT_EQ(co->IsProcessing(), c.processing);
        EXPECT_EQ(engine.Routines().RunningCount(), c.processing ? 1u : 0u);
        Frames(1);
        EXPECT_EQ(co->IsProcessing(), c.processing);
        Frames(4);
        EXPECT_EQ(log, c.log);
        EXPECT_FALSE(co->IsProcessing());
        EXPECT_EQ(engine.Routines().RunningCount(), 0u);
    }
}

TEST_F(FrameFixture, TimerFiresOnFirstFrameReachingPeriodInScaledTime) {
    int fired = 0;
    std::vector<float> updates;
    Timer timer(*owner, [&] { ++fired; }, 0.3f, false);
    timer.UpdateTimeEvent.Subscribe([&](float t) { updates.push_back(t); });
    timer.Start();
    // Two frames sum to 0.2 s, short of the 0.3 s period; the third reaches it.
    Frames(2);
    EXPECT_EQ(fired, 0);
    Frames(1);
    EXPECT_EQ(fired, 1);
    ASSERT_EQ(updates.size(), 3u);
    EXPECT_FLOAT_EQ(updates[2], timer.CurrentTime());
    Frames(10);
    EXPECT_EQ(fired, 1);  // one-shot

    timer.Start();
    engine.SetTimeScale(0.f);
    Frames(50);
    EXPECT_EQ(fired, 1);  // frozen
    EXPECT_EQ(timer.CurrentTime(), 0.f);
    engine.SetTimeScale(2.f);
    Frames(2);  // 2 x 0.2 s scaled
    EXPECT_EQ(fired, 2);
}

TEST_F(FrameFixture, TimerStopKeepsCurrentTimeAndFiresNothing) {
    int fired = 0;
    Timer timer(*owner, [&] { ++fired; }, 1.f, true);
    timer.Start();
    Frames(4);
    timer.Stop();
    EXPECT_NEAR(timer.CurrentTime(), 0.4f, 1e-5f);
    Frames(20);
    EXPECT_EQ(fired, 0);
    EXPECT_NEAR(timer.CurrentTime(), 0.4f, 1e-5f);
}

TEST_F(FrameFixture, ZeroPeriodOneShotFiresInsideStart) {
    int fired = 0;
    Timer timer(*owner, [&] { ++fired; }, 0.f, false);
    timer.Start();
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(timer.IsProcessing());
}

TEST_F(FrameFixture, RepeatingTimerRearmsEvenWhenItsActionStopsIt) {
    int fired = 0;
    std::unique_ptr<Timer> timer;
    // Stop is called while the timer is still inside its own action, and the rearming comes after
    // it. With a 0.2 s period it fires on frames 2, 4 and 6. Only a Stop from outside the action
    // ends the cycle.
    timer = std::make_unique<Timer>(*owner, [&] { ++fired; timer->Stop(); }, 0.2f, true);
    timer->Start();
    Frames(6);
    EXPECT_EQ(fired, 3);
    timer->Stop();
    Frames(6);
    EXPECT_EQ(fired, 3);
}

TEST_F(FrameFixture, OneShotTimerRestartedFromItsActionDoesNotRunAgain) {
    int fired = 0;
    std::unique_ptr<Timer> timer;
    // A Start made from inside the action leaves no second run behind, although ten frames would
    // hold five periods.
    timer = std::make_unique<Timer>(*owner, [&] { ++fired; timer->Start(); }, 0.2f, false);
    timer->Start();
    Frames(10);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(timer->IsProcessing());
}

TEST_F(FrameFixture, ZeroPeriodRepeatingTimerFiresOncePerFrameUntilStopped) {
    int fired = 0;
    Timer timer(*owner, [&] { ++fired; }, 0.f, true);
    timer.Start();
    // The first firing belongs to Start itself, so three frames bring the total to 4.
    EXPECT_EQ(fired, 1);
    Frames(3);
    EXPECT_EQ(fired, 4);
    EXPECT_TRUE(timer.IsProcessing());
    timer.Stop();
    EXPECT_FALSE(timer.IsProcessing());
    Frames(5);
    EXPECT_EQ(fired, 4);
    EXPECT_EQ(engine.Routines().RunningCount(), 0u);
}

TEST_F(FrameFixture, ProbabilityTimerRearmsForeverAndFiresAtItsRate) {
    // A fixed seed makes the sequence of draws, and so the count below, repeatable.
    Rng().Seed(42);
    int fired = 0;
    TimerWithProbability timer(*owner, [&] { ++fired; }, 0.1f, 0.5f);
    timer.Start();
    Frames(2000, 0.1f);  // 2000 periods
    EXPECT_TRUE(timer.IsProcessing());
    // The expected count is 2000 x 0.5 = 1000 with a standard deviation near 22, so the bounds
    // leave more than four deviations on each side.
    EXPECT_GT(fired, 900);
    EXPECT_LT(fired, 1100);
    timer.Stop();
    const int after = fired;
    Frames(50);
    EXPECT_EQ(fired, after);

    int always = 0;
    TimerWithProbability certain(*owner, [&] { ++always; }, 0.1f, 1.f);
    certain.Start();
    Frames(10);
    EXPECT_EQ(always, 10);
}

TEST_F(FrameFixture, DisablingTheOwnerStopsItsTimers) {
    int fired = 0;
    Timer timer(*owner, [&] { ++fired; }, 0.2f, true);
    timer.Start();
    owner->gameObject().SetActive(false);
    // Checked before any frame is stepped: deactivation ends the routine at once.
    EXPECT_FALSE(timer.IsProcessing());
    EXPECT_EQ(engine.Routines().RunningCount(), 0u);
    Frames(10);
    EXPECT_EQ(fired, 0);
}
