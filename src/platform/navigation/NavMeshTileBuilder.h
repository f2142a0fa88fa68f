// Builds one tile of the navigation mesh with Recast: floor boxes are rasterised, the
// footprints of obstacle boxes are carved out, the result is eroded by the walkers'
// radius and turned into Detour tile data. Used by NavigationWorld only.
#pragma once

#include <vector>

#include "platform/navigation/NavMeshBox.h"

class rcContext;

namespace engine {

struct NavMeshBuildSettings;

struct NavFloorBox {
    BoxCorners corners;
    bool plane = false;
};

struct NavTileData {
    unsigned char* data = nullptr;  // allocated by Detour; owned by the caller (or the mesh)
    int size = 0;
    int polygons = 0;
};

// World-space side of one tile.
float NavTileWorldSize(const NavMeshBuildSettings& settings);
// Margin around a tile whose geometry still shapes it.
float NavTileBorder(const NavMeshBuildSettings& settings);

// An empty result (data == nullptr) means the tile holds no walkable floor.
NavTileData BuildNavTile(rcContext& context, const NavMeshBuildSettings& settings, int tileX, int tileZ,
                         const std::vector<const NavFloorBox*>& floors,
                         const std::vector<const BoxCorners*>& obstacles);

}  // namespace engine
