/*
 * Registers the box as floor when enabled, if a navigation world exists.
 */
#include "platform/navigation/NavMeshSurface.h"

#include "platform/navigation/NavigationWorld.h"

namespace engine {

void NavMeshSurface::OnEnable() {
    if (NavigationWorld* world = NavigationWorld::Of(engine())) world->AddSurface(*this);
}

}  // namespace engine
