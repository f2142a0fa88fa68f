// Exact overlap tests between world-space trigger shapes.
//
// Shapes are solid: a sphere, an oriented box, and a capsule (a segment swept
// by a radius). Touching counts as overlapping, so a sphere of radius 0 is a
// point that overlaps whatever contains it. Colliders turn themselves into
// these shapes (Collider::WorldShape); TriggerWorld only ever calls Overlaps.
#pragma once

#include "platform/math/Vector.h"

namespace engine {

struct Bounds {
    Vector3 min;
    Vector3 max;
    bool Intersects(const Bounds& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y &&
               min.z <= o.max.z && o.min.z <= max.z;
    }
};

struct SphereShape {
    Vector3 center;
    float radius = 0.f;
};

// axis[i] are unit and orthogonal; half[i] is the half extent along axis[i].
struct BoxShape {
    Vector3 center;
    Vector3 axis[3] = {Vector3::Right(), Vector3::Up(), Vector3::Forward()};
    Vector3 half;
};

struct CapsuleShape {
    Vector3 a;
    Vector3 b;
    float radius = 0.f;
};

enum class ShapeKind { Sphere, Box, Capsule };

struct Shape {
    ShapeKind kind = ShapeKind::Sphere;
    SphereShape sphere;
    BoxShape box;
    CapsuleShape capsule;
};

bool SphereSphere(const SphereShape& a, const SphereShape& b);
bool SphereBox(const SphereShape& s, const BoxShape& b);
bool BoxBox(const BoxShape& a, const BoxShape& b);
bool CapsuleSphere(const CapsuleShape& c, const SphereShape& s);
bool CapsuleBox(const CapsuleShape& c, const BoxShape& b);
bool CapsuleCapsule(const CapsuleShape& a, const CapsuleShape& b);

bool Overlaps(const Shape& a, const Shape& b);
Bounds BoundsOf(const Shape& s);

// The distances the tests are built on, squared.
float PointSegmentDistanceSq(Vector3 p, Vector3 a, Vector3 b);
float PointBoxDistanceSq(Vector3 p, const BoxShape& box);
float SegmentSegmentDistanceSq(Vector3 p0, Vector3 p1, Vector3 q0, Vector3 q1);
float SegmentBoxDistanceSq(Vector3 a, Vector3 b, const BoxShape& box);

}  // namespace engine
