// A countdown on a component's routine, in scaled game time.
//
// Counts one frame at a time, so its resolution is one frame: a period elapses
// on the first frame at which the accumulated time reaches it. A period of 0
// or less fires inside Start().
#pragma once

#include <functional>

#include "frame/coroutines/CoroutineObject.h"
#include "platform/events/Event.h"

namespace CoroutineWrapper {

class Timer {
public:
    Timer(engine::Component& owner, std::function<void()> action, float waitSeconds, bool withRepeat);
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;
    virtual ~Timer() = default;

    void Start();
    void Stop();
    float CurrentTime() const { return currentTime_; }
    bool IsProcessing() const { return _waiterCoroutine.IsProcessing(); }

    engine::Event<float> UpdateTimeEvent;

protected:
    virtual void FinishTimer();

private:
    engine::Routine Wait();

    CoroutineObject _waiterCoroutine;
    float _waitSeconds;
    bool _withRepeat;
    std::function<void()> _actionOnEnd;
    float currentTime_ = 0.f;
    int finishing_ = 0;
};

class TimerWithProbability final : public Timer {
public:
    TimerWithProbability(engine::Component& owner, std::function<void()> action, float waitSeconds, float probability);

protected:
    void FinishTimer() override;

private:
    float _probability;
};

}  // namespace CoroutineWrapper
