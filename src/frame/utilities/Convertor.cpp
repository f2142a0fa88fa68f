#include "frame/utilities/Convertor.h"

#include <cstdlib>
#include <limits>

#include "platform/persistence/Clock.h"

namespace {
// At least two digits, zero-padded, a minus sign in front of the digits.
std::string TwoDigits(int value) {
    const long long magnitude = std::llabs(static_cast<long long>(value));
    std::string digits = std::to_string(magnitude);
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return value < 0 ? "-" + digits : digits;
}
}  // namespace

std::string Convertor::ConvertSecondsToHMSString(int seconds) {
    const int hours = seconds / 3600;
    const int minutes = seconds % 3600 / 60;
    const int secs = seconds % 3600 % 60;
    return TwoDigits(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(secs);
}

int Convertor::CalculateTimeSpanToCurrentMomentInSeconds(engine::DateTime time) {
    const std::int64_t seconds = (engine::Clock::Now() - time).ticks / engine::TimeSpan::TicksPerSecond;
    // A record from a broken clock may lie centuries away; keep within int.
    if (seconds > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (seconds < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(seconds);
}
