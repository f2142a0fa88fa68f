/*
 * Converts between calendar parts, tick counts and the 64-bit file form, and keeps date arithmetic
 * within range. FromParts turns a date into days and then ticks; the binary pair packs and unpacks
 * ticks and kind; operator+ clamps, and subtracting a span goes through it.
 */
#include "platform/persistence/DateTime.h"

#include <cmath>
#include <limits>

namespace engine {

namespace {

constexpr std::int64_t TicksPerDay = 86'400 * TimeSpan::TicksPerSecond;
constexpr std::uint64_t TicksMask = 0x3FFF'FFFF'FFFF'FFFFull;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day comes last. For 1970-01-01, y becomes 1969, era 4, yoe 369, doy 306 and doe 135080; 4 *
    // 146097 + 135080 - 719468 gives 0.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : days[month - 1];
}

}  // namespace

TimeSpan TimeSpan::FromSeconds(double seconds) {
    const double ticks = std::round(seconds * TicksPerSecond);
    constexpr double limit = static_cast<double>(std::numeric_limits<std::int64_t>::max());
    // The negated test also catches NaN, which gives the maximum. As a double the limit rounds up
    // to 2^63, so only values strictly below it fit the cast.
    if (!(ticks < limit)) return TimeSpan{seconds < 0 ? -std::numeric_limits<std::int64_t>::max()
                                                      : std::numeric_limits<std::int64_t>::max()};
    // The lowest result is -max, not the type's minimum, so that operator-(TimeSpan) can negate it
    // without overflow.
    if (!(ticks > -limit)) return TimeSpan{-std::numeric_limits<std::int64_t>::max()};
    return TimeSpan{static_cast<std::int64_t>(ticks)};
}

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                                            DateTimeKind kind) {
    // The month is checked before DaysInMonth uses it as a table index.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    // Shifts the day count from 1970 to year 1 by adding 719162 days.
    const std::int64_t days =
        DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + UnixEpochTicks / TicksPerDay;
    const std::int64_t seconds = static_cast<std::int64_t>(hour) * 3600 + minute * 60 + second;
    return DateTime{days * TicksPerDay + seconds * TimeSpan::TicksPerSecond, kind};
}

std::uint64_t DateTime::ToBinaryRaw() const {
    return (static_cast<std::uint64_t>(ticks) & TicksMask) | (static_cast<std::uint64_t>(kind) << 62);
}

std::optional<DateTime> DateTime::FromBinaryRaw(std::uint64_t raw) {
    const auto ticks = static_cast<std::int64_t>(raw & TicksMask);
    // 62 bits can hold more than MaxTicks, so the range needs its own check; the mask already
    // rules out negative ticks.
    if (ticks > MaxTicks) return std::nullopt;
    const auto bits = static_cast<unsigned>(raw >> 62);
    const DateTimeKind kind = bits == 0 ? DateTimeKind::Unspecified
                              : bits == 1 ? DateTimeKind::Utc
                                          : DateTimeKind::Local;
    return DateTime{ticks, kind};
}

DateTime DateTime::operator+(TimeSpan span) const {
    std::int64_t result = 0;
    // On overflow the sign of the span tells which end of the range was passed.
    if (__builtin_add_overflow(ticks, span.ticks, &result)) result = span.ticks < 0 ? 0 : MaxTicks;
    if (result < 0) result = 0;
    if (result > MaxTicks) result = MaxTicks;
    return DateTime{result, kind};
}

}  // namespace engine
