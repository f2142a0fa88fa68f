/*
 * Enters the four cheat components in the given registry, each under a string that matches its
 * class name exactly.
 */
#include "cheats/CameraCheat.h"
#include "cheats/DebugPanel.h"
#include "cheats/LevelCheat.h"
#include "cheats/SpeedCheat.h"
#include "platform/scene/ComponentRegistry.h"

void RegisterCheatsComponents(engine::ComponentRegistry& registry) {
    registry.Register<CameraCheat>("CameraCheat");
    registry.Register<LevelCheat>("LevelCheat");
    registry.Register<SpeedCheat>("SpeedCheat");
    registry.Register<DebugPanel>("DebugPanel");
}
