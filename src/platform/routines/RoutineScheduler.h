// Runs the routines of one engine: starts them, resumes them when their waits
// end, and stops them with their owners. The engine steps it once a frame
// (frame order step 5): first the routines waiting one frame, then those whose
// scaled or real wait has elapsed, each group in the order its waits began.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/routines/Routine.h"

namespace engine {

class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs `routine` on `owner` until its first wait. Returns an empty handle if
    // the routine ended (or was stopped) before its first wait.
    RoutineHandle Start(Component& owner, Routine routine);
    // The same, but the handle is written to `slot` before the first step, so
    // that the routine (or what it calls) can already stop itself through it.
    // If the routine ends in that step, `slot` is cleared, unless it names
    // another routine by then (one the first step started in its place).
    RoutineHandle Start(Component& owner, Routine routine, RoutineHandle& slot);
    void Stop(RoutineHandle handle);
    void StopAll(Component& owner);
    bool IsRunning(RoutineHandle handle) const;

    // Called as a frame begins, so that waits begun during the frame's earlier
    // steps (a trigger, an Update) start counting with the next frame's delta:
    // their frame's time has already passed when they begin.
    void BeginFrame(std::uint64_t frame) { frame_ = frame; }
    // Frame step: resume what is due, given this frame's deltas.
    void Step(std::uint64_t frame, float scaledDelta, float realDelta);

    std::size_t RunningCount() const { return running_; }

    // Called by awaiters.
    void BeginWait(RoutineTask& task, WaitKind kind, float seconds);

private:
    struct Waiter {
        RoutineTask* task;
        std::uint32_t generation;
    };

    RoutineTask* Acquire();
    void Resume(RoutineTask& task);
    void Release(RoutineTask& task);
    void Unlink(RoutineTask& task);
    static bool Live(const Waiter& w) { return w.task->generation == w.generation && !w.task->cancelled; }

    std::vector<std::unique_ptr<RoutineTask>> tasks_;
    std::vector<RoutineTask*> free_;
    std::vector<Waiter> frameWaiters_;
    std::vector<Waiter> timeWaiters_;
    std::vector<Waiter> due_;
    std::uint64_t frame_ = 0;
    std::size_t running_ = 0;
};

}  // namespace engine
