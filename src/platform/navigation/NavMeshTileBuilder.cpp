/*
 * Runs the Recast pipeline for a single tile: boxes become triangles, then a heightfield, a
 * compact heightfield, regions, contours, polygons and at last Detour's packed tile format. Each
 * stage reads the one before it, so their order is fixed. The intermediate objects sit in
 * unique_ptrs with Recast's own free functions, which lets any failing stage simply return. The
 * tile grid and its border are computed here too, and NavigationWorld uses the same two functions
 * to decide which tiles a box touches.
 */
#include "platform/navigation/NavMeshTileBuilder.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "platform/navigation/NavigationWorld.h"

namespace engine {

namespace {

struct FreeHeightfield { void operator()(rcHeightfield* p) const { rcFreeHeightField(p); } };
struct FreeCompact { void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); } };
struct FreeContours { void operator()(rcContourSet* p) const { rcFreeContourSet(p); } };
struct FreePolyMesh { void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); } };
struct FreeDetail { void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); } };

constexpr unsigned short kWalkFlag = 1;

// Rounded up so that the eroded margin is never narrower than the walker: radius 0.5 with cells of
// 0.2 gives 2.5, hence 3 cells.
int WalkableRadiusCells(const NavMeshBuildSettings& s) { return static_cast<int>(std::ceil(s.agentRadius / s.cellSize)); }
// Erosion eats inward from the edge of the rasterised area; a border wider than the radius keeps
// that false edge out of the tile itself. A radius of 3 cells gives a border of 6.
int BorderCells(const NavMeshBuildSettings& s) { return WalkableRadiusCells(s) + 3; }

// Triangles of a box with their normals facing out (Recast reads the winding to tell
// floor from ceiling); a plane keeps only its face toward +y.
void AppendBox(const NavFloorBox& box, std::vector<float>& verts, std::vector<int>& tris) {
    // Corner indices of each face in ring order, so that a-b-c and a-c-d split it into two
    // triangles. Row 3 holds the corners with bit 1 set, the +y face, which the plane test below
    // relies on.
    static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    const auto& c = box.corners;
    Vector3 centre{};
    for (const Vector3& p : c) centre += p * 0.125f;
    // Boxes share one vertex array, so this box's indices start after the vertices already there.
    const int base = static_cast<int>(verts.size() / 3);
    for (const Vector3& p : c) verts.insert(verts.end(), {p.x, p.y, p.z});
    for (int f = 0; f < 6; ++f) {
        if (box.plane && f != 3) continue;
        int a = kFaces[f][0], b = kFaces[f][1], cc = kFaces[f][2], d = kFaces[f][3];
        const Vector3 normal = Vector3::Cross(c[b] - c[a], c[cc] - c[a]);
        // A face without area has no direction to test and adds no floor; the sides of a box
        // flattened along one axis end here.
        if (normal.SqrMagnitude() < 1e-12f) continue;
        const Vector3 faceCentre = (c[a] + c[b] + c[cc] + c[d]) * 0.25f;
        // In a flat box the face centre coincides with the box centre, so their difference gives
        // no direction and world up is used instead.
        const Vector3 outward = box.plane ? Vector3::Up() : faceCentre - centre;
        // Swapping b and d reverses both triangles. On an unrotated box the top row 2, 3, 7, 6 has
        // a normal pointing down, so it becomes 2, 6, 7, 3. Testing the actual corners also keeps
        // the winding right when they are mirrored.
        if (Vector3::Dot(normal, outward) < 0.f) std::swap(b, d);
        tris.insert(tris.end(), {base + a, base + b, base + cc, base + a, base + cc, base + d});
    }
}

// Convex hull of the corners seen from above (x, z), as Recast vertices.
std::vector<float> Footprint(const BoxCorners& corners) {
    std::vector<Vector3> pts(corners.begin(), corners.end());
    // The monotone chain below needs the points ordered by x, then z.
    std::sort(pts.begin(), pts.end(), [](const Vector3& l, const Vector3& r) { return l.x < r.x || (l.x == r.x && l.z < r.z); });
    auto cross = [](const Vector3& o, const Vector3& a, const Vector3& b) {
        return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
    };
    std::vector<Vector3> hull(pts.size() * 2);
    std::size_t k = 0;
    // First chain, left to right. Popping on zero as well as negative turns drops collinear and
    // duplicate points: an upright box has each (x, z) pair twice, yet ends with 4 hull points.
    for (std::size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0.f) --k;
        hull[k++] = pts[i];
    }
    // Second chain, right to left; lower stops it from popping points of the first chain.
    for (std::size_t i = pts.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0.f) --k;
        hull[k++] = pts[i];
    }
    // The second chain ends on the starting point again, so the last entry is dropped.
    hull.resize(k > 1 ? k - 1 : k);
    std::vector<float> out;
    for (const Vector3& p : hull) out.insert(out.end(), {p.x, 0.f, p.z});
    return out;
}

}  // namespace

// Tile size is counted in cells: 48 cells of 0.25 make a tile 12 units wide.
float NavTileWorldSize(const NavMeshBuildSettings& s) { return static_cast<float>(s.tileSize) * s.cellSize; }
float NavTileBorder(const NavMeshBuildSettings& s) { return static_cast<float>(BorderCells(s)) * s.cellSize; }

NavTileData BuildNavTile(rcContext& ctx, const NavMeshBuildSettings& s, int tileX, int tileZ,
                         const std::vector<const NavFloorBox*>& floors,
                         const std::vector<const BoxCorners*>& obstacles) {
    NavTileData result;
    if (floors.empty()) return result;

    std::vector<float> verts;
    std::vector<int> tris;
    // The vertical range comes from the floors alone, since an obstacle matters only where there
    // is floor to carve.
    float minY = std::numeric_limits<float>::max();
    float maxY = std::numeric_limits<float>::lowest();
    for (const NavFloorBox* box : floors) {
        AppendBox(*box, verts, tris);
        for (const Vector3& p : box->corners) {
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
    }
    const int nverts = static_cast<int>(verts.size() / 3);
    const int ntris = static_cast<int>(tris.size() / 3);
    if (ntris == 0) return result;

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Both roundings are on the strict side: with cells 0.25 high, a walker 1.8 tall needs 8 cells
    // of headroom, while a climb of 0.4 allows just 1.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = WalkableRadiusCells(s);
    cfg.maxEdgeLen = static_cast<int>(12.f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.tileSize = s.tileSize;
    cfg.borderSize = BorderCells(s);
    // The border lies on both sides: 48 cells with a border of 6 make a grid 60 wide.
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.width;
    cfg.detailSampleDist = cfg.cs * 6.f;
    cfg.detailSampleMaxError = cfg.ch;
    const float tileWorld = NavTileWorldSize(s);
    const float border = NavTileBorder(s);
    // With tiles 12 wide and a border of 1.5, tile 2 spans 24 to 36 and is rasterised from 22.5 to
    // 37.5.
    cfg.bmin[0] = static_cast<float>(tileX) * tileWorld - border;
    cfg.bmin[1] = minY - 1.f;
    cfg.bmin[2] = static_cast<float>(tileZ) * tileWorld - border;
    cfg.bmax[0] = static_cast<float>(tileX + 1) * tileWorld + border;
    cfg.bmax[1] = maxY + s.agentHeight + 1.f;
    cfg.bmax[2] = static_cast<float>(tileZ + 1) * tileWorld + border;

    std::unique_ptr<rcHeightfield, FreeHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) return result;
    // Zero is Recast's null area; the next call changes it only for triangles within the slope
    // limit.
    std::vector<unsigned char> areas(static_cast<std::size_t>(ntris), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nverts, tris.data(), ntris, areas.data());
    if (!rcRasterizeTriangles(&ctx, verts.data(), nverts, tris.data(), areas.data(), ntris, *solid, cfg.walkableClimb)) return result;
    // The filters must run before compaction, which keeps only spans still marked walkable.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, FreeCompact> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) return result;
    solid.reset();

    // Carve before eroding, so walkers also keep their radius away from obstacles.
    for (const BoxCorners* obstacle : obstacles) {
        float lo = std::numeric_limits<float>::max();
        float hi = std::numeric_limits<float>::lowest();
        for (const Vector3& p : *obstacle) {
            lo = std::min(lo, p.y);
            hi = std::max(hi, p.y);
        }
        const std::vector<float> poly = Footprint(*obstacle);
        // Fewer than three points (9 floats) means the obstacle is a line or a point from above
        // and covers no area.
        if (poly.size() < 9) continue;
        // Floor up to a walker's height below the obstacle cannot pass under it.
        rcMarkConvexPolyArea(&ctx, poly.data(), static_cast<int>(poly.size() / 3), lo - s.agentHeight, hi, RC_NULL_AREA, *chf);
    }
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return result;
    // The region builder reads this distance field, so it is computed after carving and erosion
    // have settled the areas.
    if (!rcBuildDistanceField(&ctx, *chf)) return result;
    if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return result;

    std::unique_ptr<rcContourSet, FreeContours> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) return result;
    if (contours->nconts == 0) return result;
    std::unique_ptr<rcPolyMesh, FreePolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *pmesh)) return result;
    std::unique_ptr<rcPolyMeshDetail, FreeDetail> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) return result;
    // Detour stores vertex indices in 16 bits and rejects a tile with this many vertices.
    if (pmesh->npolys == 0 || pmesh->nverts >= 0xffff) return result;
    for (int i = 0; i < pmesh->npolys; ++i) {
        // Detour's query filter passes a polygon only if it shares a flag bit with the filter, so
        // a polygon left at 0 cannot be walked on.
        pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
    }

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // Detour wants these three in world units, not in the cell counts held by cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    params.tileX = tileX;
    // Detour's second tile axis is the world's z.
    params.tileY = tileZ;
    params.tileLayer = 0;
    for (int i = 0; i < 3; ++i) {
        params.bmin[i] = pmesh->bmin[i];
        params.bmax[i] = pmesh->bmax[i];
    }
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    // On success Detour allocates the buffer, which must later go to a mesh or to dtFree.
    if (!dtCreateNavMeshData(&params, &result.data, &result.size)) return NavTileData{};
    result.polygons = pmesh->npolys;
    return result;
}

}  // namespace engine
