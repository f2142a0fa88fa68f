/*
 * Registers the box as an obstacle when enabled, if a navigation world exists.
 */
#include "platform/navigation/NavMeshObstacle.h"

#include "platform/navigation/NavigationWorld.h"

namespace engine {

void NavMeshObstacle::OnEnable() {
    if (NavigationWorld* world = NavigationWorld::Of(engine())) world->AddObstacle(*this);
}

}  // namespace engine
