// Navigation: a walkable mesh built from the level, and agents that walk on it.
//
// Pieces
//   NavMeshSurface   a box (or, with zero height, a plane) whose upward faces are floor
//   NavMeshObstacle  a box that carves its footprint out of the floor while enabled
//   NavMeshAgent     a walker: destination, speed, stopping distance, warp, steering by
//                    velocity or by offset, always kept on the mesh
//   NavigationWorld  owns the mesh (Recast/Detour, tiled) and the crowd (DetourCrowd),
//                    stepped by the engine at FrameStage::Navigation
//
// Use
//   engine::Engine engine;
//   engine::NavigationWorld navigation(engine);   // installs itself for the engine
//   ... load and awaken the level ...
//   navigation.Sync();                             // optional: build now, not on first use
//   engine.Step(dt);                               // step 7 moves the agents
//
// Registration: a surface, obstacle or agent registers with NavigationWorld::Of(its
// engine) when it is enabled and unregisters when disabled or destroyed. A world
// created after components were enabled picks up the live ones of every scene of its
// engine; components enabled while no world exists stay inert (agents report they are
// not on the mesh). Destroying the world detaches everything still registered.
//
// The mesh: built when first needed after the level loads (Sync, the first step or the
// first agent query), from the level's own components, so scene data and mesh never
// drift apart. The mesh is tiled. A surface or obstacle that is enabled, disabled or
// given a new size or centre marks the tiles under it dirty at once; one whose transform
// moved it beyond carveMoveThreshold does so when it has stood still for
// carveStationaryTime (a growing building is carved once, when grown). Dirty tiles are
// rebuilt at the next Sync, which every navigation step and every agent query runs
// first. Rebuilding only those tiles keeps a purchase (a building appearing) to a few
// milliseconds, and after a rebuild every agent with a destination re-plans, so walkers
// detour around what just appeared; an agent left standing inside a new obstacle is
// moved to the nearest walkable point.
//
// Determinism: no threads; agents are processed in registration order; the crowd is fed
// the same calls in the same order, so equal inputs give equal positions. Agents move
// by the engine's scaled delta: a time scale of 0 freezes them.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/math/Vector.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtCrowd;
class dtQueryFilter;
class rcContext;

namespace engine {

class NavMeshAgent;
class NavMeshBox;
class NavMeshObstacle;
class NavMeshSurface;

struct NavMeshBuildSettings {
    float cellSize = 0.15f;       // horizontal voxel size
    float cellHeight = 0.05f;     // vertical voxel size
    float agentRadius = 0.4f;     // the mesh keeps walkers' centres this far from walls
    float agentHeight = 2.0f;     // clearance needed above the floor
    float agentMaxClimb = 0.4f;   // step height
    float agentMaxSlope = 45.f;   // degrees
    int tileSize = 64;            // cells per tile side
    // How far from the mesh an agent may stand (per axis) and still be placed on it.
    Vector3 placementExtents{1.f, 1.5f, 1.f};
    // How far a destination, a warp target or a displaced agent is searched for the mesh.
    Vector3 searchExtents{4.f, 4.f, 4.f};
    // A surface or obstacle whose corners moved more than this is rebuilt into the mesh
    // once it has stood still for carveStationaryTime (scaled seconds).
    float carveMoveThreshold = 0.1f;
    float carveStationaryTime = 0.5f;
};

class NavigationWorld : public FrameSystem {
public:
    explicit NavigationWorld(Engine& engine, NavMeshBuildSettings settings = {});
    NavigationWorld(const NavigationWorld&) = delete;
    NavigationWorld& operator=(const NavigationWorld&) = delete;
    ~NavigationWorld() override;

    // The world installed for `engine`, or nullptr.
    static NavigationWorld* Of(Engine& engine);

    void Step(Engine& engine) override;
    // Rebuilds dirty tiles and places agents waiting for the mesh.
    void Sync();

    const NavMeshBuildSettings& Settings() const { return settings_; }
    int TileCount() const;
    int PolygonCount() const;
    // Tiles built since the world was created (a measure of rebuild work).
    std::int64_t TilesBuilt() const { return tilesBuilt_; }

    // Nearest point of the mesh within `extents` of `point`.
    bool SamplePosition(Vector3 point, Vector3 extents, Vector3* hit);
    // Corners of the shortest walk from `from` to `to` (both snapped to the mesh);
    // false when either end is off the mesh or no walk joins them.
    bool CalculatePath(Vector3 from, Vector3 to, std::vector<Vector3>* corners);

private:
    friend class NavMeshAgent;
    friend class NavMeshBox;
    friend class NavMeshObstacle;
    friend class NavMeshSurface;

    static constexpr int kMaxStraight = 256;
    struct Shape;
    struct TileKey {
        int x = 0;
        int z = 0;
        auto operator<=>(const TileKey&) const = default;
    };

    void Adopt(Engine& engine);
    void AddSurface(NavMeshSurface& surface);
    void AddObstacle(NavMeshObstacle& obstacle);
    // `surface` is the box itself when it is floor, null when it carves.
    void AddShape(NavMeshBox& box, NavMeshSurface* surface);
    void RemoveShape(const NavMeshBox& box);
    void Reshape(const NavMeshBox& box);
    void AddAgent(NavMeshAgent& agent);
    void RemoveAgent(NavMeshAgent& agent);

    void TrackShapes(float dt);
    void MarkDirty(Shape& shape);
    void Refit(Shape& shape);
    void RebuildDirtyTiles();
    void BuildTile(TileKey key);
    void AfterMeshChange();

    // Agents
    bool PlaceAgent(NavMeshAgent& agent, Vector3 position, Vector3 extents);
    void UnplaceAgent(NavMeshAgent& agent);
    void EnsureCrowdFits(float radius);
    void RecreateCrowd(int capacity, float maxRadius);
    void RequestTarget(NavMeshAgent& agent);
    void RequestVelocity(NavMeshAgent& agent);
    float PathLength(const NavMeshAgent& agent);
    void PrepareAgent(NavMeshAgent& agent);
    void FinishAgent(NavMeshAgent& agent, float dt);
    bool FindNearest(Vector3 point, Vector3 extents, Vector3* hit, unsigned int* ref);

    Engine* engine_;
    NavMeshBuildSettings settings_;
    std::unique_ptr<rcContext> context_;
    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    dtCrowd* crowd_ = nullptr;
    std::unique_ptr<dtQueryFilter> filter_;
    int crowdCapacity_ = 0;
    float crowdMaxRadius_ = 0.f;

    std::vector<std::unique_ptr<Shape>> shapes_;  // registration order
    std::vector<NavMeshAgent*> agents_;           // registration order
    int pendingPlacements_ = 0;
    std::set<TileKey> dirty_;
    std::int64_t tilesBuilt_ = 0;
    bool meshChanged_ = false;
};

}  // namespace engine
