#include "frame/GameComponents.h"

#include "platform/scene/ComponentRegistry.h"

void RegisterFrameComponents(engine::ComponentRegistry&) {}
