/*
 * Keeps a tiled Detour mesh in step with the registered boxes and walks the agents over it with a
 * Detour crowd. A changed box only marks tiles dirty; Sync rebuilds them, then puts back agents
 * whose polygons vanished and requests their targets again. Step tracks the boxes, syncs, hands
 * each agent's settings to the crowd, updates the crowd and copies the results into the
 * transforms. Path and position queries sync first as well, so they see edits made since the last
 * step. The crowd can be recreated while an agent is being placed, which renumbers the agents in
 * it.
 */
#include "platform/navigation/NavigationWorld.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/GameObject.h"
#include "platform/core/PoseChain.h"
#include "platform/core/Scene.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/navigation/NavMeshTileBuilder.h"

namespace engine {

namespace {

// Tile and polygon bits of a 32-bit polygon reference; the rest (10 bits) is the salt
// that tells a rebuilt tile's polygons from the old ones.
constexpr int kMaxTiles = 1 << 11;
// The polygon's index inside its tile has to fit its 11 bits of the reference, so BuildTile drops
// a tile with more than 2048 polygons.
constexpr int kMaxPolysPerTile = 1 << 11;
constexpr int kQueryNodes = 4096;
constexpr int kMaxPathPolys = 1024;
constexpr int kInitialCrowd = 64;

struct Box {
    float minX, minZ, maxX, maxZ;
};

// Footprint on the ground plane. Height is ignored because a tile is a column: boxes at different
// heights over the same spot belong to the same tile.
Box Bounds(const BoxCorners& corners) {
    Box b{corners[0].x, corners[0].z, corners[0].x, corners[0].z};
    for (const Vector3& p : corners) {
        b.minX = std::min(b.minX, p.x);
        b.minZ = std::min(b.minZ, p.z);
        b.maxX = std::max(b.maxX, p.x);
        b.maxZ = std::max(b.maxZ, p.z);
    }
    return b;
}

// Compares corner by corner, so turning and scaling count as well as moving. A 2 by 2 box turned
// by 90 degrees about its centre keeps that centre, yet its corners shift by 2.
float MaxCornerShift(const BoxCorners& a, const BoxCorners& b) {
    float shift = 0.f;
    for (std::size_t i = 0; i < a.size(); ++i) shift = std::max(shift, Vector3::Distance(a[i], b[i]));
    return shift;
}

Vector3 ToVector(const float* p) { return {p[0], p[1], p[2]}; }

}  // namespace

// One registered box in two states: `box` is what the mesh was built with, `seen` is where the
// owner stood when last looked at. The difference between them decides whether a refit is due.
struct NavigationWorld::Shape {
    NavMeshBox* owner = nullptr;
    NavMeshSurface* surface = nullptr;  // the owner when it is floor, else null
    NavFloorBox box;    // as the mesh was last built with it
    BoxCorners seen{};  // as it stood at the last step
    float stillFor = 0.f;
    bool leftOut = false;  // too large or too far out for the mesh: no tile takes it
    // The owner's transform chain when `seen` was last derived from it: while it stands
    // still, so do the corners (a new size or centre refits the shape at once).
    PoseChain chain;

    BoxCorners Current() const { return owner->Corners(); }
};

NavigationWorld::NavigationWorld(Engine& engine, NavMeshBuildSettings settings)
    : engine_(&engine), settings_(settings), context_(std::make_unique<rcContext>(false)),
      filter_(std::make_unique<dtQueryFilter>()) {
    mesh_ = dtAllocNavMesh();
    dtNavMeshParams params{};
    // With the origin at zero, tile x spans x * side to (x + 1) * side. MarkDirty and BuildTile
    // compute tile numbers and areas on that assumption.
    params.orig[0] = params.orig[1] = params.orig[2] = 0.f;
    params.tileWidth = NavTileWorldSize(settings_);
    params.tileHeight = params.tileWidth;
    params.maxTiles = kMaxTiles;
    params.maxPolys = kMaxPolysPerTile;
    mesh_->init(&params);
    query_ = dtAllocNavMeshQuery();
    query_->init(mesh_, kQueryNodes);
    // The crowd is created for a largest radius, here at least 1: an agentRadius of 0.6 gives 1.2,
    // one of 0.3 gives 1. Larger walkers make it be recreated later.
    RecreateCrowd(kInitialCrowd, std::max(1.f, settings_.agentRadius * 2.f));
    engine.SetSystem(FrameStage::Navigation, this);
    Adopt(engine);
}

NavigationWorld::~NavigationWorld() {
    // Components can outlive the world, so their back pointers are cleared before it goes.
    for (NavMeshAgent* agent : agents_) {
        agent->world_ = nullptr;
        agent->crowdIndex_ = -1;
    }
    for (const auto& shape : shapes_) {
        shape->owner->world_ = nullptr;
    }
    // The crowd and the query both work on the mesh, so the mesh is freed last.
    dtFreeCrowd(crowd_);
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
    if (engine_->System(FrameStage::Navigation) == this) engine_->SetSystem(FrameStage::Navigation, nullptr);
}

NavigationWorld* NavigationWorld::Of(Engine& engine) {
    // The cast yields null both when the stage has no system and when the system there is of
    // another type.
    return dynamic_cast<NavigationWorld*>(engine.System(FrameStage::Navigation));
}

// Registers components that were enabled before this world existed. The Add methods ignore a
// component that already has a world, so none is registered twice.
void NavigationWorld::Adopt(Engine& engine) {
    for (const auto& scene : engine.Scenes()) {
        for (const auto& object : scene->Objects()) {
            for (const auto& component : object->Components()) {
                if (!component->IsActiveAndEnabled()) continue;
                if (auto* s = dynamic_cast<NavMeshSurface*>(component.get())) AddSurface(*s);
                if (auto* o = dynamic_cast<NavMeshObstacle*>(component.get())) AddObstacle(*o);
                if (auto* a = dynamic_cast<NavMeshAgent*>(component.get())) AddAgent(*a);
            }
        }
    }
}

// ---- registration -------------------------------------------------------------

void NavigationWorld::AddSurface(NavMeshSurface& surface) { AddShape(surface, &surface); }

void NavigationWorld::AddObstacle(NavMeshObstacle& obstacle) { AddShape(obstacle, nullptr); }

void NavigationWorld::AddShape(NavMeshBox& box, NavMeshSurface* surface) {
    if (box.world_) return;
    auto shape = std::make_unique<Shape>();
    shape->owner = &box;
    shape->surface = surface;
    shape->box.corners = box.Corners();
    shape->seen = shape->box.corners;
    shape->box.plane = surface && surface->IsPlane();
    box.world_ = this;
    MarkDirty(*shape);
    shapes_.push_back(std::move(shape));
}

void NavigationWorld::RemoveShape(const NavMeshBox& box) {
    auto it = std::find_if(shapes_.begin(), shapes_.end(), [&](const auto& s) { return s->owner == &box; });
    if (it == shapes_.end()) return;
    // Taken before the erase, which destroys the shape. The tiles are marked before it too, since
    // MarkDirty reads the shape's corners.
    NavMeshBox& owner = *(*it)->owner;
    MarkDirty(**it);
    shapes_.erase(it);
    owner.world_ = nullptr;
}

void NavigationWorld::AddAgent(NavMeshAgent& agent) {
    if (agent.world_) return;
    agent.world_ = this;
    // Placing waits for the next Sync, so an agent may be registered before the floor it stands
    // on. The counter lets Sync skip its walk over the agents when none is waiting; it must match
    // the number of set flags.
    agent.needsPlacement_ = true;
    agents_.push_back(&agent);
    ++pendingPlacements_;
}

void NavigationWorld::RemoveAgent(NavMeshAgent& agent) {
    auto it = std::find(agents_.begin(), agents_.end(), &agent);
    if (it == agents_.end()) return;
    UnplaceAgent(agent);
    if (agent.needsPlacement_) --pendingPlacements_;
    agents_.erase(it);
    agent.world_ = nullptr;
    agent.needsPlacement_ = false;
    agent.hasDestination_ = false;
    agent.arrived_ = false;
    agent.velocityMode_ = false;
    agent.velocityTouched_ = false;
}

// ---- mesh -----------------------------------------------------------------------

void NavigationWorld::MarkDirty(Shape& shape) {
    // Checked before its corners become tile numbers: a box beyond the limits would
    // overflow them or ask for more tiles than the mesh holds.
    const std::string problem = NavFootprintProblem(shape.box.corners);
    if (!problem.empty()) {
        if (!shape.leftOut) {
            std::fprintf(stderr, "navigation: %s: %s; left out of the mesh\n", shape.owner->gameObject().Path().c_str(),
                         problem.c_str());
        }
        shape.leftOut = true;
        return;
    }
    shape.leftOut = false;
    const float tile = NavTileWorldSize(settings_);
    const float border = NavTileBorder(settings_);
    const Box b = Bounds(shape.box.corners);
    // The border is added because a box just outside a tile still shapes it. With a side of 10 and
    // a border of 1, a box from 10.5 to 12 marks tiles 0 (9.5 / 10) and 1 (13 / 10). Rounding
    // down, not toward zero, matters left of the origin: -1.5 / 10 must give tile -1.
    const int x0 = static_cast<int>(std::floor((b.minX - border) / tile));
    const int x1 = static_cast<int>(std::floor((b.maxX + border) / tile));
    const int z0 = static_cast<int>(std::floor((b.minZ - border) / tile));
    const int z1 = static_cast<int>(std::floor((b.maxZ + border) / tile));
    for (int x = x0; x <= x1; ++x) {
        for (int z = z0; z <= z1; ++z) dirty_.insert({x, z});
    }
}

// A shape that moves (a building growing in, say) is re-carved once it has stood still
// for CarveStationaryTime, not on every frame of its motion.
void NavigationWorld::TrackShapes(float dt) {
    for (const auto& shape : shapes_) {
        bool moved = false;
        // The corners are derived again only when the transform chain has changed, which keeps
        // boxes that stand still cheap.
        if (shape->chain.Refresh(shape->owner->transform())) {
            const BoxCorners now = shape->Current();
            moved = now != shape->seen;
            if (moved) shape->seen = now;
        }
        if (moved) shape->stillFor = 0.f;
        else shape->stillFor += dt;
        const BoxCorners& now = shape->seen;
        const bool plane = shape->surface && shape->surface->IsPlane();
        // Measured against the corners the mesh was built with, not those of the last frame, so a
        // slow drift adds up. With a threshold of 0.1, steps of 0.03 pass it on the fourth (0.12).
        // A box that turned into a plane, or back, needs a refit without any shift.
        if (plane == shape->box.plane && MaxCornerShift(now, shape->box.corners) <= settings_.carveMoveThreshold) continue;
        if (shape->stillFor >= settings_.carveStationaryTime) Refit(*shape);
    }
}

// Marks tiles twice: under the old corners, so that the box disappears from where it was, and
// under the new ones, so that it appears where it is now. Tiles in both footprints are built once,
// since the dirty tiles form a set.
void NavigationWorld::Refit(Shape& shape) {
    MarkDirty(shape);
    shape.box.corners = shape.Current();
    shape.seen = shape.box.corners;
    shape.box.plane = shape.surface && shape.surface->IsPlane();
    MarkDirty(shape);
}

// Edited size or centre: the mesh follows at once, whatever the threshold.
void NavigationWorld::Reshape(const NavMeshBox& box) {
    for (const auto& shape : shapes_) {
        if (shape->owner == &box) Refit(*shape);
    }
}

void NavigationWorld::Sync() {
    if (!dirty_.empty()) RebuildDirtyTiles();
    // AfterMeshChange also places the waiting agents, hence the return. The loop below serves the
    // case where agents wait but the mesh stayed the same.
    if (meshChanged_) {
        meshChanged_ = false;
        AfterMeshChange();
        return;
    }
    if (pendingPlacements_ == 0) return;
    for (NavMeshAgent* agent : agents_) {
        if (!agent->needsPlacement_) continue;
        agent->needsPlacement_ = false;
        --pendingPlacements_;
        PlaceAgent(*agent, agent->transform().Position(), settings_.placementExtents);
    }
}

void NavigationWorld::RebuildDirtyTiles() {
    std::set<TileKey> tiles;
    tiles.swap(dirty_);
    for (const TileKey& key : tiles) BuildTile(key);
}

void NavigationWorld::BuildTile(TileKey key) {
    const float tile = NavTileWorldSize(settings_);
    const float border = NavTileBorder(settings_);
    // Widened by the same border as in MarkDirty, so a box that marked this tile is also found
    // here. With a side of 10 and a border of 1, tile 0 gathers boxes that touch -1 to 11.
    const Box area{static_cast<float>(key.x) * tile - border, static_cast<float>(key.z) * tile - border,
                   static_cast<float>(key.x + 1) * tile + border, static_cast<float>(key.z + 1) * tile + border};
    auto overlaps = [&](const BoxCorners& corners) {
        const Box b = Bounds(corners);
        return b.maxX >= area.minX && b.minX <= area.maxX && b.maxZ >= area.minZ && b.minZ <= area.maxZ;
    };
    std::vector<const NavFloorBox*> floors;
    std::vector<const BoxCorners*> obstacles;
    for (const auto& shape : shapes_) {
        // The pointers collected here lead into the shapes and are needed only until BuildNavTile
        // returns.
        if (shape->leftOut || !overlaps(shape->box.corners)) continue;
        if (shape->surface) floors.push_back(&shape->box);
        else obstacles.push_back(&shape->box.corners);
    }

    // The old tile goes first, as the new one takes its place in the grid. The change is noted
    // already here: if the rebuilt tile turns out empty or is refused, agents that stood on the
    // old one still have to be dealt with.
    if (const dtTileRef old = mesh_->getTileRefAt(key.x, key.z, 0)) {
        mesh_->removeTile(old, nullptr, nullptr);
        meshChanged_ = true;
    }
    NavTileData data = BuildNavTile(*context_, settings_, key.x, key.z, floors, obstacles);
    ++tilesBuilt_;
    if (!data.data) return;
    if (data.polygons > kMaxPolysPerTile) {
        std::fprintf(stderr, "navigation: tile (%d, %d) has %d polygons, more than %d; left out\n", key.x, key.z,
                     data.polygons, kMaxPolysPerTile);
        dtFree(data.data);
        return;
    }
    // With DT_TILE_FREE_DATA the mesh owns the data once the tile is added and frees it on
    // removal. When adding fails, ownership stays here, so the data is freed by hand.
    if (dtStatusFailed(mesh_->addTile(data.data, data.size, DT_TILE_FREE_DATA, 0, nullptr))) {
        std::fprintf(stderr, "navigation: tile (%d, %d) could not be added\n", key.x, key.z);
        dtFree(data.data);
        return;
    }
    meshChanged_ = true;
}

// Polygons of changed tiles are gone: agents on them are put back on the mesh, and every
// walker re-plans so that it takes what changed into account.
void NavigationWorld::AfterMeshChange() {
    for (NavMeshAgent* agent : agents_) {
        if (agent->needsPlacement_) {
            agent->needsPlacement_ = false;
            --pendingPlacements_;
            PlaceAgent(*agent, agent->transform().Position(), settings_.placementExtents);
        } else if (agent->crowdIndex_ < 0) {
            PlaceAgent(*agent, agent->transform().Position(), settings_.placementExtents);
        } else {
            const dtCrowdAgent* ag = crowd_->getAgent(agent->crowdIndex_);
            if (ag->state == DT_CROWDAGENT_STATE_INVALID || !query_->isValidPolyRef(ag->corridor.getFirstPoly(), filter_.get())) {
                // Copied out before the agent is removed, because placing it can recreate the
                // crowd and leave `ag` dangling.
                const Vector3 at = ToVector(ag->npos);
                UnplaceAgent(*agent);
                PlaceAgent(*agent, at, settings_.searchExtents);
            }
        }
        // An agent that found no floor loses its destination but stays registered; it is tried
        // again at the next mesh change or when its transform is moved.
        if (agent->crowdIndex_ < 0) {
            agent->hasDestination_ = false;
            continue;
        }
        if (agent->hasDestination_) RequestTarget(*agent);
    }
}

int NavigationWorld::TileCount() const {
    // The pointer to const is needed: Detour's public getTile(int) is the const overload, the
    // other is private. Slots without a header hold no tile.
    const dtNavMesh* mesh = mesh_;
    int count = 0;
    for (int i = 0; i < mesh->getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh->getTile(i);
        if (tile && tile->header) ++count;
    }
    return count;
}

int NavigationWorld::PolygonCount() const {
    const dtNavMesh* mesh = mesh_;
    int count = 0;
    for (int i = 0; i < mesh->getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh->getTile(i);
        if (tile && tile->header) count += tile->header->polyCount;
    }
    return count;
}

// The extents are half sizes of the search box. With an extent of 1 on x, a nearest point 1.5 away
// on x is refused. `hit` and `ref` may be null and are left untouched on failure.
bool NavigationWorld::FindNearest(Vector3 point, Vector3 extents, Vector3* hit, unsigned int* ref) {
    const float p[3] = {point.x, point.y, point.z};
    const float e[3] = {extents.x, extents.y, extents.z};
    float nearest[3];
    dtPolyRef found = 0;
    if (dtStatusFailed(query_->findNearestPoly(p, e, filter_.get(), &found, nearest)) || found == 0) return false;
    // Detour answers with the nearest polygon whose bounds touch the box; its nearest
    // point may still lie outside (around a hole, say).
    for (int i = 0; i < 3; ++i) {
        if (std::abs(nearest[i] - p[i]) > e[i]) return false;
    }
    if (hit) *hit = ToVector(nearest);
    if (ref) *ref = found;
    return true;
}

bool NavigationWorld::SamplePosition(Vector3 point, Vector3 extents, Vector3* hit) {
    Sync();
    return FindNearest(point, extents, hit, nullptr);
}

bool NavigationWorld::CalculatePath(Vector3 from, Vector3 to, std::vector<Vector3>* corners) {
    Sync();
    Vector3 start, end;
    dtPolyRef startRef = 0, endRef = 0;
    if (!FindNearest(from, settings_.placementExtents, &start, &startRef)) return false;
    if (!FindNearest(to, settings_.searchExtents, &end, &endRef)) return false;
    const float s[3] = {start.x, start.y, start.z};
    const float e[3] = {end.x, end.y, end.z};
    std::vector<dtPolyRef> path(kMaxPathPolys);
    int count = 0;
    // When the goal cannot be reached, Detour still succeeds with a path to the closest polygon it
    // found. Checking that the last polygon is the goal's turns such a partial path into a
    // failure.
    if (dtStatusFailed(query_->findPath(startRef, endRef, s, e, filter_.get(), path.data(), &count, kMaxPathPolys)) ||
        count == 0 || path[static_cast<std::size_t>(count - 1)] != endRef) {
        return false;
    }
    std::vector<float> points(kMaxPathPolys * 3);
    int pointCount = 0;
    if (dtStatusFailed(query_->findStraightPath(s, e, path.data(), count, points.data(), nullptr, nullptr, &pointCount,
                                                kMaxPathPolys))) {
        return false;
    }
    if (corners) {
        corners->clear();
        for (int i = 0; i < pointCount; ++i) corners->push_back(ToVector(&points[static_cast<std::size_t>(i) * 3]));
    }
    return true;
}

// ---- agents ---------------------------------------------------------------------

namespace {

dtCrowdAgentParams AgentParams(const NavMeshAgent& agent, float maxSpeed, bool avoid) {
    dtCrowdAgentParams p{};
    // The floor of 0.05 applies only to the ranges derived below; the crowd gets the radius as it
    // is. A radius of 0.5 gives ranges of 6 and 15, one of 0 still gives 0.6 and 1.5.
    const float radius = std::max(agent.Radius(), 0.05f);
    p.radius = agent.Radius();
    p.height = std::max(agent.Height(), 0.01f);
    p.maxAcceleration = agent.Acceleration();
    p.maxSpeed = maxSpeed;
    // An agent that does not avoid others has no neighbours: neither steering
    // nor the crowd's overlap resolution moves it on their account.
    p.collisionQueryRange = agent.AvoidOthers() ? radius * 12.f : 0.f;
    p.pathOptimizationRange = radius * 30.f;
    p.separationWeight = 2.f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
    // Avoidance samples velocities up to the desired speed; with none there is nothing to sample.
    if (avoid) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    p.userData = nullptr;
    return p;
}

}  // namespace

bool NavigationWorld::PlaceAgent(NavMeshAgent& agent, Vector3 position, Vector3 extents) {
    Vector3 hit;
    if (!FindNearest(position, extents, &hit, nullptr)) {
        agent.written_ = agent.transform().Position();
        return false;
    }
    // Must come before addAgent, since it may replace the crowd and the index has to belong to the
    // new one.
    EnsureCrowdFits(agent.Radius());
    const float p[3] = {hit.x, hit.y, hit.z};
    const dtCrowdAgentParams params = AgentParams(agent, agent.Speed(), agent.Speed() > 0.f);
    int index = crowd_->addAgent(p, &params);
    if (index < 0) {
        // No free slot: the crowd is recreated with twice the capacity (64, then 128) and the
        // agent added again.
        RecreateCrowd(crowdCapacity_ * 2, crowdMaxRadius_);
        index = crowd_->addAgent(p, &params);
    }
    if (index < 0) return false;
    agent.crowdIndex_ = index;
    agent.transform().SetPosition(hit);
    // Read back from the transform instead of taken from `hit`, so that PrepareAgent compares like
    // with like and doesn't take a rounding difference for an outside move.
    agent.written_ = agent.transform().Position();
    return true;
}

void NavigationWorld::UnplaceAgent(NavMeshAgent& agent) {
    if (agent.crowdIndex_ < 0) return;
    crowd_->removeAgent(agent.crowdIndex_);
    agent.crowdIndex_ = -1;
}

void NavigationWorld::EnsureCrowdFits(float radius) {
    if (radius > crowdMaxRadius_) RecreateCrowd(crowdCapacity_, radius);
}

// Detour fixes capacity and largest radius at init, so growing means a new crowd. Position and
// velocity are carried over, and targets are requested again. Crowd indices and dtCrowdAgent
// pointers obtained earlier are invalid afterwards.
void NavigationWorld::RecreateCrowd(int capacity, float maxRadius) {
    struct Kept {
        NavMeshAgent* agent;
        Vector3 position;
        Vector3 velocity;
    };
    std::vector<Kept> kept;
    for (NavMeshAgent* agent : agents_) {
        if (agent->crowdIndex_ < 0) continue;
        const dtCrowdAgent* ag = crowd_->getAgent(agent->crowdIndex_);
        kept.push_back({agent, ToVector(ag->npos), ToVector(ag->vel)});
        agent->crowdIndex_ = -1;
    }
    dtFreeCrowd(crowd_);
    crowd_ = dtAllocCrowd();
    // Room for the agents kept plus one, so the placement that caused this finds a slot.
    crowdCapacity_ = std::max(capacity, static_cast<int>(kept.size()) + 1);
    crowdMaxRadius_ = maxRadius;
    crowd_->init(crowdCapacity_, crowdMaxRadius_, mesh_);
    // Avoidance dominates the crowd's cost; a coarser velocity search (about half the
    // samples of the default) still keeps walkers apart in a small shop.
    dtObstacleAvoidanceParams avoidance = *crowd_->getObstacleAvoidanceParams(0);
    avoidance.adaptiveDivs = 5;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 2;
    crowd_->setObstacleAvoidanceParams(0, &avoidance);
    for (const Kept& k : kept) {
        const float p[3] = {k.position.x, k.position.y, k.position.z};
        const dtCrowdAgentParams params = AgentParams(*k.agent, k.agent->Speed(), k.agent->Speed() > 0.f);
        k.agent->crowdIndex_ = crowd_->addAgent(p, &params);
        if (k.agent->crowdIndex_ < 0) continue;
        dtCrowdAgent* ag = crowd_->getEditableAgent(k.agent->crowdIndex_);
        // A newly added agent starts at rest; restoring the velocity keeps a walker from halting
        // when the crowd grows.
        dtVset(ag->vel, k.velocity.x, k.velocity.y, k.velocity.z);
        if (k.agent->hasDestination_) RequestTarget(*k.agent);
        else if (k.agent->velocityMode_) RequestVelocity(*k.agent);
    }
}

void NavigationWorld::RequestTarget(NavMeshAgent& agent) {
    Vector3 hit;
    dtPolyRef ref = 0;
    // Starts from the point as asked for, not the snapped one, so after a mesh change the
    // destination can move closer to the request. If nothing is near any more, the destination is
    // dropped and the agent brakes.
    if (agent.crowdIndex_ < 0 || !FindNearest(agent.requested_, settings_.searchExtents, &hit, &ref)) {
        agent.hasDestination_ = false;
        if (agent.crowdIndex_ >= 0) crowd_->resetMoveTarget(agent.crowdIndex_);
        return;
    }
    const float p[3] = {hit.x, hit.y, hit.z};
    agent.hasDestination_ = true;
    agent.destination_ = hit;
    agent.arrived_ = false;
    agent.velocityMode_ = false;
    crowd_->requestMoveTarget(agent.crowdIndex_, ref, p);
}

void NavigationWorld::RequestVelocity(NavMeshAgent& agent) {
    const Vector3 v = agent.requestedVelocity_;
    const float p[3] = {v.x, v.y, v.z};
    crowd_->requestMoveVelocity(agent.crowdIndex_, p);
}

// Length along the corners of the path. A route 3 along x and then 4 along z measures 7, although
// its ends are only 5 apart; with a stopping distance of 6 the walker has therefore not arrived.
// Without a usable path the straight distance stands in.
float NavigationWorld::PathLength(const NavMeshAgent& agent) {
    const dtCrowdAgent* ag = crowd_->getAgent(agent.crowdIndex_);
    const dtPathCorridor& corridor = ag->corridor;
    float points[kMaxStraight * 3];
    int count = 0;
    if (dtStatusFailed(query_->findStraightPath(ag->npos, corridor.getTarget(), corridor.getPath(), corridor.getPathCount(),
                                                points, nullptr, nullptr, &count, kMaxStraight)) ||
        count == 0) {
        return dtVdist(ag->npos, corridor.getTarget());
    }
    float length = 0.f;
    for (int i = 1; i < count; ++i) length += dtVdist(&points[(i - 1) * 3], &points[i * 3]);
    return length;
}

void NavigationWorld::PrepareAgent(NavMeshAgent& agent) {
    // `written_` is also set when placing fails for lack of floor, so an agent off the mesh isn't
    // searched for again each step while it stands still.
    const bool moved = Vector3::Distance(agent.transform().Position(), agent.written_) > 1e-3f;
    if (agent.crowdIndex_ < 0) {
        // Off the mesh: try again only where it has been moved to.
        if (!moved || !PlaceAgent(agent, agent.transform().Position(), settings_.placementExtents)) return;
    } else if (moved) {
        // Someone moved the transform (a tween, a parent): follow it like a warp.
        UnplaceAgent(agent);
        if (!PlaceAgent(agent, agent.transform().Position(), settings_.placementExtents)) {
            agent.hasDestination_ = false;
            return;
        }
        if (agent.hasDestination_) RequestTarget(agent);
        else if (agent.velocityMode_) RequestVelocity(agent);
    }
    // Read only now, because the placement above can change the index and replace the crowd.
    const int index = agent.crowdIndex_;
    dtCrowdAgent* ag = crowd_->getEditableAgent(index);
    // No SetVelocity since the last step: the request is withdrawn and the agent brakes.
    if (agent.velocityMode_ && !agent.velocityTouched_) {
        crowd_->resetMoveTarget(index);
        agent.velocityMode_ = false;
    }
    // A walk is never shorter than the straight line: only near the end is it worth measuring.
    agent.arrived_ = agent.hasDestination_ && ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
                     dtVdist(ag->npos, ag->corridor.getTarget()) <= agent.StoppingDistance() &&
                     PathLength(agent) <= agent.StoppingDistance();
    // Braking sets the top speed to zero and leaves the target in place, so the walk resumes when
    // IsStopped is cleared.
    const bool braking = agent.hasDestination_ && (agent.IsStopped() || agent.arrived_);
    const float speed = braking ? 0.f : agent.Speed();
    // In velocity mode Detour keeps the requested velocity in targetPos, so its length is the
    // desired speed.
    const float desired = agent.velocityMode_ ? dtVlen(ag->targetPos) : speed;
    const dtCrowdAgentParams params = AgentParams(agent, speed, desired > 1e-3f);
    crowd_->updateAgentParameters(index, &params);
}

void NavigationWorld::FinishAgent(NavMeshAgent& agent, float dt) {
    // Cleared for agents off the mesh too, so a velocity set in one step doesn't count as fresh in
    // the next.
    agent.velocityTouched_ = false;
    if (agent.crowdIndex_ < 0) return;
    const dtCrowdAgent* ag = crowd_->getAgent(agent.crowdIndex_);
    Transform& transform = agent.transform();
    transform.SetPosition(ToVector(ag->npos));
    agent.written_ = transform.Position();
    if (!agent.UpdateRotation()) return;
    // The vertical part is dropped so that a slope doesn't tilt the walker. Below a speed of 0.001
    // the direction means nothing, and the old heading stays.
    const Vector3 flat{ag->vel[0], 0.f, ag->vel[2]};
    if (flat.SqrMagnitude() < 1e-6f) return;
    const Quaternion current = transform.Rotation();
    const Quaternion target = Quaternion::LookRotation(flat);
    const float angle = Quaternion::Angle(current, target);
    // At 120 degrees per second and a dt of 0.02 the step is 2.4 degrees; with 24 degrees to go
    // the Slerp factor is 0.1. A remaining angle within the step snaps to the target, which also
    // avoids dividing by a zero angle.
    const float step = agent.AngularSpeed() * dt;
    transform.SetRotation(angle <= step ? target : Quaternion::Slerp(current, target, step / angle));
}

void NavigationWorld::Step(Engine& engine) {
    const float dt = engine.DeltaTime();
    TrackShapes(dt);
    Sync();
    // With time standing still the mesh has already been brought up to date, but no agent moves
    // and velocity requests stay fresh.
    if (dt <= 0.f) return;
    // Radii may have grown since the last step. Taking the largest first recreates the crowd at
    // most once here, before PrepareAgent passes the radii on.
    float radius = crowdMaxRadius_;
    for (const NavMeshAgent* agent : agents_) radius = std::max(radius, agent->Radius());
    if (radius > crowdMaxRadius_) RecreateCrowd(crowdCapacity_, radius);
    for (NavMeshAgent* agent : agents_) PrepareAgent(*agent);
    crowd_->update(dt, nullptr);
    for (NavMeshAgent* agent : agents_) FinishAgent(*agent, dt);
}

}  // namespace engine
