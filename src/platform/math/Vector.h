// Vector types of the engine: Vector2, Vector3 and Color.
//
// Plain float structs with the handful of operations the game uses. World up is
// (0, 1, 0); forward is (0, 0, 1); the engine is left-handed with y up, so a
// rotation of +90 degrees about y turns forward (0, 0, 1) into right (1, 0, 0).
#pragma once

#include <cmath>

namespace engine {

// Serves for pixel positions as well as joystick offsets in radii, so the unit is the caller's to
// track. A default-constructed value is zero.
struct Vector2 {
    float x = 0.f;
    float y = 0.f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    // The divisor is not checked: zero yields infinities or NaN, so callers guard it first, as
    // Normalized does with its epsilon.
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    // Compares components exactly, without tolerance, so values reached by different arithmetic
    // may differ.
    constexpr bool operator==(const Vector2&) const = default;

    float Magnitude() const { return std::sqrt(x * x + y * y); }
    Vector2 Normalized() const;
};

// Positions, directions and Euler angles in degrees all use this type, and nothing in it tells
// them apart.
struct Vector3 {
    float x = 0.f;
    float y = 0.f;
    float z = 0.f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    static constexpr Vector3 Zero() { return {0.f, 0.f, 0.f}; }
    static constexpr Vector3 One() { return {1.f, 1.f, 1.f}; }
    static constexpr Vector3 Up() { return {0.f, 1.f, 0.f}; }
    static constexpr Vector3 Forward() { return {0.f, 0.f, 1.f}; }
    static constexpr Vector3 Right() { return {1.f, 0.f, 0.f}; }

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr bool operator==(const Vector3&) const = default;

    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    // Saves the square root when only a comparison is needed, but the threshold must then be
    // squared too: the 1e-10 in Quaternion::LookRotation stands for a length of 1e-5.
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    // Lengths of 1e-5 or less give the zero vector, which callers can test for, as LookRotation
    // does with its forward.
    Vector3 Normalized() const;

    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Order sets the sign: Cross(Up(), Forward()) is Right(), and swapping the arguments negates
    // it. Parallel vectors give zero.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    // Values of t outside 0..1 extrapolate: from 0 to 10, t = 1.5 gives 15.
    static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t);
    // maxDelta is a distance, not a fraction, so repeated calls move at a constant rate and end
    // exactly on the target.
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta);
    static Vector3 ProjectOnPlane(Vector3 v, Vector3 normal);
    // Angle between two vectors in degrees, 0 when either is zero.
    static float Angle(Vector3 a, Vector3 b);
};

// The member operator accepts the scalar only on the right; this overload allows 2.f * v with the
// same result.
constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

// Starts as opaque white, unlike the vectors, which start at zero. Components are stored as given,
// without clamping.
struct Color {
    float r = 1.f;
    float g = 1.f;
    float b = 1.f;
    float a = 1.f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.f) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1.f, 1.f, 1.f, 1.f}; }
    // Its colour channels are black as well as transparent, so a Lerp from here to White() passes
    // through half-transparent grey (0.5, 0.5, 0.5, 0.5) at t = 0.5.
    static constexpr Color Clear() { return {0.f, 0.f, 0.f, 0.f}; }
    static Color Lerp(Color a, Color b, float t);
};

}  // namespace engine
