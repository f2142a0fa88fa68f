// A calendar date-time as the save files hold it: 100-nanosecond ticks since
// 0001-01-01 00:00 plus a kind telling what the ticks are relative to.
//
// Local times keep the local wall-clock ticks (no conversion to UTC on the way
// to disk), so a local time written and read back is the same local time, even
// if the machine's time zone changed in between.
//
//   engine::DateTime exit = engine::Clock::Now();            // kind Local
//   double away = (engine::Clock::Now() - exit).TotalSeconds();
#pragma once

#include <compare>
#include <cstdint>
#include <optional>

namespace engine {

enum class DateTimeKind : std::uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

struct TimeSpan {
    std::int64_t ticks = 0;

    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static TimeSpan FromSeconds(double seconds);
    double TotalSeconds() const { return static_cast<double>(ticks) / TicksPerSecond; }
    friend auto operator<=>(const TimeSpan&, const TimeSpan&) = default;
};

struct DateTime {
    std::int64_t ticks = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;

    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;

    // Proleptic Gregorian calendar; out-of-range parts give nullopt.
    static std::optional<DateTime> FromParts(int year, int month, int day, int hour, int minute, int second,
                                             DateTimeKind kind);

    // The 64-bit form of the file: ticks in the low 62 bits, kind in the top two.
    std::uint64_t ToBinaryRaw() const;
    // nullopt for ticks beyond MaxTicks. The top-bit pattern 3 (a local time in
    // the repeated hour of a daylight-saving change) reads as Local.
    static std::optional<DateTime> FromBinaryRaw(std::uint64_t raw);

    // Clamps to the representable range; keeps the kind.
    DateTime operator+(TimeSpan span) const;
    DateTime operator-(TimeSpan span) const { return *this + TimeSpan{-span.ticks}; }
    // Compares ticks only, whatever the kinds, as the game's arithmetic does.
    TimeSpan operator-(const DateTime& earlier) const { return TimeSpan{ticks - earlier.ticks}; }

    friend bool operator==(const DateTime&, const DateTime&) = default;
};

}  // namespace engine
