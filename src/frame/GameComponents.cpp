/*
 * Fills one registry with the engine's components first and then those of each game folder in
 * turn.
 */
#include "frame/GameComponents.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/EngineComponents.h"

void RegisterGameComponents(engine::ComponentRegistry& registry) {
    engine::RegisterEngineComponents(registry);
    // Declaring a folder's function in the header is not enough: without a call in this list the
    // build succeeds, but its components stay unregistered.
    RegisterFrameComponents(registry);
    RegisterItemsComponents(registry);
    RegisterStoragesComponents(registry);
    RegisterGatherersComponents(registry);
    RegisterMovementComponents(registry);
    RegisterPresentationComponents(registry);
    RegisterProductionComponents(registry);
    RegisterPurchasesComponents(registry);
    RegisterUpgradesComponents(registry);
    RegisterStaffComponents(registry);
    RegisterCustomersComponents(registry);
    RegisterProgressionComponents(registry);
    RegisterAnalyticsComponents(registry);
    RegisterCheatsComponents(registry);
}
