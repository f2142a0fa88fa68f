/*
 * Builds rotations from an axis, Euler angles or a viewing direction, and composes, blends and
 * measures them. Euler multiplies three AngleAxis results and EulerAngles undoes exactly that
 * order, so the two must change together. The product and the vector rotation use their operands
 * as they are, without normalising them first.
 */
#include "platform/math/Quaternion.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kDegToRad = 0.017453292519943295f;
constexpr float kRadToDeg = 57.29577951308232f;

float WrapDegrees(float a) {
    a = std::fmod(a, 360.f);
    if (a < 0.f) a += 360.f;
    // A tiny negative angle such as -1e-9 rounds to exactly 360 after the addition above; this
    // brings it back to 0 and keeps the range half-open.
    if (a >= 360.f) a -= 360.f;
    return a;
}
}  // namespace

// The half angle goes into the components because rotating a vector applies the quaternion twice:
// 90 degrees about y gives about (0, 0.707, 0, 0.707).
Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    const Vector3 n = axis.Normalized();
    const float half = degrees * kDegToRad * 0.5f;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(Vector3 d) {
    const Quaternion qx = AngleAxis(d.x, Vector3::Right());
    const Quaternion qy = AngleAxis(d.y, Vector3::Up());
    const Quaternion qz = AngleAxis(d.z, Vector3::Forward());
    return qy * qx * qz;
}

// Multiplication is not commutative: (a * b) * v turns v by b first and then by a.
Quaternion Quaternion::operator*(Quaternion o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
            w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
}

// For a unit quaternion this equals q * v * inverse(q) with fewer multiplications. Turning (0, 0,
// 1) by 90 degrees about y gives t = (1.414, 0, 0), then (0, 0, 1) + (1, 0, 0) + (0, 0, -1) = (1,
// 0, 0).
Vector3 Quaternion::operator*(Vector3 v) const {
    const Vector3 u{x, y, z};
    const Vector3 t = Vector3::Cross(u, v) * 2.f;
    return v + t * w + Vector3::Cross(u, t);
}

Quaternion Quaternion::Normalized() const {
    const float m = std::sqrt(Dot(*this, *this));
    if (m < 1e-12f) return Identity();
    return {x / m, y / m, z / m, w / m};
}

Vector3 Quaternion::EulerAngles() const {
    // Inverse of Euler(): q = qy * qx * qz.
    const Quaternion q = Normalized();
    // Rounding can push the sine just past 1, where asin would return NaN.
    const float sinX = std::clamp(2.f * (q.w * q.x - q.y * q.z), -1.f, 1.f);
    float ex;
    float ey;
    float ez;
    // At a pitch of 90 degrees up or down, yaw and roll turn about the same axis and only their
    // combination can be recovered. Roll is set to 0 and yaw takes it all: Euler(90, 30, 10) reads
    // back as about (90, 20, 0), the same rotation.
    if (std::fabs(sinX) > 0.99999f) {
        ex = std::copysign(90.f, sinX);
        ey = std::atan2(2.f * (q.w * q.y - q.x * q.z), 1.f - 2.f * (q.y * q.y + q.z * q.z)) * kRadToDeg;
        ez = 0.f;
    } else {
        ex = std::asin(sinX) * kRadToDeg;
        ey = std::atan2(2.f * (q.w * q.y + q.x * q.z), 1.f - 2.f * (q.x * q.x + q.y * q.y)) * kRadToDeg;
        ez = std::atan2(2.f * (q.w * q.z + q.x * q.y), 1.f - 2.f * (q.x * q.x + q.z * q.z)) * kRadToDeg;
    }
    return {WrapDegrees(ex), WrapDegrees(ey), WrapDegrees(ez)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    const Vector3 f = forward.Normalized();
    if (f.SqrMagnitude() == 0.f) return Identity();
    Vector3 r = Vector3::Cross(up, f);
    if (r.SqrMagnitude() < 1e-10f) {
        // Looking straight along `up`: pick any right axis perpendicular to forward.
        r = Vector3::Cross(std::fabs(f.x) < 0.9f ? Vector3::Right() : Vector3::Forward(), f);
        // These two crosses return the same perpendicular at unit length: for forward (0, 1, 0), r
        // goes from (0, 0, 1) to (1, 0, 0) and back.
        r = Vector3::Cross(f, r).Normalized();
        r = Vector3::Cross(r, f);
    }
    r = r.Normalized();
    const Vector3 u = Vector3::Cross(f, r);
    // Columns of the rotation matrix are r, u, f.
    const float m00 = r.x, m01 = u.x, m02 = f.x;
    const float m10 = r.y, m11 = u.y, m12 = f.y;
    const float m20 = r.z, m21 = u.z, m22 = f.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    // The trace is 4w² - 1, so a positive one means w is large enough to divide by; otherwise the
    // largest diagonal entry selects the largest of x, y and z. A half turn about y has diagonal
    // (-1, 1, -1), which takes the m11 branch with s = 4 and y = 1.
    if (trace > 0.f) {
        const float s = std::sqrt(trace + 1.f) * 2.f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.f + m00 - m11 - m22) * 2.f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.f + m11 - m00 - m22) * 2.f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.f + m22 - m00 - m11) * 2.f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    float cosine = Dot(a, b);
    // q and -q are the same rotation, so flipping one end makes the blend take the shorter way
    // round.
    if (cosine < 0.f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        cosine = -cosine;
    }
    // Within about 3.6 degrees of rotation sinAngle gets close to zero, so a normalised straight
    // blend replaces the division.
    if (cosine > 0.9995f) {
        return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
            .Normalized();
    }
    const float angle = std::acos(std::clamp(cosine, -1.f, 1.f));
    const float sinAngle = std::sin(angle);
    const float wa = std::sin((1.f - t) * angle) / sinAngle;
    const float wb = std::sin(t * angle) / sinAngle;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) { return SlerpUnclamped(a, b, std::clamp(t, 0.f, 1.f)); }

float Quaternion::Angle(Quaternion a, Quaternion b) {
    const float d = std::min(std::fabs(Dot(a.Normalized(), b.Normalized())), 1.f);
    // The dot product is the cosine of half the angle between the rotations, hence the doubling.
    // Differences below about 0.16 degrees read as 0.
    return d > 0.999999f ? 0.f : std::acos(d) * 2.f * kRadToDeg;
}

}  // namespace engine
