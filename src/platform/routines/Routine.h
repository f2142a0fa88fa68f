// Routines: game logic that runs across frames, on C++20 coroutines.
//
//   engine::Routine Blink(Lamp* lamp, float period) {
//       while (true) {
//           lamp->Toggle();
//           co_await engine::WaitForSeconds{period};   // scaled game time
//       }
//   }
//   RoutineHandle h = component->StartCoroutine(Blink(this, 0.5f));
//   component->StopCoroutine(h);
//
// Waits: WaitForSeconds (scaled time), WaitForSecondsRealtime (unscaled),
// WaitForFrame (the next frame), and `co_await OtherRoutine(...)`, which runs the
// nested routine at once and resumes when it ends.
//
// A routine is started on a component and runs at once until its first wait.
// It belongs to that component: disabling, deactivating or destroying it stops
// every routine it runs. A stopped routine never resumes; if it stops itself,
// it runs on to its next wait or its end and is dropped there.
//
// Pass what a routine needs as parameters: a lambda's captures live in the
// lambda object, not in the routine's frame.
#pragma once

#include <coroutine>
#include <cstdint>
#include <utility>

#include "platform/routines/FramePool.h"

namespace engine {

class Component;
class RoutineScheduler;
struct RoutineTask;

class [[nodiscard]] Routine {
public:
    struct promise_type {
        RoutineTask* task = nullptr;
        std::coroutine_handle<promise_type> parent;

        static void* operator new(std::size_t size) { return FramePool::Allocate(size); }
        static void operator delete(void* block, std::size_t size) { FramePool::Free(block, size); }

        Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> self) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle_); }

    // Awaiting a routine from another routine runs it as a nested routine.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

private:
    friend class RoutineScheduler;
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle Release() { return std::exchange(handle_, {}); }
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }

    Handle handle_;
};

// Names one started routine. Stale once it has ended or been stopped.
struct RoutineHandle {
    RoutineTask* task = nullptr;
    std::uint32_t generation = 0;

    explicit operator bool() const { return task != nullptr; }
    bool operator==(const RoutineHandle&) const = default;
};

enum class WaitKind : std::uint8_t { None, Frame, Scaled, Real };

struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct WaitForFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// One started routine (the root frame and whatever it is awaiting).
struct RoutineTask {
    RoutineScheduler* scheduler = nullptr;
    Routine::Handle root;
    Routine::Handle leaf;  // innermost frame, the one to resume
    Component* owner = nullptr;
    RoutineTask* ownerPrev = nullptr;
    RoutineTask* ownerNext = nullptr;
    std::uint32_t generation = 1;
    WaitKind wait = WaitKind::None;
    float waited = 0.f;
    float waitFor = 0.f;
    std::uint64_t waitFrame = 0;  // frame in which the wait began
    bool executing = false;
    bool cancelled = false;
    bool finished = false;
    bool inUse = false;
};

}  // namespace engine
