// A live scene with one object, stepped in exact binary frame times (1/64 s)
// so that tween timings land on whole frames.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Image.h"

namespace tweentest {

// A power of two, so sums of frames carry no rounding error: 16 frames are exactly 0.25 s.
inline constexpr float kFrame = 1.f / 64.f;

// The engine has to stay the first member, because scene and tweens take their references from it
// during construction. Googletest builds a new fixture for each test, so no tween or object
// carries over.
struct TweenFixture : ::testing::Test {
    engine::Engine engine;
    engine::Scene& scene = engine.CreateScene("Tweens", 1);
    engine::GameObject* object = nullptr;
    engine::Transform* t = nullptr;
    engine::TweenManager& tweens = engine.Tweens();

    void SetUp() override {
        scene.Awaken();
        object = &scene.CreateObject("mover");
        t = &object->transform();
    }
    void Frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) engine.Step(dt);
    }
    // Frames covering `seconds` of real time.
    void Seconds(float seconds) { Frames(static_cast<int>(std::lround(seconds / kFrame))); }
};

// Measures the straight distance, not each axis by itself. A NaN in either vector fails, as its
// comparison with the tolerance is false.
inline ::testing::AssertionResult Near(engine::Vector3 a, engine::Vector3 b, float tolerance = 1e-4f) {
    if (engine::Vector3::Distance(a, b) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                         << ", " << b.z << ")";
}

// Compares by the angle between the rotations, so the tolerance is in degrees and not in
// quaternion components.
inline ::testing::AssertionResult Near(engine::Quaternion a, engine::Quaternion b, float degrees = 0.05f) {
    const float angle = engine::Quaternion::Angle(a, b);
    if (angle <= degrees) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ by " << angle << " degrees";
}

}  // namespace tweentest
