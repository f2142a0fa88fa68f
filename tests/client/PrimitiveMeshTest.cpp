#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>

#include "client/PrimitiveMesh.h"

using client::BuildPrimitive;
using client::Mesh;
using engine::PrimitiveShape;

namespace {

using V3 = std::array<double, 3>;

V3 Sub(V3 a, V3 b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
V3 Cross(V3 a, V3 b) { return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]}; }
double Dot(V3 a, V3 b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Where a vertex is drawn for a unit-sized object; the capsule's halves are
// pulled apart by half its (unit) height each way, as its shader does.
V3 Drawn(const client::MeshVertex& v) {
    return {v.position[0], v.position[1] + 0.5 * v.stretch, v.position[2]};
}

struct Triangle {
    V3 a, b, c;
    // Twice the area, towards the side the triangle is seen clockwise from
    // (in this left-handed world, the right-hand rule's cross product).
    V3 Facing() const { return Cross(Sub(b, a), Sub(c, a)); }
    V3 Centroid() const { return {(a[0] + b[0] + c[0]) / 3, (a[1] + b[1] + c[1]) / 3, (a[2] + b[2] + c[2]) / 3}; }
};

template <class Fn>
void EachTriangle(const Mesh& mesh, Fn&& fn) {
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        fn(Triangle{Drawn(mesh.vertices[mesh.indices[i]]), Drawn(mesh.vertices[mesh.indices[i + 1]]),
                    Drawn(mesh.vertices[mesh.indices[i + 2]])});
    }
}

}  // namespace

TEST(PrimitiveMesh, EveryShapeIsWellFormed) {
    for (client::MeshDetail detail : {client::MeshDetail::Smooth, client::MeshDetail::LowPoly})
    for (PrimitiveShape shape : {PrimitiveShape::Cube, PrimitiveShape::Sphere, PrimitiveShape::Cylinder,
                                 PrimitiveShape::Capsule, PrimitiveShape::Plane, PrimitiveShape::Quad,
                                 PrimitiveShape::Cone, PrimitiveShape::Wedge}) {
        SCOPED_TRACE(static_cast<int>(shape) * 10 + static_cast<int>(detail));
        const Mesh mesh = BuildPrimitive(shape, detail);
        ASSERT_FALSE(mesh.indices.empty());
        EXPECT_EQ(mesh.indices.size() % 3, 0u);
        for (std::uint32_t index : mesh.indices) ASSERT_LT(index, mesh.vertices.size());
        for (const auto& v : mesh.vertices) {
            EXPECT_NEAR(std::hypot(v.normal[0], v.normal[1], v.normal[2]), 1.0, 1e-5);
            if (shape != PrimitiveShape::Capsule) {
                EXPECT_EQ(v.stretch, 0.f);
            }
        }
        EachTriangle(mesh, [](const Triangle& t) {
            EXPECT_GT(std::sqrt(Dot(t.Facing(), t.Facing())), 1e-7) << "no triangle without area";
        });
    }
}

// Solids are closed, face outwards and have the volume of their shape: the
// divergence theorem sums each triangle's signed volume against the origin,
// which only adds up for a closed surface wound outwards.
TEST(PrimitiveMesh, SolidsAreClosedOutwardAndOfTheirVolume) {
    const double pi = std::numbers::pi;
    struct Case {
        PrimitiveShape shape;
        double volume;
        double bottom, top;  // drawn extent along y for a unit size
        V3 centre;
    };
    const Case cases[] = {
        {PrimitiveShape::Cube, 1.0, 0.0, 1.0, {0, 0.5, 0}},
        {PrimitiveShape::Sphere, pi / 6, 0.0, 1.0, {0, 0.5, 0}},
        {PrimitiveShape::Cylinder, pi / 4, 0.0, 1.0, {0, 0.5, 0}},
        // A unit sphere cut at the equator and pulled one unit apart: sphere plus cylinder.
        {PrimitiveShape::Capsule, pi / 6 + pi / 4, -1.0, 1.0, {0, 0, 0}},
        {PrimitiveShape::Cone, pi / 12, 0.0, 1.0, {0, 0.25, 0}},
        {PrimitiveShape::Wedge, 0.5, 0.0, 1.0, {0, 0.3, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.shape));
        const Mesh mesh = BuildPrimitive(c.shape);
        double volume = 0.0;
        V3 openness{0, 0, 0};
        EachTriangle(mesh, [&](const Triangle& t) {
            volume += Dot(t.a, Cross(t.b, t.c)) / 6.0;
            const V3 f = t.Facing();
            for (int i = 0; i < 3; ++i) openness[i] += f[i];
            EXPECT_GT(Dot(f, Sub(t.Centroid(), c.centre)), 0.0) << "faces away from the centre";
        });
        EXPECT_NEAR(volume, c.volume, 0.03 * c.volume);
        EXPECT_NEAR(std::sqrt(Dot(openness, openness)), 0.0, 1e-4) << "closed: the facing areas cancel";

        double low = 1e9, high = -1e9, wide = 0.0;
        for (const auto& v : mesh.vertices) {
            low = std::min(low, Drawn(v)[1]);
            high = std::max(high, Drawn(v)[1]);
            wide = std::max({wide, std::abs(double(v.position[0])), std::abs(double(v.position[2]))});
        }
        EXPECT_NEAR(low, c.bottom, 1e-6);
        EXPECT_NEAR(high, c.top, 1e-6);
        EXPECT_NEAR(wide, 0.5, 1e-6);
    }
    EXPECT_TRUE(BuildPrimitive(PrimitiveShape::None).indices.empty()) << "none draws nothing";
}

TEST(PrimitiveMesh, FlatShapesFaceTheirSides) {
    const Mesh plane = BuildPrimitive(PrimitiveShape::Plane);
    double up = 0.0;
    EachTriangle(plane, [&](const Triangle& t) { up += t.Facing()[1]; });
    EXPECT_NEAR(up, 2.0, 1e-5) << "one unit square, all of it facing up";
    for (const auto& v : plane.vertices) EXPECT_EQ(v.position[1], 0.f);

    // A quad is seen from both sides: as much area faces -z as +z.
    const Mesh quad = BuildPrimitive(PrimitiveShape::Quad);
    double front = 0.0, back = 0.0;
    EachTriangle(quad, [&](const Triangle& t) {
        const double z = t.Facing()[2];
        (z < 0 ? front : back) += std::abs(z);
    });
    EXPECT_NEAR(front, 2.0, 1e-5);
    EXPECT_NEAR(back, 2.0, 1e-5);
    for (const auto& v : quad.vertices) EXPECT_EQ(v.position[2], 0.f);
}
