#include "platform/scene/EngineComponents.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Renderer.h"

namespace engine {

void RegisterEngineComponents(ComponentRegistry& registry) {
    registry.Register<Renderer>("Renderer");
}

}  // namespace engine
