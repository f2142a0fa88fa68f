/*
 * Decides whether two world-space shapes overlap and computes their bounding boxes. Overlaps picks
 * a test by the pair of kinds. Spheres and capsules are treated as a point or segment thickened by
 * a radius, so their tests compare a squared distance from the helpers with a squared radius,
 * avoiding square roots; two boxes use separating axes instead. Touching shapes count as
 * overlapping. Box axes must be unit length and mutually perpendicular, and radii and half extents
 * non-negative.
 */
#include "platform/physics/Overlap.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

float Clamp01(float v) { return v < 0.f ? 0.f : (v > 1.f ? 1.f : v); }

// Distance by which x lies outside the range from -half to half, and 0 within it: x = -3 with half
// = 2 gives 1.
float Excess(float x, float half) {
    if (x > half) return x - half;
    if (x < -half) return -half - x;
    return 0.f;
}

Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

Vector3 Min(Vector3 a, Vector3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
Vector3 Max(Vector3 a, Vector3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }

float AxisValue(Vector3 v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }

}  // namespace

float PointSegmentDistanceSq(Vector3 p, Vector3 a, Vector3 b) {
    const Vector3 ab = b - a;
    const float len = ab.SqrMagnitude();
    // The projection of p onto the line, clamped to the segment. A zero-length segment uses t = 0,
    // which avoids dividing by zero and measures to a.
    const float t = len > 0.f ? Clamp01(Vector3::Dot(p - a, ab) / len) : 0.f;
    return (p - (a + ab * t)).SqrMagnitude();
}

float PointBoxDistanceSq(Vector3 p, const BoxShape& box) {
    const Vector3 rel = p - box.center;
    float sum = 0.f;
    for (int i = 0; i < 3; ++i) {
        // Each projection gives a coordinate in the box's own frame, where the excesses are
        // independent. With half extents of 1, a point at (3, 2, 0) gives 2² + 1² = 5; a point
        // inside gives 0.
        const float e = Excess(Vector3::Dot(rel, box.axis[i]), AxisValue(box.half, i));
        sum += e * e;
    }
    return sum;
}

// Closest points of two segments: minimise |p(s) - q(t)| over the unit square,
// solving the unconstrained minimum first and clamping one parameter at a time.
float SegmentSegmentDistanceSq(Vector3 p0, Vector3 p1, Vector3 q0, Vector3 q1) {
    const Vector3 d1 = p1 - p0;
    const Vector3 d2 = q1 - q0;
    const Vector3 r = p0 - q0;
    const float a = d1.SqrMagnitude();
    const float e = d2.SqrMagnitude();
    const float f = Vector3::Dot(d2, r);
    constexpr float kTiny = 1e-12f;
    // Segments that are really points are handled first, because a and e are divisors below.
    if (a <= kTiny && e <= kTiny) return r.SqrMagnitude();
    if (a <= kTiny) return PointSegmentDistanceSq(p0, q0, q1);
    if (e <= kTiny) return PointSegmentDistanceSq(q0, p0, p1);

    const float c = Vector3::Dot(d1, r);
    const float b = Vector3::Dot(d1, d2);
    const float denom = a * e - b * b;
    // Parallel segments: any s works; start from p0 and let the clamps settle it.
    float s = denom > kTiny * a * e ? Clamp01((b * f - c * e) / denom) : 0.f;
    // The best t for the chosen s. If it falls outside the segment, t is pinned to that end and s
    // recomputed for it. For (0,0)-(2,0) against (3,1)-(3,5), s clamps to 1, t comes out as -0.25
    // and is pinned to 0, s stays 1, and the squared distance is 2.
    float t = (b * s + f) / e;
    if (t < 0.f) {
        t = 0.f;
        s = Clamp01(-c / a);
    } else if (t > 1.f) {
        t = 1.f;
        s = Clamp01((b - c) / a);
    }
    return ((p0 + d1 * s) - (q0 + d2 * t)).SqrMagnitude();
}

// In the box's frame the squared distance from p(t) = P + D t to the box is a sum
// of per-axis terms, each 0 inside the slab and a square outside it. Between the
// parameters where p(t) crosses a slab face the sum is one quadratic, whose
// minimum on that interval is found in closed form.
float SegmentBoxDistanceSq(Vector3 a, Vector3 b, const BoxShape& box) {
    float P[3];
    float D[3];
    float H[3];
    const Vector3 rel = a - box.center;
    const Vector3 dir = b - a;
    for (int i = 0; i < 3; ++i) {
        P[i] = Vector3::Dot(rel, box.axis[i]);
        D[i] = Vector3::Dot(dir, box.axis[i]);
        H[i] = AxisValue(box.half, i);
    }
    auto distanceAt = [&](float t) {
        float sum = 0.f;
        for (int i = 0; i < 3; ++i) {
            const float x = Excess(P[i] + D[i] * t, H[i]);
            sum += x * x;
        }
        return sum;
    };

    // Eight slots are enough: the two ends plus at most two face crossings on each of three axes.
    float cuts[8] = {0.f, 1.f};
    int count = 2;
    for (int i = 0; i < 3; ++i) {
        // A segment parallel to this slab never crosses its faces, and the division below would be
        // by zero.
        if (D[i] == 0.f) continue;
        for (float face : {-H[i], H[i]}) {
            const float t = (face - P[i]) / D[i];
            if (t > 0.f && t < 1.f) cuts[count++] = t;
        }
    }
    // Insertion sort, so that neighbouring cuts bound intervals in which no face is crossed.
    for (int k = 1; k < count; ++k) {
        for (int m = k; m > 0 && cuts[m] < cuts[m - 1]; --m) std::swap(cuts[m], cuts[m - 1]);
    }

    float best = std::min(distanceAt(0.f), distanceAt(1.f));
    for (int k = 0; k + 1 < count; ++k) {
        const float t0 = cuts[k];
        const float t1 = cuts[k + 1];
        // Since no face is crossed inside the interval, the midpoint tells which side of each slab
        // the whole interval is on.
        const float mid = 0.5f * (t0 + t1);
        float quad = 0.f;
        float lin = 0.f;
        for (int i = 0; i < 3; ++i) {
            const float x = P[i] + D[i] * mid;
            float offset;
            // Outside a slab the term is (offset + D t)², with offset measured from the nearer
            // face; inside it adds nothing.
            if (x > H[i]) offset = P[i] - H[i];
            else if (x < -H[i]) offset = P[i] + H[i];
            else continue;
            quad += D[i] * D[i];
            lin += offset * D[i];
        }
        // The quadratic is lowest at -lin / quad, clamped to the interval. If quad is 0 the
        // distance is constant here and either end will do. For a box of half extents 1 and the
        // segment (-3,2,0)-(3,2,0), the first interval has quad 36 and lin -12, so t = 1/3 and the
        // squared distance is 1.
        const float t = quad > 0.f ? std::clamp(-lin / quad, t0, t1) : t0;
        best = std::min(best, distanceAt(t));
    }
    return best;
}

bool SphereSphere(const SphereShape& a, const SphereShape& b) {
    const float r = a.radius + b.radius;
    return (a.center - b.center).SqrMagnitude() <= r * r;
}

bool SphereBox(const SphereShape& s, const BoxShape& b) {
    return PointBoxDistanceSq(s.center, b) <= s.radius * s.radius;
}

// Separating axes: the three face normals of each box and the nine cross
// products of their edges. The small bias on |R| keeps near-parallel edge pairs,
// whose cross product is almost zero, from reporting a false separation.
bool BoxBox(const BoxShape& a, const BoxShape& b) {
    constexpr float kBias = 1e-5f;
    float R[3][3];
    float AbsR[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            R[i][j] = Vector3::Dot(a.axis[i], b.axis[j]);
            AbsR[i][j] = std::fabs(R[i][j]) + kBias;
        }
    }
    // The offset between centres is expressed in a's frame, matching R, whose rows are a's axes
    // and columns b's.
    const Vector3 d = b.center - a.center;
    const float T[3] = {Vector3::Dot(d, a.axis[0]), Vector3::Dot(d, a.axis[1]), Vector3::Dot(d, a.axis[2])};
    const float ha[3] = {a.half.x, a.half.y, a.half.z};
    const float hb[3] = {b.half.x, b.half.y, b.half.z};

    // Face normals of a: the boxes are apart if the centre offset exceeds a's half extent plus b's
    // extent projected on that axis. Aligned cubes of half extent 0.5 with centres 1.2 apart are
    // separated, as 1.2 exceeds about 1.
    for (int i = 0; i < 3; ++i) {
        const float rb = hb[0] * AbsR[i][0] + hb[1] * AbsR[i][1] + hb[2] * AbsR[i][2];
        if (std::fabs(T[i]) > ha[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = ha[0] * AbsR[0][j] + ha[1] * AbsR[1][j] + ha[2] * AbsR[2][j];
        // T is in a's frame, so column j of R projects it onto b's axis j.
        const float dist = T[0] * R[0][j] + T[1] * R[1][j] + T[2] * R[2][j];
        if (std::fabs(dist) > ra + hb[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            // The axis is a's edge i crossed with b's edge j. It is perpendicular to both, so
            // those two edges add nothing and each radius has two terms. It is not normalised,
            // which is harmless because its length scales both sides of the comparison alike.
            const float ra = ha[i1] * AbsR[i2][j] + ha[i2] * AbsR[i1][j];
            const float rb = hb[j1] * AbsR[i][j2] + hb[j2] * AbsR[i][j1];
            const float dist = T[i2] * R[i1][j] - T[i1] * R[i2][j];
            if (std::fabs(dist) > ra + rb) return false;
        }
    }
    return true;
}

bool CapsuleSphere(const CapsuleShape& c, const SphereShape& s) {
    const float r = c.radius + s.radius;
    return PointSegmentDistanceSq(s.center, c.a, c.b) <= r * r;
}

bool CapsuleBox(const CapsuleShape& c, const BoxShape& b) {
    return SegmentBoxDistanceSq(c.a, c.b, b) <= c.radius * c.radius;
}

bool CapsuleCapsule(const CapsuleShape& a, const CapsuleShape& b) {
    const float r = a.radius + b.radius;
    return SegmentSegmentDistanceSq(a.a, a.b, b.a, b.b) <= r * r;
}

// Each mixed pair has a single test, and the arguments are swapped to fit it, so the order of a
// and b does not choose a different algorithm. A new ShapeKind needs a case in both switch levels,
// or it falls through to false.
bool Overlaps(const Shape& a, const Shape& b) {
    switch (a.kind) {
    case ShapeKind::Sphere:
        switch (b.kind) {
        case ShapeKind::Sphere: return SphereSphere(a.sphere, b.sphere);
        case ShapeKind::Box: return SphereBox(a.sphere, b.box);
        case ShapeKind::Capsule: return CapsuleSphere(b.capsule, a.sphere);
        }
        break;
    case ShapeKind::Box:
        switch (b.kind) {
        case ShapeKind::Sphere: return SphereBox(b.sphere, a.box);
        case ShapeKind::Box: return BoxBox(a.box, b.box);
        case ShapeKind::Capsule: return CapsuleBox(b.capsule, a.box);
        }
        break;
    case ShapeKind::Capsule:
        switch (b.kind) {
        case ShapeKind::Sphere: return CapsuleSphere(a.capsule, b.sphere);
        case ShapeKind::Box: return CapsuleBox(a.capsule, b.box);
        case ShapeKind::Capsule: return CapsuleCapsule(a.capsule, b.capsule);
        }
        break;
    }
    return false;
}

Bounds BoundsOf(const Shape& s) {
    switch (s.kind) {
    case ShapeKind::Sphere: {
        const Vector3 r{s.sphere.radius, s.sphere.radius, s.sphere.radius};
        return {s.sphere.center - r, s.sphere.center + r};
    }
    case ShapeKind::Box: {
        const BoxShape& b = s.box;
        // The extent on each world axis is the sum of the box axes' absolute components times
        // their half extents. A box of half extents 1 turned 45 degrees about z reaches about
        // 0.707 + 0.707 = 1.414 along x.
        const Vector3 extent = Abs(b.axis[0]) * b.half.x + Abs(b.axis[1]) * b.half.y + Abs(b.axis[2]) * b.half.z;
        return {b.center - extent, b.center + extent};
    }
    case ShapeKind::Capsule: {
        const CapsuleShape& c = s.capsule;
        const Vector3 r{c.radius, c.radius, c.radius};
        // The box around both end points, grown by the radius, encloses the two caps and
        // everything between them.
        return {Min(c.a, c.b) - r, Max(c.a, c.b) + r};
    }
    }
    return {};
}

}  // namespace engine
