/*
 * Adds up frame time in a coroutine and calls the virtual FinishTimer once the period is reached.
 * Wait runs inside _waiterCoroutine, and FinishTimer stops or restarts that same object.
 */
#include "frame/coroutines/Timer.h"

#include "platform/core/Engine.h"
#include "platform/random/Random.h"

namespace CoroutineWrapper {

Timer::Timer(engine::Component& owner, std::function<void()> action, float waitSeconds, bool withRepeat)
    : _waiterCoroutine(owner, [this] { return Wait(); }),
      _waitSeconds(waitSeconds),
      _withRepeat(withRepeat),
      _actionOnEnd(std::move(action)) {}

void Timer::Start() { _waiterCoroutine.Start(); }

void Timer::Stop() { _waiterCoroutine.Stop(); }

engine::Routine Timer::Wait() {
    currentTime_ = 0.f;
    // A cycle restarted from inside FinishTimer with no period would fire again
    // within the same call, without end; such cycles wait one frame instead.
    if (finishing_ > 0 && _waitSeconds <= 0.f) co_await engine::WaitForFrame{};
    while (currentTime_ < _waitSeconds) {
        co_await engine::WaitForFrame{};
        // With a period of 0.1 s and frames of 0.04 s the event reports 0.04, 0.08 and 0.12, and
        // the timer finishes on the third frame.
        currentTime_ += _waiterCoroutine.Owner().engine().DeltaTime();
        UpdateTimeEvent.Invoke(currentTime_);
    }
    ++finishing_;
    FinishTimer();
    --finishing_;
}

void Timer::FinishTimer() {
    if (_actionOnEnd) _actionOnEnd();
    _waiterCoroutine.Stop();
    if (_withRepeat) _waiterCoroutine.Start();
}

// Passes false for the repeat because FinishTimer below restarts the cycle itself.
TimerWithProbability::TimerWithProbability(engine::Component& owner, std::function<void()> action, float waitSeconds,
                                           float probability)
    : Timer(owner, std::move(action), waitSeconds, false), _probability(probability) {}

void TimerWithProbability::FinishTimer() {
    const float r = engine::Rng().Value();
    // With a probability of 0.25 a draw of 0.2 runs the action and 0.6 does not; a new cycle
    // follows either way.
    if (_probability >= r) Timer::FinishTimer();
    Start();
}

}  // namespace CoroutineWrapper
