/*
 * Drives coroutines through pooled task records. Start links a task to its owner and resumes it;
 * an awaiter then calls BeginWait, which queues the task, and Step later picks the due ones and
 * resumes their innermost frame. A task ends through Release, either from Resume once the routine
 * has finished or been cancelled, or straight from Stop. Queues and handles refer to a task by
 * pointer and generation, so entries left behind by an ended routine are recognised and skipped.
 */
#include "platform/routines/RoutineScheduler.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Debug.h"

namespace engine {

// ---- awaiters ------------------------------------------------------------------

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> self) noexcept {
    promise_type& promise = self.promise();
    RoutineTask* task = promise.task;
    // A nested routine has ended: its parent becomes the leaf again and continues within the same
    // resume. If the task was cancelled meanwhile, control goes back to Resume instead, which
    // releases it.
    if (promise.parent) {
        task->leaf = promise.parent;
        if (task->cancelled) return std::noop_coroutine();
        return promise.parent;
    }
    if (task) task->finished = true;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    // A throwing routine is a programming error and there is no frame to hand
    // it to, so the game stops; it is logged first, so that it is reported.
    std::string what = "an exception of unknown type";
    try {
        // Rethrows the exception being handled, the only way here to get at its type and message.
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    Debug::LogException(what, "in a routine");
    std::terminate();
}

// The child joins its parent's task and becomes the leaf, so a wait inside it suspends the whole
// chain and Step wakes the child, not the parent. Returning its handle starts it at once.
std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    promise_type& child = handle_.promise();
    child.parent = parent;
    child.task = parent.promise().task;
    child.task->leaf = handle_;
    return handle_;
}

void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
    RoutineTask& task = *h.promise().task;
    task.scheduler->BeginWait(task, WaitKind::Scaled, seconds);
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const noexcept {
    RoutineTask& task = *h.promise().task;
    task.scheduler->BeginWait(task, WaitKind::Real, seconds);
}

void WaitForFrame::await_suspend(Routine::Handle h) const noexcept {
    RoutineTask& task = *h.promise().task;
    task.scheduler->BeginWait(task, WaitKind::Frame, 0.f);
}

// ---- scheduler -----------------------------------------------------------------

RoutineScheduler::RoutineScheduler() {
    frameWaiters_.reserve(1024);
    timeWaiters_.reserve(1024);
    due_.reserve(1024);
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& task : tasks_) {
        if (task->inUse && task->root) task->root.destroy();
    }
}

// Records are reused, and generation is deliberately not reset here, or handles to an earlier
// routine could match again. The unique_ptr keeps each record's address fixed while tasks_ grows.
RoutineTask* RoutineScheduler::Acquire() {
    if (free_.empty()) {
        tasks_.push_back(std::make_unique<RoutineTask>());
        free_.push_back(tasks_.back().get());
    }
    RoutineTask* task = free_.back();
    free_.pop_back();
    task->scheduler = this;
    task->inUse = true;
    task->cancelled = false;
    task->finished = false;
    task->executing = false;
    task->wait = WaitKind::None;
    ++running_;
    return task;
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    RoutineHandle slot;
    return Start(owner, std::move(routine), slot);
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine, RoutineHandle& slot) {
    if (!routine.Valid()) {
        slot = {};
        return {};
    }
    RoutineTask* task = Acquire();
    task->root = routine.Release();
    task->leaf = task->root;
    task->root.promise().task = task;
    task->owner = &owner;
    task->ownerPrev = nullptr;
    task->ownerNext = owner.routines_;
    if (owner.routines_) owner.routines_->ownerPrev = task;
    owner.routines_ = task;

    // Copied before the first step, since the routine may end in it and its record be released and
    // taken by another; the old generation then no longer matches.
    const RoutineHandle handle{task, task->generation};
    slot = handle;
    Resume(*task);
    if (IsRunning(handle)) return handle;
    if (slot == handle) slot = {};
    return {};
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    return handle.task && handle.task->generation == handle.generation && handle.task->inUse &&
           !handle.task->cancelled;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!IsRunning(handle)) return;
    RoutineTask& task = *handle.task;
    task.cancelled = true;
    Unlink(task);
    // A running coroutine must not have its frame destroyed, so an executing task is only marked
    // and unlinked, and Resume releases it once control returns.
    if (!task.executing) Release(task);
}

// Reads the head of the list anew on each turn, because Stop unlinks it and the frame's
// destructors may change the list further.
void RoutineScheduler::StopAll(Component& owner) {
    while (RoutineTask* task = owner.routines_) Stop({task, task->generation});
}

void RoutineScheduler::Unlink(RoutineTask& task) {
    if (!task.owner) return;
    if (task.ownerPrev) task.ownerPrev->ownerNext = task.ownerNext;
    else task.owner->routines_ = task.ownerNext;
    if (task.ownerNext) task.ownerNext->ownerPrev = task.ownerPrev;
    task.owner = nullptr;
    task.ownerPrev = task.ownerNext = nullptr;
}

void RoutineScheduler::Release(RoutineTask& task) {
    Unlink(task);
    // The record is fully reset and back in free_ before the frame goes, so destructors of the
    // frame's locals that call the scheduler find it consistent.
    Routine::Handle root = task.root;
    task.root = {};
    task.leaf = {};
    // Makes outstanding handles and queued waiters stale; the waiters stay in their queue until
    // Step drops them.
    ++task.generation;
    task.inUse = false;
    task.wait = WaitKind::None;
    free_.push_back(&task);
    --running_;
    // Destroying the root destroys the nested frames it owns.
    if (root) root.destroy();
}

void RoutineScheduler::Resume(RoutineTask& task) {
    task.wait = WaitKind::None;
    task.executing = true;
    // Returns when the chain suspends in a wait, ends, or is cut short by a cancel.
    task.leaf.resume();
    task.executing = false;
    if (task.cancelled || task.finished) Release(task);
}

void RoutineScheduler::BeginWait(RoutineTask& task, WaitKind kind, float seconds) {
    if (task.cancelled) return;  // dropped by Resume as soon as it returns
    task.wait = kind;
    task.waited = 0.f;
    task.waitFor = seconds;
    task.waitFrame = frame_;
    (kind == WaitKind::Frame ? frameWaiters_ : timeWaiters_).push_back({&task, task.generation});
}

void RoutineScheduler::Step(std::uint64_t frame, float scaledDelta, float realDelta) {
    // Set before anything resumes, so a wait begun during this step carries this frame's number
    // and cannot end before the next one.
    frame_ = frame;

    // Sized for the worst case up front: a rare frame where many waits end
    // together must not allocate in an otherwise steady game.
    due_.reserve(std::max(frameWaiters_.size(), timeWaiters_.size()));

    // One-frame waits begun before this frame.
    due_.clear();
    std::size_t kept = 0;
    for (const Waiter& w : frameWaiters_) {
        if (!Live(w)) continue;
        if (w.task->waitFrame < frame) due_.push_back(w);
        else frameWaiters_[kept++] = w;
    }
    frameWaiters_.resize(kept);
    // Resumed routines may append to frameWaiters_, so the loop runs over a separate list. Each
    // entry is tested again because one resumed earlier may have stopped it.
    for (const Waiter& w : due_) {
        if (Live(w) && w.task->wait == WaitKind::Frame) Resume(*w.task);
    }

    // Timed waits: a wait begun in an earlier frame counts this frame's delta.
    due_.clear();
    kept = 0;
    const std::size_t timed = timeWaiters_.size();
    for (std::size_t i = 0; i < timed; ++i) {
        const Waiter w = timeWaiters_[i];
        if (!Live(w)) continue;
        RoutineTask& task = *w.task;
        if (task.waitFrame < frame) {
            task.waited += task.wait == WaitKind::Real ? realDelta : scaledDelta;
            // A wait of 0.5 with deltas of 0.3 stands at 0.3, then 0.6, and ends on the second
            // frame; the extra 0.1 is not carried into the next wait.
            if (task.waited >= task.waitFor) {
                due_.push_back(w);
                continue;
            }
        }
        timeWaiters_[kept++] = w;
    }
    // Waits begun while collecting (none today) are kept after the survivors.
    for (std::size_t i = timed; i < timeWaiters_.size(); ++i) timeWaiters_[kept++] = timeWaiters_[i];
    timeWaiters_.resize(kept);
    for (const Waiter& w : due_) {
        if (Live(w) && (w.task->wait == WaitKind::Scaled || w.task->wait == WaitKind::Real)) Resume(*w.task);
    }
}

}  // namespace engine
