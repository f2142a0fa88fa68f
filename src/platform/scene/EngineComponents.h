// Registers the engine's own scene components (Renderer, and the other
// platform pieces a scene file may place) under their scene type names.
#pragma once

namespace engine {

class ComponentRegistry;

void RegisterEngineComponents(ComponentRegistry& registry);

}  // namespace engine
