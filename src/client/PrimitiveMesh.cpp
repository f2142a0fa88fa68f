/*
 * Builds the vertex and index lists of each primitive shape. BuildPrimitive turns the detail into
 * a resolution and picks a shape function, which fills a Builder of its own and moves the mesh
 * out. Shapes give positions and outward normals, and Builder::Triangle derives the winding from
 * these, so a wrong normal also turns its triangle round. Vertices are shared only where the
 * normal is the same; at hard edges, such as a cylinder's rim, the position is repeated with
 * another normal.
 */
#include "client/PrimitiveMesh.h"

#include <cmath>
#include <numbers>

namespace client {

namespace {

// Segments around the vertical axis and rings pole to pole of a sphere.
struct Resolution {
    // Rings must be even for a cut sphere, as the equator is taken to be ring number rings / 2.
    int segments;
    int rings;
};

Resolution ResolutionOf(MeshDetail detail) { return detail == MeshDetail::Smooth ? Resolution{24, 16} : Resolution{12, 8}; }

struct Builder {
    Mesh mesh;

    // Returns the new vertex's index, which stays valid as the list grows; a pointer into the list
    // would not.
    std::uint32_t Vertex(float x, float y, float z, float nx, float ny, float nz, float stretch = 0.f) {
        mesh.vertices.push_back({{x, y, z}, {nx, ny, nz}, stretch});
        return static_cast<std::uint32_t>(mesh.vertices.size() - 1);
    }

    // Orders each triangle by its vertex normals, so no shape has to get its
    // winding right by hand; degenerate triangles (at sphere poles) are dropped.
    // Capsule halves are judged pulled apart, as they are drawn: the band
    // between the doubled equators has no area until then.
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        // These pointers hold because only indices are added in here.
        const MeshVertex* v[3] = {&mesh.vertices[a], &mesh.vertices[b], &mesh.vertices[c]};
        float p[3][3];
        for (int k = 0; k < 3; ++k) {
            for (int i = 0; i < 3; ++i) p[k][i] = v[k]->position[i];
            // Moves only the local copy. The two equators lie in one place, and shifting them by
            // +0.5 and -0.5 gives the band a height of 1 to judge by.
            p[k][1] += 0.5f * v[k]->stretch;
        }
        float e1[3], e2[3], n[3];
        for (int i = 0; i < 3; ++i) {
            e1[i] = p[1][i] - p[0][i];
            e2[i] = p[2][i] - p[0][i];
            // The sum isn't normalised, as only the sign of its product with the cross product
            // matters.
            n[i] = v[0]->normal[i] + v[1]->normal[i] + v[2]->normal[i];
        }
        const float cross[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                                e1[0] * e2[1] - e1[1] * e2[0]};
        const float area2 = cross[0] * cross[0] + cross[1] * cross[1] + cross[2] * cross[2];
        // area2 is the squared length of the cross product, four times the squared area. A small
        // limit rather than zero also catches the lower pole, where rounding keeps the points from
        // coinciding exactly.
        if (area2 < 1e-12f) return;
        // For Plane's first triangle the edges (1, 0, 0) and (1, 0, 1) give a cross product of (0,
        // -1, 0), against normals pointing up, so b and c are swapped.
        const bool outward = cross[0] * n[0] + cross[1] * n[1] + cross[2] * n[2] > 0.f;
        mesh.indices.insert(mesh.indices.end(), {a, outward ? b : c, outward ? c : b});
    }

    // The corners must follow the outline, in either direction; taken crosswise, the two triangles
    // would overlap.
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }

    // Four corners of a flat face: centre plus or minus u and v, facing n.
    void Face(const float centre[3], const float u[3], const float v[3], const float n[3]) {
        std::uint32_t corner[4];
        // The sign pairs walk round the outline, as Quad needs.
        const float su[4] = {-1.f, 1.f, 1.f, -1.f};
        const float sv[4] = {-1.f, -1.f, 1.f, 1.f};
        for (int k = 0; k < 4; ++k) {
            corner[k] = Vertex(centre[0] + su[k] * u[0] + sv[k] * v[0], centre[1] + su[k] * u[1] + sv[k] * v[1],
                               centre[2] + su[k] * u[2] + sv[k] * v[2], n[0], n[1], n[2]);
        }
        Quad(corner[0], corner[1], corner[2], corner[3]);
    }
};

float Angle(int i, int count) { return 2.f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(count); }

Mesh Cube() {
    Builder b;
    // Axis 1 with side -1 gives the bottom: centre (0, 0, 0), normal (0, -1, 0), spanned along z
    // and x. The six faces share no vertices, which keeps the edges hard: 24 vertices in all.
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-1.f, 1.f}) {
            float centre[3] = {0.f, 0.5f, 0.f}, n[3] = {0.f, 0.f, 0.f}, u[3] = {0.f, 0.f, 0.f}, v[3] = {0.f, 0.f, 0.f};
            centre[axis] += 0.5f * side;
            n[axis] = side;
            u[(axis + 1) % 3] = 0.5f;
            v[(axis + 2) % 3] = 0.5f;
            b.Face(centre, u, v, n);
        }
    }
    // A member of a local isn't moved by a plain return, so without std::move both lists would be
    // copied.
    return std::move(b.mesh);
}

// A sphere of diameter 1 around (0, centreY, 0). With `cut` the equator is
// doubled, the upper half marked stretch +1 and the lower -1 (the capsule).
Mesh Sphere(float centreY, bool cut, Resolution r) {
    const int kSegments = r.segments, kRings = r.rings;
    Builder b;
    const int half = kRings / 2;
    std::vector<std::uint32_t> rows;  // (rings + 1 + cut) rows of (segments + 1) vertices
    int rowCount = 0;
    for (int ring = 0; ring <= kRings; ++ring) {
        // The second copy of the equator adds a row, and the strip between the two becomes the
        // capsule's straight side.
        const int copies = cut && ring == half ? 2 : 1;
        for (int copy = 0; copy < copies; ++copy) {
            const float theta = std::numbers::pi_v<float> * static_cast<float>(ring) / static_cast<float>(kRings);
            const float stretch = !cut ? 0.f : (ring < half || (ring == half && copy == 0)) ? 1.f : -1.f;
            // The last column repeats the first one's place, so the strips close without wrapping
            // the index. A smooth sphere has 17 rows of 25, or 425 vertices; the cut one has 450.
            for (int s = 0; s <= kSegments; ++s) {
                const float phi = Angle(s, kSegments);
                const float nx = std::sin(theta) * std::cos(phi), ny = std::cos(theta), nz = std::sin(theta) * std::sin(phi);
                rows.push_back(b.Vertex(0.5f * nx, centreY + 0.5f * ny, 0.5f * nz, nx, ny, nz, stretch));
            }
            ++rowCount;
        }
    }
    const int stride = kSegments + 1;
    for (int r = 0; r + 1 < rowCount; ++r) {
        for (int s = 0; s < kSegments; ++s) {
            // At the poles a whole row falls on one point, so one of the quad's two triangles has
            // no area and Triangle drops it.
            b.Quad(rows[r * stride + s], rows[r * stride + s + 1], rows[(r + 1) * stride + s + 1],
                   rows[(r + 1) * stride + s]);
        }
    }
    return std::move(b.mesh);
}

Mesh Cylinder(Resolution r) {
    const int kSegments = r.segments;
    Builder b;
    std::vector<std::uint32_t> bottom(kSegments + 1), top(kSegments + 1);
    for (int s = 0; s <= kSegments; ++s) {
        const float c = std::cos(Angle(s, kSegments)), n = std::sin(Angle(s, kSegments));
        bottom[s] = b.Vertex(0.5f * c, 0.f, 0.5f * n, c, 0.f, n);
        top[s] = b.Vertex(0.5f * c, 1.f, 0.5f * n, c, 0.f, n);
    }
    for (int s = 0; s < kSegments; ++s) b.Quad(bottom[s], bottom[s + 1], top[s + 1], top[s]);
    // The caps get rims of their own, because their normals point up or down while the side's
    // point outwards.
    for (float y : {0.f, 1.f}) {
        const float ny = y > 0.5f ? 1.f : -1.f;
        const std::uint32_t centre = b.Vertex(0.f, y, 0.f, 0.f, ny, 0.f);
        std::vector<std::uint32_t> rim(kSegments + 1);
        for (int s = 0; s <= kSegments; ++s) {
            rim[s] = b.Vertex(0.5f * std::cos(Angle(s, kSegments)), y, 0.5f * std::sin(Angle(s, kSegments)), 0.f, ny, 0.f);
        }
        for (int s = 0; s < kSegments; ++s) b.Triangle(centre, rim[s], rim[s + 1]);
    }
    return std::move(b.mesh);
}

Mesh Plane() {
    Builder b;
    const float centre[3] = {0.f, 0.f, 0.f}, u[3] = {0.5f, 0.f, 0.f}, v[3] = {0.f, 0.f, 0.5f}, n[3] = {0.f, 1.f, 0.f};
    b.Face(centre, u, v, n);
    return std::move(b.mesh);
}

Mesh Quad() {
    Builder b;
    const float centre[3] = {0.f, 0.f, 0.f}, u[3] = {0.5f, 0.f, 0.f}, v[3] = {0.f, 0.5f, 0.f};
    const float front[3] = {0.f, 0.f, -1.f}, back[3] = {0.f, 0.f, 1.f};
    // Two faces in the same place with opposite normals come out with opposite windings, so one of
    // them faces the viewer from either side.
    b.Face(centre, u, v, front);
    b.Face(centre, u, v, back);
    return std::move(b.mesh);
}

// Base of diameter 1 at y = 0, apex at y = 1.
Mesh Cone(Resolution r) {
    const int kSegments = r.segments;
    Builder b;
    // The side's normal runs along (cos, 0.5, sin), at right angles to a slope that goes in by 0.5
    // while rising 1. Its length is the root of 1.25, about 1.118, so the unit normal has about
    // 0.894 outwards and 0.447 up.
    const float slant = std::sqrt(1.f + 0.25f);
    for (int s = 0; s < kSegments; ++s) {
        const float a0 = Angle(s, kSegments), a1 = Angle(s + 1, kSegments), mid = 0.5f * (a0 + a1);
        const auto rim = [&](float a) {
            return b.Vertex(0.5f * std::cos(a), 0.f, 0.5f * std::sin(a), std::cos(a) / slant, 0.5f / slant,
                            std::sin(a) / slant);
        };
        const std::uint32_t r0 = rim(a0), r1 = rim(a1);
        // The tip has no single normal, so each segment gets its own apex vertex, facing the way
        // the middle of that segment does.
        const std::uint32_t apex =
            b.Vertex(0.f, 1.f, 0.f, std::cos(mid) / slant, 0.5f / slant, std::sin(mid) / slant);
        b.Triangle(r0, r1, apex);
    }
    const std::uint32_t centre = b.Vertex(0.f, 0.f, 0.f, 0.f, -1.f, 0.f);
    std::vector<std::uint32_t> rim(kSegments + 1);
    for (int s = 0; s <= kSegments; ++s)
        rim[s] = b.Vertex(0.5f * std::cos(Angle(s, kSegments)), 0.f, 0.5f * std::sin(Angle(s, kSegments)), 0.f, -1.f, 0.f);
    for (int s = 0; s < kSegments; ++s) b.Triangle(centre, rim[s], rim[s + 1]);
    return std::move(b.mesh);
}

// A unit square base at y = 0 and a ridge along x at y = 1 over z = 0.
Mesh Wedge() {
    Builder b;
    const float bottom[3] = {0.f, 0.f, 0.f}, u[3] = {0.5f, 0.f, 0.f}, v[3] = {0.f, 0.f, 0.5f}, down[3] = {0.f, -1.f, 0.f};
    b.Face(bottom, u, v, down);
    // The roof has the cone's slope, in by 0.5 over a rise of 1, hence the same length for its
    // normals.
    const float norm = std::sqrt(1.f + 0.25f);
    for (float side : {-1.f, 1.f}) {
        const float n[3] = {0.f, 0.5f / norm, side / norm};
        const std::uint32_t a = b.Vertex(-0.5f, 0.f, 0.5f * side, n[0], n[1], n[2]);
        const std::uint32_t c = b.Vertex(0.5f, 0.f, 0.5f * side, n[0], n[1], n[2]);
        const std::uint32_t d = b.Vertex(0.5f, 1.f, 0.f, n[0], n[1], n[2]);
        const std::uint32_t e = b.Vertex(-0.5f, 1.f, 0.f, n[0], n[1], n[2]);
        b.Quad(a, c, d, e);
    }
    for (float end : {-0.5f, 0.5f}) {
        const float nx = end < 0.f ? -1.f : 1.f;
        // C++ leaves open which argument is evaluated first, so the three vertices may be stored
        // in any order. That is harmless, as each index belongs to its own corner and Triangle
        // sets the winding.
        b.Triangle(b.Vertex(end, 0.f, -0.5f, nx, 0.f, 0.f), b.Vertex(end, 0.f, 0.5f, nx, 0.f, 0.f),
                   b.Vertex(end, 1.f, 0.f, nx, 0.f, 0.f));
    }
    return std::move(b.mesh);
}

}  // namespace

Mesh BuildPrimitive(engine::PrimitiveShape shape, MeshDetail detail) {
    const Resolution r = ResolutionOf(detail);
    switch (shape) {
        case engine::PrimitiveShape::Cube: return Cube();
        case engine::PrimitiveShape::Sphere: return Sphere(0.5f, false, r);
        case engine::PrimitiveShape::Cylinder: return Cylinder(r);
        // The capsule is centred on y = 0, so its two halves mirror each other, while the sphere
        // is raised by 0.5 to stand on the origin.
        case engine::PrimitiveShape::Capsule: return Sphere(0.f, true, r);
        case engine::PrimitiveShape::Plane: return Plane();
        case engine::PrimitiveShape::Quad: return Quad();
        case engine::PrimitiveShape::Cone: return Cone(r);
        case engine::PrimitiveShape::Wedge: return Wedge();
        case engine::PrimitiveShape::None: break;
    }
    return {};
}

}  // namespace client
