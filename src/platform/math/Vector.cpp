/*
 * Holds the vector and colour operations that need a guard: near-zero lengths get a fallback
 * result instead of a division, and the clamped blends limit t to 0..1 first.
 */
#include "platform/math/Vector.h"

#include <algorithm>

namespace engine {

namespace {
constexpr float kNormalizeEpsilon = 1e-5f;
}

Vector2 Vector2::Normalized() const {
    const float m = Magnitude();
    return m > kNormalizeEpsilon ? *this / m : Vector2{};
}

Vector3 Vector3::Normalized() const {
    const float m = Magnitude();
    return m > kNormalizeEpsilon ? *this / m : Vector3{};
}

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, std::clamp(t, 0.f, 1.f)); }

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
    const Vector3 delta = target - current;
    const float distance = delta.Magnitude();
    // Returning the target itself avoids overshoot: steps of 3 from 0 to 10 give 3, 6, 9, 10. The
    // zero test prevents 0/0 when maxDelta is negative.
    if (distance <= maxDelta || distance == 0.f) return target;
    return current + delta / distance * maxDelta;
}

Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 normal) {
    const float sqr = normal.SqrMagnitude();
    if (sqr < 1e-12f) return v;
    // Dividing by the squared length lets the normal have other lengths than 1: (1, 2, 3) against
    // (0, 2, 0) leaves (1, 0, 3).
    return v - normal * (Dot(v, normal) / sqr);
}

float Vector3::Angle(Vector3 a, Vector3 b) {
    const float denominator = std::sqrt(a.SqrMagnitude() * b.SqrMagnitude());
    if (denominator < 1e-15f) return 0.f;
    // Rounding can take the ratio for parallel vectors slightly past 1, outside the domain of
    // acos.
    const float cosine = std::clamp(Dot(a, b) / denominator, -1.f, 1.f);
    return std::acos(cosine) * 57.29578f;
}

Color Color::Lerp(Color a, Color b, float t) {
    t = std::clamp(t, 0.f, 1.f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace engine
