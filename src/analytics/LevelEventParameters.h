// The seven keys every "level_start" and "level_finish" carries, in the order
// the services receive them.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string_view>

#include "analytics/EventParameters.h"
#include "platform/persistence/DateTime.h"

inline EventParameters LevelEventParameters(std::int32_t levelNumber, std::string_view levelName, std::int32_t levelCount,
                                            std::int32_t levelLoop) {
    EventParameters p;
    p.Add("level_number", levelNumber)
        .Add("level_name", levelName)
        .Add("level_count", levelCount)
        .Add("level_diff", "normal")
        .Add("level_loop", levelLoop)
        .Add("level_type", "normal")
        .Add("game_mode", "classic");
    return p;
}

// Whole seconds from `from` to `to`, truncated toward zero (and held to 32 bits).
inline std::int32_t WholeSecondsBetween(const engine::DateTime& from, const engine::DateTime& to) {
    const std::int64_t seconds = (to - from).ticks / engine::TimeSpan::TicksPerSecond;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(seconds, INT32_MIN, INT32_MAX));
}
