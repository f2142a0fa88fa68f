#include "frame/GameComponents.h"
#include "movement/Player.h"
#include "platform/scene/ComponentRegistry.h"

void RegisterMovementComponents(engine::ComponentRegistry& registry) { registry.Register<Player>("Player"); }
