/*
 * Keeps one process-wide override of the local time, a mutex and an optional held in function
 * statics. Now() returns the override when there is one and otherwise asks SystemNow(), while Set,
 * Advance and UseSystemTime change it under the same lock.
 */
#include "platform/persistence/Clock.h"

#include <chrono>
#include <ctime>
#include <mutex>
#include <optional>

namespace engine {

namespace {

std::mutex& ClockMutex() {
    static std::mutex mutex;
    return mutex;
}

std::optional<DateTime>& SetTime() {
    static std::optional<DateTime> time;
    return time;
}

}  // namespace

DateTime Clock::SystemNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const auto sinceEpoch = duration_cast<duration<std::int64_t, std::ratio<1, TimeSpan::TicksPerSecond>>>(
        now.time_since_epoch());
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    // Moves the UTC count onto the local wall clock: at UTC+2 tm_gmtoff is 7200, which adds
    // 72,000,000,000 ticks.
    const std::int64_t offsetTicks = static_cast<std::int64_t>(local.tm_gmtoff) * TimeSpan::TicksPerSecond;
    return DateTime{DateTime::UnixEpochTicks + sinceEpoch.count() + offsetTicks, DateTimeKind::Local};
}

DateTime Clock::Now() {
    {
        std::lock_guard lock(ClockMutex());
        if (SetTime()) return *SetTime();
    }
    return SystemNow();
}

void Clock::Set(DateTime localNow) {
    std::lock_guard lock(ClockMutex());
    SetTime() = DateTime{localNow.ticks, DateTimeKind::Local};
}

void Clock::Advance(TimeSpan span) {
    std::lock_guard lock(ClockMutex());
    // Calls SystemNow() and not Now(), which would lock the non-recursive mutex a second time.
    const DateTime base = SetTime() ? *SetTime() : SystemNow();
    SetTime() = base + span;
}

void Clock::UseSystemTime() {
    std::lock_guard lock(ClockMutex());
    SetTime().reset();
}

bool Clock::IsSet() {
    std::lock_guard lock(ClockMutex());
    return SetTime().has_value();
}

}  // namespace engine
