// A box (Center, Size, in the object's local space) that walkers cannot enter. While
// the obstacle is enabled its footprint is carved out of the navigation mesh, widened by
// the walkers' radius; enabling, disabling, moving or resizing it updates the mesh at
// the next navigation sync (NavigationWorld.h). Other systems find it on a body with
// GetComponent<NavMeshObstacle>() (money bills do).
#pragma once

#include "platform/navigation/NavMeshBox.h"

namespace engine {

class NavMeshObstacle : public NavMeshBox {
public:
    NavMeshObstacle() : NavMeshBox(Vector3::One()) {}

protected:
    void OnEnable() override;
};

}  // namespace engine
