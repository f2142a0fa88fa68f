/*
 * Checks stateless helpers for time text, elapsed seconds, weighted picks and vector comparison.
 * The picks and the elapsed time depend on a shared random generator and a shared clock, so those
 * tests first put them into a known state. A copy of the freshly seeded generator reveals the draw
 * that the helper is about to make, from which the expected index is worked out.
 */
#include <gtest/gtest.h>

#include <limits>

#include "frame/utilities/Convertor.h"
#include "frame/utilities/Probabilities.h"
#include "frame/utilities/Vector3Extensions.h"
#include "platform/persistence/Clock.h"
#include "platform/random/Random.h"

TEST(Convertor, SecondsToHMS) {
    // Hours do not wrap at a day, so 360000 s is 100 hours. A negative input keeps its sign in
    // each non-zero part: -61 s is 0 hours, -1 minute and -1 second.
    const struct {
        int seconds;
        const char* text;
    } cases[] = {{3661, "01:01:01"}, {360000, "100:00:00"}, {0, "00:00:00"}, {59, "00:00:59"}, {86399, "23:59:59"},
                 {-61, "00:-01:-01"}};
    for (const auto& c : cases) EXPECT_EQ(Convertor::ConvertSecondsToHMSString(c.seconds), c.text) << c.seconds;
}

TEST(Convertor, SecondsFromARecordedMomentToTheLocalNow) {
    using engine::DateTime;
    using engine::DateTimeKind;
    const DateTime now = *DateTime::FromParts(2026, 12, 23, 12, 0, 0, DateTimeKind::Local);
    engine::Clock::Set(now);
    // One tick short of two seconds tells truncation toward zero from flooring: the future moment
    // gives -1, where flooring would give -2.
    const engine::TimeSpan almostTwoSeconds{2 * engine::TimeSpan::TicksPerSecond - 1};
    EXPECT_EQ(Convertor::CalculateTimeSpanToCurrentMomentInSeconds(now - almostTwoSeconds), 1);  // truncated
    EXPECT_EQ(Convertor::CalculateTimeSpanToCurrentMomentInSeconds(now + almostTwoSeconds), -1);
    EXPECT_EQ(Convertor::CalculateTimeSpanToCurrentMomentInSeconds(*DateTime::FromParts(2026, 12, 22, 12, 0, 0,
                                                                                        DateTimeKind::Local)),
              86400);
    // The result is capped at the largest int rather than wrapping.
    EXPECT_EQ(Convertor::CalculateTimeSpanToCurrentMomentInSeconds(DateTime{}), std::numeric_limits<int>::max());
    // The clock is shared by the whole process, so a fixed time left here would leak into later
    // tests.
    engine::Clock::UseSystemTime();
}

TEST(Probabilities, NormalisesBySum) {
    EXPECT_EQ(Probabilities::ConvertToProbabilities(std::vector<int>{1, 3}), (std::vector<float>{0.25f, 0.75f}));
    EXPECT_EQ(Probabilities::ConvertToProbabilities(std::vector<float>{2.f, 2.f, 4.f}),
              (std::vector<float>{0.25f, 0.25f, 0.5f}));
}

TEST(Probabilities, FullGroupPicksFirstRunningSumReachingTheDraw) {
    const std::vector<float> group{0.2f, 0.3f, 0.5f};
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        engine::Rng().Seed(seed);
        // Drawing from a copy leaves the shared generator where it was, so the helper draws this
        // same value.
        engine::Random peek = engine::Rng();
        const float r = peek.Value();
        // The bound is summed in float in the same order as the group, so rounding cannot move it
        // away from the running sum.
        const int expected = r <= 0.2f ? 0 : (r <= 0.2f + 0.3f ? 1 : 2);
        EXPECT_EQ(Probabilities::CalculateFullGroup(group), expected) << "r=" << r;
    }
    // A total just short of 1 still yields an index: the last one.
    bool sawLast = false;
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        engine::Rng().Seed(seed);
        engine::Random peek = engine::Rng();
        const float r = peek.Value();
        const int picked = Probabilities::CalculateFullGroup({0.1f, 0.1f});
        EXPECT_EQ(picked, r <= 0.1f ? 0 : 1);
        // Shows that some seed really drew above the total of 0.2; otherwise the fallback to the
        // last index would go untested.
        sawLast |= r > 0.2f;
    }
    EXPECT_TRUE(sawLast);
    EXPECT_EQ(Probabilities::CalculateFullGroup({}), -1);
}

TEST(Probabilities, GenerateNormalisesUnlessAlreadySummingToOne) {
    for (std::uint64_t seed = 1; seed <= 100; ++seed) {
        engine::Rng().Seed(seed);
        engine::Random peek = engine::Rng();
        const float r = peek.Value();
        EXPECT_EQ(Probabilities::GenerateFullGroup(std::vector<int>{1, 3}), r <= 0.25f ? 0 : 1);
        // Each call uses up a draw, so the seed is set again to compare all three against the same
        // r.
        engine::Rng().Seed(seed);
        EXPECT_EQ(Probabilities::GenerateFullGroup(std::vector<float>{10.f, 30.f}), r <= 0.25f ? 0 : 1);
        engine::Rng().Seed(seed);
        EXPECT_EQ(Probabilities::GenerateFullGroup(std::vector<float>{0.25f, 0.75f}), r <= 0.25f ? 0 : 1);
    }
}

TEST(Vector3Extensions, ApproximatelyEqual) {
    using engine::Vector3;
    EXPECT_TRUE(Vector3Extensions::EqualsTo({1.f, 2.f, 3.f}, {1.f, 2.f, 3.f}));
    EXPECT_TRUE(Vector3Extensions::EqualsTo({1000.f, 0.f, 0.f}, {1000.0001f, 0.f, 0.f}));
    EXPECT_FALSE(Vector3Extensions::EqualsTo({1.f, 0.f, 0.f}, {1.001f, 0.f, 0.f}));
    // Near zero the tolerance almost vanishes: 1e-30 already counts as different, while the
    // smallest denormal still counts as equal.
    EXPECT_FALSE(Vector3Extensions::EqualsTo({0.f, 0.f, 0.f}, {0.f, 0.f, 1e-30f}));
    EXPECT_TRUE(Vector3Extensions::Approximately(0.f, std::numeric_limits<float>::denorm_min()));
}
