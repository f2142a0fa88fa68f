// Easing: the standard named curves and keyframed curves.
//
//   float k = engine::Evaluate(engine::Ease::OutQuad, 0.5f);   // 0.75
//   engine::AnimationCurve rise{{0.f, 0.f, 0.f, 2.f}, {1.f, 1.f, 0.f, 0.f}};
//   float v = rise.Evaluate(0.25f);
//
// Every named ease maps [0, 1] onto values starting exactly at 0 and ending
// exactly at 1; Back and Elastic overshoot in between, Bounce touches 1 before
// it settles.
#pragma once

#include <initializer_list>
#include <string_view>
#include <vector>

namespace engine {

class FieldVisitor;

enum class Ease {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InSine, OutSine, InOutSine,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// t is clamped to [0, 1].
float Evaluate(Ease ease, float t);

struct Keyframe {
    float time = 0.f;
    float value = 0.f;
    float inTangent = 0.f;   // slope arriving at this key
    float outTangent = 0.f;  // slope leaving this key

    // In scene files: {"time": 0, "value": 0, "inTangent": 0, "outTangent": 0}.
    void Fields(FieldVisitor& v);
};

// Cubic Hermite segments between keys sorted by time; constant before the
// first key and after the last; 0 with no key at all.
class AnimationCurve {
public:
    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keys);
    static AnimationCurve Linear(float time0, float value0, float time1, float value1);
    // Flat tangents at both ends: a smooth S from value0 to value1.
    static AnimationCurve EaseInOut(float time0, float value0, float time1, float value1);

    // Keeps the keys sorted; a key at the time of an existing one comes after it.
    void AddKey(Keyframe key);
    const std::vector<Keyframe>& Keys() const { return keys_; }
    float Evaluate(float time) const;


private:
    std::vector<Keyframe> keys_;
};

// A curve as a scene field: the list of its keys, in any order
// ([{"time": 0, "value": 0, "inTangent": 0, "outTangent": 0}, ...]).
void AnimationCurveField(FieldVisitor& v, std::string_view name, AnimationCurve& curve);

}  // namespace engine
