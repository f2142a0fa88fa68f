/*
 * Tests the easing functions and AnimationCurve as plain mathematics, without an engine. Some
 * checks run over every ease, others over a table of families whose flags say which rules a family
 * must meet. Known values fix single points of the curves, while the symmetry rules carry them
 * over to the out and in-out forms. Overshoot, ringing and bouncing are judged by sampling the
 * curve closely.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <vector>

#include "platform/tween/Ease.h"

using namespace engine;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Relies on the enum values running from 0 to kEaseCount - 1 without gaps.
std::vector<Ease> AllEases() {
    std::vector<Ease> all;
    for (int i = 0; i < kEaseCount; ++i) all.push_back(static_cast<Ease>(i));
    return all;
}

struct Family {
    const char* name;
    Ease in, out, inOut;
    bool symmetricInOut;  // in-out is the in curve squeezed into each half
    bool plain;           // no overshoot, no bounce
};

// Back and Elastic are tested for mirroring and symmetry, but their in-out form is not compared
// with the in curve. Bounce does pass that comparison, yet it falls back on its way and so is not
// plain.
const Family kFamilies[] = {
    {"Quad", Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, true, true},
    {"Cubic", Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, true, true},
    {"Quart", Ease::InQuart, Ease::OutQuart, Ease::InOutQuart, true, true},
    {"Quint", Ease::InQuint, Ease::OutQuint, Ease::InOutQuint, true, true},
    {"Sine", Ease::InSine, Ease::OutSine, Ease::InOutSine, true, true},
    {"Expo", Ease::InExpo, Ease::OutExpo, Ease::InOutExpo, true, true},
    {"Circ", Ease::InCirc, Ease::OutCirc, Ease::InOutCirc, true, true},
    {"Back", Ease::InBack, Ease::OutBack, Ease::InOutBack, false, false},
    {"Elastic", Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, false, false},
    {"Bounce", Ease::InBounce, Ease::OutBounce, Ease::InOutBounce, true, false},
};

}  // namespace

TEST(Ease, EveryEaseStartsAtZeroEndsAtOneAndClampsTime) {
    for (Ease e : AllEases()) {
        SCOPED_TRACE(static_cast<int>(e));
        // Both ends are compared exactly, without a tolerance, so a finished tween lands on its
        // target and not just near it.
        EXPECT_EQ(Evaluate(e, 0.f), 0.f);
        EXPECT_EQ(Evaluate(e, 1.f), 1.f);
        EXPECT_EQ(Evaluate(e, -0.5f), 0.f);
        EXPECT_EQ(Evaluate(e, 3.f), 1.f);
        EXPECT_TRUE(std::isfinite(Evaluate(e, 0.37f)));
    }
}

TEST(Ease, KnownValuesFromTheDefinitions) {
    struct Case {
        Ease ease;
        float t;
        double expected;
    };
    // The in-out entries at 0.25 are the in curve at 0.5, halved. For InOutQuint that is 0.03125 /
    // 2 = 0.015625, the same as 16 * 0.25^5.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3},
        {Ease::InQuad, 0.5f, 0.25},
        {Ease::OutQuad, 0.5f, 0.75},
        {Ease::InOutQuad, 0.25f, 2 * 0.25 * 0.25},
        {Ease::InCubic, 0.5f, 0.125},
        {Ease::OutCubic, 0.5f, 0.875},
        {Ease::InQuart, 0.5f, 0.0625},
        {Ease::OutQuart, 0.5f, 1 - 0.0625},
        {Ease::InQuint, 0.5f, 0.03125},
        {Ease::OutQuint, 0.5f, 1 - 0.03125},
        {Ease::InOutQuint, 0.25f, 16 * std::pow(0.25, 5)},
        {Ease::InSine, 0.5f, 1 - std::cos(kPi / 4)},
        {Ease::OutSine, 0.5f, std::sin(kPi / 4)},
        {Ease::InOutSine, 0.25f, (1 - std::cos(kPi / 4)) / 2},
        {Ease::InExpo, 0.5f, std::pow(2.0, -5)},
        {Ease::OutExpo, 0.5f, 1 - std::pow(2.0, -5)},
        {Ease::InCirc, 0.5f, 1 - std::sqrt(0.75)},
        {Ease::OutCirc, 0.5f, std::sqrt(0.75)},
        {Ease::OutBounce, 1.f / 2.75f, 1.0},  // the first bounce touches the top
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5);
    }
}

TEST(Ease, OutMirrorsInAndInOutIsBothHalves) {
    for (const Family& f : kFamilies) {
        SCOPED_TRACE(f.name);
        EXPECT_NEAR(Evaluate(f.inOut, 0.5f), 0.5f, 1e-5f);
        // Samples 0.05, 0.15 and so on up to about 0.95, so the join of the two halves at 0.5 is
        // checked separately above.
        for (float t = 0.05f; t < 1.f; t += 0.1f) {
            // The out curve is the in curve turned by half a circle. For Quad at 0.25 that gives 1
            // - 0.75^2 = 0.4375.
            EXPECT_NEAR(Evaluate(f.out, t), 1.f - Evaluate(f.in, 1.f - t), 1e-5f) << t;
            EXPECT_NEAR(Evaluate(f.inOut, t), 1.f - Evaluate(f.inOut, 1.f - t), 1e-5f) << t;
            if (!f.symmetricInOut) continue;
            // Each half runs through the whole in curve at double speed and half height: 0.25
            // gives in(0.5) / 2, and 0.75 gives 1 - in(0.5) / 2.
            const float expected = t < 0.5f ? Evaluate(f.in, 2 * t) / 2 : 1.f - Evaluate(f.in, 2 - 2 * t) / 2;
            EXPECT_NEAR(Evaluate(f.inOut, t), expected, 1e-5f) << t;
        }
    }
}

TEST(Ease, PlainCurvesRiseMonotonicallyWithinTheUnitRange) {
    for (const Family& f : kFamilies) {
        if (!f.plain) continue;
        SCOPED_TRACE(f.name);
        for (Ease e : {f.in, f.out, f.inOut}) {
            float last = 0.f;
            for (int i = 1; i <= 100; ++i) {
                const float v = Evaluate(e, i / 100.f);
                // Neighbouring samples may fall by a rounding error where the curve is nearly
                // flat, but the upper limit of 1 has no such allowance.
                EXPECT_GE(v, last - 1e-6f);
                EXPECT_LE(v, 1.f);
                last = v;
            }
        }
    }
}

TEST(Ease, BackElasticAndBounceShapes) {
    // Samples the 999 inner points in steps of 1/1000 and returns the lowest value, the highest
    // value and the number of crossings of the end value.
    auto range = [](Ease e) {
        float lo = 1.f, hi = 0.f;
        int crossings = 0;  // sign changes of (value - 1): oscillation about the end
        float previous = -1.f;
        for (int i = 1; i < 1000; ++i) {
            const float v = Evaluate(e, i / 1000.f);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
            const float side = v - 1.f;
            // The product is negative when the curve has changed sides since the last sample off
            // the end value. It starts at -1, below the end.
            if (previous * side < 0.f) ++crossings;
            // A sample exactly on the end value keeps the old side, so touching 1 and falling
            // back, as a bounce does, is not a crossing.
            if (side != 0.f) previous = side;
        }
        return std::tuple{lo, hi, crossings};
    };
    auto [inBackLo, inBackHi, inBackX] = range(Ease::InBack);
    EXPECT_LT(inBackLo, -0.05f);  // pulls back before it goes
    auto [outBackLo, outBackHi, outBackX] = range(Ease::OutBack);
    EXPECT_GT(outBackHi, 1.05f);  // overshoots, then settles
    // One crossing means that the curve rises above 1 and comes back without dipping below.
    EXPECT_EQ(outBackX, 1);
    auto [elasticLo, elasticHi, elasticX] = range(Ease::OutElastic);
    EXPECT_GT(elasticHi, 1.2f);
    EXPECT_GE(elasticX, 4);  // rings about the end value
    auto [bounceLo, bounceHi, bounceX] = range(Ease::OutBounce);
    EXPECT_LE(bounceHi, 1.f + 1e-5f);  // never above the floor it bounces on
    EXPECT_GE(bounceLo, 0.f);
    // Three rebounds after the first touch: local minima of the curve.
    int minima = 0;
    for (int i = 1; i < 999; ++i) {
        const float a = Evaluate(Ease::OutBounce, (i - 1) / 1000.f), b = Evaluate(Ease::OutBounce, i / 1000.f),
                    c = Evaluate(Ease::OutBounce, (i + 1) / 1000.f);
        // Strict on the left and not on the right, so a bottom made of two equal samples counts
        // once.
        if (b < a && b <= c) ++minima;
    }
    EXPECT_EQ(minima, 3);
}

TEST(AnimationCurve, HermiteSegmentsBetweenSortedKeys) {
    const AnimationCurve flat = AnimationCurve::EaseInOut(0.f, 0.f, 1.f, 1.f);
    const float s = 0.25f;
    // At 0.25 this is 0.1875 - 0.03125 = 0.15625, below the 0.25 of a straight line.
    EXPECT_NEAR(flat.Evaluate(s), 3 * s * s - 2 * s * s * s, 1e-6f);  // flat tangents: smoothstep
    EXPECT_NEAR(flat.Evaluate(0.5f), 0.5f, 1e-6f);

    const AnimationCurve line = AnimationCurve::Linear(2.f, 10.f, 4.f, 20.f);
    // The slope is (20 - 10) / (4 - 2) = 5, so 2.5 gives 12.5.
    for (float x : {2.f, 2.5f, 3.f, 3.9f}) EXPECT_NEAR(line.Evaluate(x), 10.f + (x - 2.f) * 5.f, 1e-4f);
    EXPECT_EQ(line.Evaluate(0.f), 10.f);  // held before the first key
    EXPECT_EQ(line.Evaluate(9.f), 20.f);  // and after the last

    AnimationCurve added;
    // A curve without keys gives 0.
    EXPECT_EQ(added.Evaluate(0.5f), 0.f);
    added.AddKey({1.f, 4.f});
    added.AddKey({0.f, 2.f});
    added.AddKey({0.5f, 8.f});
    ASSERT_EQ(added.Keys().size(), 3u);
    // The keys were added in the order 1, 0, 0.5, so the middle place shows that AddKey sorts by
    // time.
    EXPECT_EQ(added.Keys()[1].time, 0.5f);
    EXPECT_EQ(added.Evaluate(0.5f), 8.f);
    EXPECT_GT(added.Evaluate(0.25f), 2.f);
    EXPECT_LT(added.Evaluate(0.25f), 8.f);

    // A steep leaving tangent lifts the curve early.
    const AnimationCurve steep{{0.f, 0.f, 0.f, 4.f}, {1.f, 1.f, 0.f, 0.f}};
    // The leaving tangent of 4 adds 4 / 8 = 0.5 at the midpoint, to the 0.5 of a flat-tangent
    // curve, so the value is about 1.
    EXPECT_GT(steep.Evaluate(0.5f), 0.9f);
}
