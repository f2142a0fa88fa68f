/*
 * Checks that Random repeats itself for a seed and keeps to its ranges. Integer ranges leave out
 * their upper end, float ranges may include it, and an empty or reversed range gives its lower
 * argument.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

#include "platform/random/Random.h"

using engine::Random;

TEST(Random, SameSeedSameDrawsAndReseedingStartsOver) {
    Random a(7), b(7), other(8);
    std::vector<std::uint32_t> first;
    for (int i = 0; i < 100; ++i) first.push_back(a.NextUInt());
    int differing = 0;
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(b.NextUInt(), first[static_cast<std::size_t>(i)]);
        if (other.NextUInt() != first[static_cast<std::size_t>(i)]) ++differing;
    }
    // Two different seeds may agree on a draw by chance, so a few matches out of 100 are allowed.
    EXPECT_GT(differing, 90);
    a.Seed(7);
    EXPECT_EQ(a.NextUInt(), first[0]);
    Random zero(0);  // a seed of 0 must not leave the generator stuck
    // The three draws combined are 0 only if each of them is 0.
    EXPECT_NE(zero.NextUInt() | zero.NextUInt() | zero.NextUInt(), 0u);
}

TEST(Random, DrawsStayInTheirRangesAndReachBothEnds) {
    Random r(123);
    float low = 1.f, high = 0.f;
    for (int i = 0; i < 200000; ++i) {
        const float v = r.Value();
        ASSERT_GE(v, 0.f);
        ASSERT_LE(v, 1.f);
        low = std::min(low, v);
        high = std::max(high, v);
    }
    // With even draws about 200 of the 200000 fall within 0.001 of each end, so missing one is
    // practically impossible.
    EXPECT_LT(low, 1e-3f);
    EXPECT_GT(high, 1.f - 1e-3f);

    struct Case {
        std::int32_t min, maxExclusive;
        std::set<std::int32_t> want;
    };
    const Case cases[] = {
        {0, 3, {0, 1, 2}},
        {-2, 1, {-2, -1, 0}},
        {5, 6, {5}},
        {4, 4, {4}},   // empty range: min
        {9, 2, {9}},   // reversed range: min
        {2147483646, 2147483647, {2147483646}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "[" << c.min << ", " << c.maxExclusive << ")");
        std::set<std::int32_t> seen;
        // 300 draws from at most three values leave practically no chance of missing one.
        for (int i = 0; i < 300; ++i) seen.insert(r.Range(c.min, c.maxExclusive));
        EXPECT_EQ(seen, c.want);
    }
    // The width of this range, 4294967295, does not fit a signed 32-bit integer.
    const std::int32_t wide = r.Range(-2147483647 - 1, 2147483647);
    EXPECT_LT(wide, 2147483647);

    EXPECT_EQ(r.Range(3.f, 1.f), 3.f);
    for (int i = 0; i < 1000; ++i) {
        const float v = r.Range(-1.5f, 2.5f);
        ASSERT_GE(v, -1.5f);
        ASSERT_LE(v, 2.5f);
    }
}
