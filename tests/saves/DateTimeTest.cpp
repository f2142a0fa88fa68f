/*
 * Pins down date arithmetic in ticks of 100 ns since 0001-01-01 and the clock that hands out the
 * current time. The DateTime tests go from calendar parts to ticks, to the 64-bit form with the
 * kind in its top two bits, and through adding and subtracting spans. The Clock tests change
 * process-wide state, the set time and the TZ variable, so each has to put it back.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>

#include "platform/persistence/Clock.h"
#include "platform/persistence/DateTime.h"

using engine::Clock;
using engine::DateTime;
using engine::DateTimeKind;
using engine::TimeSpan;

namespace {

TEST(DateTime, CalendarPartsGiveTicksSinceYearOne) {
    struct Row {
        int y, mo, d, h, mi, s;
        std::int64_t days;  // days since 0001-01-01
        std::int64_t seconds;
    };
    // For 2000-03-01 12:30:15 the seconds are 12 * 3600 + 30 * 60 + 15 = 45015, and the days are
    // 730119 up to 2000-01-01 plus 31 + 29 of that leap year.
    for (const Row& r : {Row{1, 1, 1, 0, 0, 0, 0, 0}, Row{1970, 1, 1, 0, 0, 0, 719162, 0},
                         Row{2000, 3, 1, 12, 30, 15, 730179, 45015}, Row{9999, 12, 31, 23, 59, 59, 3652058, 86399}}) {
        SCOPED_TRACE(r.y);
        const auto d = DateTime::FromParts(r.y, r.mo, r.d, r.h, r.mi, r.s, DateTimeKind::Utc);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->ticks, (r.days * 86400 + r.seconds) * TimeSpan::TicksPerSecond);
    }
    EXPECT_EQ(DateTime::FromParts(1970, 1, 1, 0, 0, 0, DateTimeKind::Utc)->ticks, DateTime::UnixEpochTicks);
    // FromParts stops at whole seconds; with 10,000,000 ticks to the second, the last tick of year
    // 9999 lies 9,999,999 further on.
    EXPECT_EQ(DateTime::FromParts(9999, 12, 31, 23, 59, 59, DateTimeKind::Utc)->ticks + 9999999, DateTime::MaxTicks);
    for (auto bad : {DateTime::FromParts(2023, 2, 29, 0, 0, 0, DateTimeKind::Local),
                     DateTime::FromParts(0, 1, 1, 0, 0, 0, DateTimeKind::Local),
                     DateTime::FromParts(2024, 13, 1, 0, 0, 0, DateTimeKind::Local),
                     DateTime::FromParts(2024, 1, 1, 24, 0, 0, DateTimeKind::Local)})
        EXPECT_FALSE(bad);
    EXPECT_TRUE(DateTime::FromParts(2024, 2, 29, 0, 0, 0, DateTimeKind::Local));
}

TEST(DateTime, BinaryFormKeepsTicksAndKind) {
    for (DateTimeKind kind : {DateTimeKind::Unspecified, DateTimeKind::Utc, DateTimeKind::Local}) {
        for (std::int64_t ticks : {std::int64_t{0}, std::int64_t{638505760890000000}, DateTime::MaxTicks}) {
            const DateTime d{ticks, kind};
            EXPECT_EQ(d.ToBinaryRaw() >> 62, static_cast<std::uint64_t>(kind));
            EXPECT_EQ(DateTime::FromBinaryRaw(d.ToBinaryRaw()), d);
        }
    }
    // The repeated hour of a daylight-saving change is still a local time.
    const auto ambiguous = DateTime::FromBinaryRaw((3ull << 62) | 12345);
    ASSERT_TRUE(ambiguous);
    // Kind bits 3 read back as Local, which is written as 2, so this value does not return to the
    // same 64 bits.
    EXPECT_EQ(*ambiguous, (DateTime{12345, DateTimeKind::Local}));
    EXPECT_FALSE(DateTime::FromBinaryRaw(static_cast<std::uint64_t>(DateTime::MaxTicks) + 1));
}

TEST(DateTime, ArithmeticInSecondsAndClamping) {
    const DateTime a = *DateTime::FromParts(2024, 1, 1, 0, 0, 0, DateTimeKind::Local);
    const DateTime b = a + TimeSpan::FromSeconds(90.5);
    EXPECT_DOUBLE_EQ((b - a).TotalSeconds(), 90.5);
    EXPECT_DOUBLE_EQ((a - b).TotalSeconds(), -90.5);
    EXPECT_EQ((b - TimeSpan::FromSeconds(90.5)), a);
    EXPECT_EQ((DateTime{} - TimeSpan::FromSeconds(1)).ticks, 0);
    // 1e30 seconds is far more than 64-bit ticks can hold, and a plain conversion from double
    // would be undefined, so the clamp has to act before it.
    EXPECT_EQ((DateTime{DateTime::MaxTicks, DateTimeKind::Utc} + TimeSpan::FromSeconds(1e30)).ticks, DateTime::MaxTicks);
}

class ClockTest : public ::testing::Test {
protected:
    // Runs after a failed assertion as well, so a set time cannot leak into later tests.
    void TearDown() override { Clock::UseSystemTime(); }
};

TEST_F(ClockTest, SetTimeStaysUntilAdvancedOrReleased) {
    const DateTime t = *DateTime::FromParts(2024, 5, 6, 7, 8, 9, DateTimeKind::Local);
    Clock::Set(t);
    EXPECT_TRUE(Clock::IsSet());
    EXPECT_EQ(Clock::Now(), t);
    EXPECT_EQ(Clock::Now(), t);
    Clock::Advance(TimeSpan::FromSeconds(60));
    EXPECT_EQ((Clock::Now() - t).TotalSeconds(), 60.0);
    Clock::Set(DateTime{t.ticks, DateTimeKind::Utc});
    EXPECT_EQ(Clock::Now().kind, DateTimeKind::Local);
    Clock::UseSystemTime();
    EXPECT_FALSE(Clock::IsSet());
    EXPECT_GT((Clock::Now() - t).TotalSeconds(), 0.0);
}

TEST_F(ClockTest, SystemNowIsTheWallClockOfTheLocalZone) {
    const char* old = std::getenv("TZ");
    // Copied because the setenv below may invalidate the string getenv returned; afterwards old
    // only tells whether TZ was set.
    const std::string saved = old ? old : "";
    // POSIX counts the offset westwards, so -3:30 means 3.5 hours ahead of UTC, with no daylight
    // saving and no need for zone files.
    setenv("TZ", "<+0330>-3:30", 1);
    tzset();
    const auto unixTicks = std::chrono::duration_cast<std::chrono::microseconds>(
                               std::chrono::system_clock::now().time_since_epoch()).count() * 10;
    const DateTime now = Clock::SystemNow();
    if (old) setenv("TZ", saved.c_str(), 1);
    else unsetenv("TZ");
    tzset();
    EXPECT_EQ(now.kind, DateTimeKind::Local);
    const double offset = (now - DateTime{DateTime::UnixEpochTicks + unixTicks, DateTimeKind::Utc}).TotalSeconds();
    EXPECT_NEAR(offset, 3.5 * 3600, 2.0);
}

}  // namespace
