// The one source of the local date-time (offline income, exit times, analytics
// durations). The game asks Clock::Now(); headless runs and tests set it, so a
// run does not depend on when it happens.
//
//   engine::Clock::Set(*engine::DateTime::FromParts(2024, 5, 6, 7, 8, 9, engine::DateTimeKind::Local));
//   engine::Clock::Advance(engine::TimeSpan::FromSeconds(60));
//   engine::Clock::UseSystemTime();
#pragma once

#include "platform/persistence/DateTime.h"

namespace engine {

class Clock {
public:
    // Kind Local: the wall clock of this machine's time zone, or the time set.
    static DateTime Now();
    // Freezes Now() at `localNow` until Advance, another Set, or UseSystemTime.
    static void Set(DateTime localNow);
    // Moves a set clock forward (or back); starts from the system time if none was set.
    static void Advance(TimeSpan span);
    static void UseSystemTime();
    static bool IsSet();

    // The machine's local time, ignoring any time set.
    static DateTime SystemNow();
};

}  // namespace engine
