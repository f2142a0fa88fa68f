#include "platform/scene/EngineComponents.h"

#include "platform/input/JoystickModel.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Renderer.h"

namespace engine {

void RegisterEngineComponents(ComponentRegistry& registry) {
    registry.Register<Renderer>("Renderer");
    registry.Register<NavMeshSurface>("NavMeshSurface");
    registry.Register<NavMeshObstacle>("NavMeshObstacle");
    registry.Register<NavMeshAgent>("NavMeshAgent");
    registry.Register<JoystickModel>("JoystickModel");
}

}  // namespace engine
