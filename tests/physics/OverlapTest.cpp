/*
 * Checks the overlap tests and segment distances against answers found by other means, then the
 * shapes that colliders report in world space. Hand-picked pairs pin down touching, near misses
 * and turned boxes. Random boxes are judged by a brute-force vertex search, and random segments by
 * dense sampling. Both references are written out here rather than calling the functions they
 * judge. The random tests use fixed seeds and print the case index, so a failing case can be found
 * again.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "platform/math/Quaternion.h"
#include "platform/physics/Overlap.h"
#include "platform/random/Random.h"
#include "physics/TriggerFixture.h"

using namespace engine;

namespace {

// Builds an oriented box from half extents, not full sizes. The axes are the rotated unit
// directions, so they stay unit length and perpendicular, which the projections in the reference
// functions below rely on.
BoxShape Box(Vector3 center, Vector3 half, Quaternion rotation = Quaternion::Identity()) {
    BoxShape b;
    b.center = center;
    b.half = half;
    b.axis[0] = rotation * Vector3::Right();
    b.axis[1] = rotation * Vector3::Up();
    b.axis[2] = rotation * Vector3::Forward();
    return b;
}

// Each component lies within extent of zero, so points fill a cube rather than a ball. The braced
// list is evaluated left to right, so x, y and z are drawn in that order.
Vector3 RandomVector(Random& rng, float extent) {
    return {rng.Range(-extent, extent), rng.Range(-extent, extent), rng.Range(-extent, extent)};
}

Quaternion RandomRotation(Random& rng) {
    return Quaternion::Euler(rng.Range(0.f, 360.f), rng.Range(0.f, 360.f), rng.Range(0.f, 360.f));
}

// Reference for box against box: the two boxes meet exactly when their twelve
// face half-spaces share a point, and a non-empty bounded intersection has a
// vertex where three of the planes cross. `grow` widens every box by that much.
bool BoxesShareAPoint(const BoxShape& a, const BoxShape& b, double grow) {
    struct Plane {
        double n[3];
        double d;  // n . x <= d
    };
    std::array<Plane, 12> planes{};
    int k = 0;
    for (const BoxShape* box : {&a, &b}) {
        const float half[3] = {box->half.x, box->half.y, box->half.z};
        for (int i = 0; i < 3; ++i) {
            const Vector3 n = box->axis[i];
            const double c = Vector3::Dot(n, box->center);
            // Each axis gives two opposite half-spaces. For an axis along x with centre 2, half 1
            // and no grow, they are x <= 3 and -x <= -1, which together mean 1 <= x <= 3.
            planes[k++] = {{n.x, n.y, n.z}, c + half[i] + grow};
            planes[k++] = {{-n.x, -n.y, -n.z}, -c + half[i] + grow};
        }
    }
    // Keeping i < j < m visits each set of three planes once, 220 in all.
    for (int i = 0; i < 12; ++i) {
        for (int j = i + 1; j < 12; ++j) {
            for (int m = j + 1; m < 12; ++m) {
                const double* p = planes[i].n;
                const double* q = planes[j].n;
                const double* r = planes[m].n;
                const double det = p[0] * (q[1] * r[2] - q[2] * r[1]) - p[1] * (q[0] * r[2] - q[2] * r[0]) +
                                   p[2] * (q[0] * r[1] - q[1] * r[0]);
                // The determinant is the triple product of the normals. It is near zero when the
                // planes do not meet in a single point, as with two opposite faces of one box, and
                // dividing by it would then be meaningless.
                if (std::fabs(det) < 1e-9) continue;
                const double d[3] = {planes[i].d, planes[j].d, planes[m].d};
                // Cramer's rule: replacing column col with the plane offsets and dividing that
                // determinant by det gives coordinate col of the crossing point.
                auto solve = [&](int col) {
                    double mtx[3][3] = {{p[0], p[1], p[2]}, {q[0], q[1], q[2]}, {r[0], r[1], r[2]}};
                    for (int row = 0; row < 3; ++row) mtx[row][col] = d[row];
                    return (mtx[0][0] * (mtx[1][1] * mtx[2][2] - mtx[1][2] * mtx[2][1]) -
                            mtx[0][1] * (mtx[1][0] * mtx[2][2] - mtx[1][2] * mtx[2][0]) +
                            mtx[0][2] * (mtx[1][0] * mtx[2][1] - mtx[1][1] * mtx[2][0])) / det;
                };
                const double x[3] = {solve(0), solve(1), solve(2)};
                bool inside = true;
                for (const Plane& pl : planes) {
                    // The crossing point lies on three of these planes itself, so without the
                    // small tolerance rounding could reject it against its own planes.
                    if (pl.n[0] * x[0] + pl.n[1] * x[1] + pl.n[2] * x[2] > pl.d + 1e-9) {
                        inside = false;
                        break;
                    }
                }
                if (inside) return true;
            }
        }
    }
    return false;
}

// Projects the point onto the box's axes and adds up only the excess beyond each half extent, so a
// point inside or on the surface gives 0. With halves of 1 and local coordinates (4, 5, 0) the
// excesses are 3, 4 and 0, and the distance is 5.
float ReferencePointBoxDistance(Vector3 p, const BoxShape& box) {
    const Vector3 rel = p - box.center;
    const float half[3] = {box.half.x, box.half.y, box.half.z};
    float sum = 0.f;
    for (int i = 0; i < 3; ++i) {
        const float x = Vector3::Dot(rel, box.axis[i]);
        const float outside = std::fabs(x) > half[i] ? std::fabs(x) - half[i] : 0.f;
        sum += outside * outside;
    }
    return std::sqrt(sum);
}

// Number of steps along a segment in the sampling test. Raising it tightens the lower bounds
// checked there but lengthens the run.
constexpr int kSamples = 4000;

}  // namespace

// One row of the hand-picked table; name is printed on failure to tell the rows apart.
struct ShapeCase {
    const char* name;
    Shape a;
    Shape b;
    bool overlaps;
};

// In this and the next two helpers, kind has to match the member that is filled in, since it is
// what tells the shapes apart.
Shape Sphere(Vector3 c, float r) {
    Shape s;
    s.kind = ShapeKind::Sphere;
    s.sphere = {c, r};
    return s;
}
Shape BoxOf(Vector3 c, Vector3 half, Quaternion q = Quaternion::Identity()) {
    Shape s;
    s.kind = ShapeKind::Box;
    s.box = Box(c, half, q);
    return s;
}
Shape Capsule(Vector3 a, Vector3 b, float r) {
    Shape s;
    s.kind = ShapeKind::Capsule;
    s.capsule = {a, b, r};
    return s;
}

TEST(Overlap, HandPickedCasesEitherWayRound) {
    const Quaternion turn45 = Quaternion::Euler(0.f, 45.f, 0.f);
    // With its caps this capsule spans y from -0.5 to 2.5. A box whose top is at -0.4 therefore
    // meets it, and one whose top is at -0.6 does not.
    const Shape standing = Capsule({0.f, 0.f, 0.f}, {0.f, 2.f, 0.f}, 0.5f);
    // Touching counts as overlapping. The exact-contact rows use values such as 0.5, 1.5 and 2
    // that floats hold exactly, so rounding does not decide them. In the row for the unturned box
    // only, (0.9, 0, 0.9) lies 1.27 along a turned axis, leaving 0.27 to the face, more than the
    // radius of 0.1.
    const ShapeCase cases[] = {
        {"spheres touching", Sphere({0.f, 0.f, 0.f}, 1.f), Sphere({1.5f, 0.f, 0.f}, 0.5f), true},
        {"spheres apart", Sphere({0.f, 0.f, 0.f}, 1.f), Sphere({1.6f, 0.f, 0.f}, 0.5f), false},
        {"point sphere inside a sphere", Sphere({0.f, 0.f, 0.f}, 1.f), Sphere({0.3f, 0.3f, 0.f}, 0.f), true},
        // The corner of a unit box turned 45 degrees reaches sqrt(2) along x.
        {"sphere at a turned box's corner", Sphere({1.3f, 0.f, 0.f}, 0.1f), BoxOf({}, {1.f, 1.f, 1.f}, turn45), true},
        {"sphere inside the unturned box only", Sphere({0.9f, 0.f, 0.9f}, 0.1f), BoxOf({}, {1.f, 1.f, 1.f}, turn45), false},
        {"sphere off a box face", Sphere({0.f, 1.6f, 0.f}, 0.5f), BoxOf({}, {1.f, 1.f, 1.f}), false},
        {"sphere on a box face", Sphere({0.f, 1.5f, 0.f}, 0.5f), BoxOf({}, {1.f, 1.f, 1.f}), true},
        {"boxes side by side touching", BoxOf({}, {1.f, 1.f, 1.f}), BoxOf({2.f, 0.f, 0.f}, {1.f, 1.f, 1.f}), true},
        {"turned box corner reaching in", BoxOf({}, {1.f, 1.f, 1.f}), BoxOf({2.3f, 0.f, 0.f}, {1.f, 1.f, 1.f}, turn45), true},
        {"turned box short of the gap", BoxOf({}, {1.f, 1.f, 1.f}), BoxOf({2.5f, 0.f, 2.5f}, {1.f, 1.f, 1.f}, turn45), false},
        {"sphere at a capsule's side", standing, Sphere({1.f, 1.f, 0.f}, 0.5f), true},
        {"sphere beside a capsule", standing, Sphere({1.1f, 1.f, 0.f}, 0.5f), false},
        {"sphere above a capsule cap", standing, Sphere({0.f, 2.9f, 0.f}, 0.5f), true},
        {"sphere clear of a capsule cap", standing, Sphere({0.f, 3.2f, 0.f}, 0.5f), false},
        {"capsule standing on a box", standing, BoxOf({0.f, -1.4f, 0.f}, {2.f, 1.f, 2.f}), true},
        {"capsule over a box", standing, BoxOf({0.f, -1.6f, 0.f}, {2.f, 1.f, 2.f}), false},
        {"capsule through a thin box", Capsule({-3.f, 0.f, 0.f}, {3.f, 0.f, 0.f}, 0.1f), BoxOf({}, {0.05f, 5.f, 5.f}), true},
        {"capsules crossing", standing, Capsule({-2.f, 1.f, 0.9f}, {2.f, 1.f, 0.9f}, 0.5f), true},
        {"capsules crossing apart", standing, Capsule({-2.f, 1.f, 1.1f}, {2.f, 1.f, 1.1f}, 0.5f), false},
        {"parallel capsules", standing, Capsule({0.9f, 1.f, 0.f}, {0.9f, 5.f, 0.f}, 0.5f), true},
        {"parallel capsules end to end", standing, Capsule({0.f, 3.1f, 0.f}, {0.f, 5.f, 0.f}, 0.5f), false},
    };
    for (const ShapeCase& c : cases) {
        EXPECT_EQ(Overlaps(c.a, c.b), c.overlaps) << c.name;
        // The answer must not depend on argument order, even where the two shapes are of different
        // kinds.
        EXPECT_EQ(Overlaps(c.b, c.a), c.overlaps) << c.name << " (swapped)";
        // Overlapping shapes must have intersecting bounds, or a search that starts from bounds
        // would miss them. The reverse is not required: bounds can meet around shapes that stay
        // apart, as a turned box's do near its corners.
        if (c.overlaps) {
            EXPECT_TRUE(BoundsOf(c.a).Intersects(BoundsOf(c.b))) << c.name;
        }
    }
}

TEST(Overlap, BoxAgainstBoxAgreesWithAVertexSearch) {
    Random rng(7);
    int agreed = 0;
    int edgeSeparated = 0;
    for (int i = 0; i < 1500; ++i) {
        const BoxShape a = Box(RandomVector(rng, 1.f), {rng.Range(0.2f, 2.f), rng.Range(0.2f, 2.f), rng.Range(0.2f, 2.f)},
                               RandomRotation(rng));
        const BoxShape b = Box(RandomVector(rng, 3.f), {rng.Range(0.2f, 2.f), rng.Range(0.2f, 2.f), rng.Range(0.2f, 2.f)},
                               RandomRotation(rng));
        // If the boxes still meet when shrunk by 0.001 they surely overlap; if they do not meet
        // even when grown by 0.001 they are surely apart.
        const bool surelyIn = BoxesShareAPoint(a, b, -1e-3);
        const bool maybeIn = BoxesShareAPoint(a, b, 1e-3);
        if (surelyIn != maybeIn) continue;  // too close to touching to judge
        ++agreed;
        ASSERT_EQ(BoxBox(a, b), surelyIn) << "case " << i;
        // Count the separations that only an edge-against-edge axis can show.
        if (!surelyIn) {
            // Repeats the separating-axis test with the six face normals alone. If none of them
            // separates a pair that is known to be apart, only an axis perpendicular to an edge of
            // each box can.
            bool faceSeparates = false;
            for (const auto& [p, q] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
                const Vector3 d = q->center - p->center;
                const float ph[3] = {p->half.x, p->half.y, p->half.z};
                const float qh[3] = {q->half.x, q->half.y, q->half.z};
                for (int k = 0; k < 3; ++k) {
                    float reach = ph[k];
                    // Adds the second box's half length as projected on this axis. For unit boxes
                    // 2.3 apart along x, the reach is 1 + 1 = 2 when both are unturned, so x
                    // separates them. With one turned 45 degrees about y it is 1 + 0.71 + 0.71 =
                    // 2.41, so x does not.
                    for (int m = 0; m < 3; ++m) reach += qh[m] * std::fabs(Vector3::Dot(p->axis[k], q->axis[m]));
                    faceSeparates = faceSeparates || std::fabs(Vector3::Dot(d, p->axis[k])) > reach;
                }
            }
            edgeSeparated += !faceSeparates;
        }
    }
    // Guards the test itself: at least 1451 of the 1500 pairs must have been judged, and more than
    // ten must have needed an edge axis, or the agreement above would prove little.
    EXPECT_GT(agreed, 1450);
    EXPECT_GT(edgeSeparated, 10);
}

TEST(Overlap, SegmentDistancesAgreeWithDenseSampling) {
    Random rng(11);
    for (int i = 0; i < 200; ++i) {
        const Vector3 a = RandomVector(rng, 4.f);
        // Every fifth segment is degenerate or axis-parallel, the awkward cases.
        Vector3 b = RandomVector(rng, 4.f);
        if (i % 5 == 0) b = a;
        if (i % 5 == 1) b = a + Vector3{0.f, rng.Range(-3.f, 3.f), 0.f};
        // The vertical segments get an unturned box, so that they run exactly parallel to one of
        // its axes.
        const BoxShape box = Box(RandomVector(rng, 1.f), {rng.Range(0.1f, 2.f), rng.Range(0.1f, 2.f), rng.Range(0.1f, 2.f)},
                                 i % 5 == 1 ? Quaternion::Identity() : RandomRotation(rng));
        const Vector3 c = RandomVector(rng, 4.f);
        // When i is a multiple of 35, b equals a, so this makes d equal c and both segments shrink
        // to points.
        const Vector3 d = i % 7 == 0 ? c + (b - a) : RandomVector(rng, 4.f);  // some parallel pairs

        float sampledBox = 1e30f;
        float sampledSegment = 1e30f;
        for (int s = 0; s <= kSamples; ++s) {
            const Vector3 p = Vector3::LerpUnclamped(a, b, static_cast<float>(s) / kSamples);
            sampledBox = std::min(sampledBox, ReferencePointBoxDistance(p, box));
            for (int t = 0; t <= 200; ++t) {
                // Only every 20th sample is compared with the other segment, which gives 201 by
                // 201 pairs instead of 4001 by 201.
                if (s % 20 != 0) break;
                sampledSegment = std::min(sampledSegment, (p - Vector3::LerpUnclamped(c, d, static_cast<float>(t) / 200)).Magnitude());
            }
        }
        const float exactBox = std::sqrt(SegmentBoxDistanceSq(a, b, box));
        const float exactSegment = std::sqrt(SegmentSegmentDistanceSq(a, b, c, d));
        // Moving a point by some length changes its distance to anything by at most that length.
        // The sampled minimum can therefore exceed the true one by no more than a sample step, or
        // by the sum of both steps when two segments are sampled.
        const float boxStep = (b - a).Magnitude() / kSamples;
        const float segmentStep = ((b - a).Magnitude() * 20.f / kSamples + (d - c).Magnitude() / 200.f);
        // The samples lie on the segment, so the exact minimum can never be larger than theirs;
        // 1e-4 allows for float rounding. Together with the next check this holds the result
        // between two bounds.
        EXPECT_LE(exactBox, sampledBox + 1e-4f) << "case " << i;
        EXPECT_GE(exactBox, sampledBox - boxStep - 1e-4f) << "case " << i;
        EXPECT_LE(exactSegment, sampledSegment + 1e-4f) << "case " << i;
        EXPECT_GE(exactSegment, sampledSegment - segmentStep - 1e-4f) << "case " << i;
    }
}

// ---- colliders' world shapes ----------------------------------------------------

using physics_test::TriggerFixture;

TEST_F(TriggerFixture, WorldShapesFollowPositionRotationAndLossyScale) {
    GameObject& parent = scene.CreateObject("parent");
    parent.transform().SetPosition({10.f, 0.f, 0.f});
    parent.transform().SetEulerAngles({0.f, 90.f, 0.f});  // local +x points to world -z
    parent.transform().SetLocalScale({2.f, 3.f, -4.f});
    // All of the shift, turn and scale sits on the parent, so the child's colliders have to pick
    // it up through the hierarchy. The negative z scale shows that sizes use absolute values.
    GameObject& child = scene.CreateObject("child", &parent.transform());

    auto* sphere = child.AddComponent<SphereCollider>();
    sphere->SetRadius(0.5f);
    sphere->SetCenter({1.f, 0.f, 0.f});
    const Shape s = sphere->WorldShape();
    EXPECT_NEAR(s.sphere.radius, 0.5f * 4.f, 1e-5f);  // largest absolute scale
    EXPECT_NEAR(s.sphere.center.x, 10.f, 1e-4f);
    EXPECT_NEAR(s.sphere.center.z, -2.f, 1e-4f);  // offset scaled by 2, then turned

    auto* box = child.AddComponent<BoxCollider>();
    box->SetSize({1.f, 2.f, 0.5f});
    const Shape b = box->WorldShape();
    // SetSize takes full sizes while the shape stores halves: 1, 2 and 0.5 become 0.5, 1 and 0.25
    // before scaling.
    EXPECT_NEAR(b.box.half.x, 0.5f * 2.f, 1e-5f);
    EXPECT_NEAR(b.box.half.y, 1.f * 3.f, 1e-5f);
    EXPECT_NEAR(b.box.half.z, 0.25f * 4.f, 1e-5f);
    // An axis and its opposite describe the same box, so only its line is checked, not its sign.
    EXPECT_NEAR(std::fabs(b.box.axis[0].z), 1.f, 1e-5f);
    EXPECT_NEAR(std::fabs(b.box.axis[2].x), 1.f, 1e-5f);
    const Bounds bounds = box->WorldBounds();
    EXPECT_NEAR(bounds.max.x - bounds.min.x, 2.f * 1.f, 1e-4f);  // the z half lies along world x
    EXPECT_NEAR(bounds.max.z - bounds.min.z, 2.f * 1.f, 1e-4f);

    auto* capsule = child.AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.25f);
    capsule->SetHeight(2.f);
    const Shape c = capsule->WorldShape();
    EXPECT_NEAR(c.capsule.radius, 0.25f * 4.f, 1e-5f);  // larger of the x and z scales
    // The height includes both caps: 2 scaled by 3 is 6, less two radii of 1, which leaves 4
    // between the segment's ends.
    EXPECT_NEAR((c.capsule.b - c.capsule.a).Magnitude(), 2.f * 3.f - 2.f * 1.f, 1e-4f);
    EXPECT_NEAR(c.capsule.b.y - c.capsule.a.y, 4.f, 1e-4f);

    capsule->SetHeight(0.5f);  // shorter than its width once scaled: a sphere
    // Scaled, the height is 1.5 but the caps alone need 2, so the segment must shrink to a point
    // instead of turning negative.
    EXPECT_NEAR((capsule->WorldShape().capsule.b - capsule->WorldShape().capsule.a).Magnitude(), 0.f, 1e-6f);
}
