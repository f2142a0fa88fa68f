// Every scene component the game's scene files may name, engine ones included.
//
// One registration function per game folder, called from here in a fixed
// order; a new component class goes into its folder's function (or that
// folder gets one, added to the list in GameComponents.cpp). Authoring rules
// are registered by the same functions, next to their components.
#pragma once

namespace engine {
class ComponentRegistry;
}

void RegisterGameComponents(engine::ComponentRegistry& registry);

// Per folder; each registers its folder's components and authoring rules.
void RegisterFrameComponents(engine::ComponentRegistry& registry);
void RegisterItemsComponents(engine::ComponentRegistry& registry);
void RegisterStoragesComponents(engine::ComponentRegistry& registry);
void RegisterGatherersComponents(engine::ComponentRegistry& registry);
void RegisterMovementComponents(engine::ComponentRegistry& registry);
void RegisterPresentationComponents(engine::ComponentRegistry& registry);
void RegisterProductionComponents(engine::ComponentRegistry& registry);
void RegisterPurchasesComponents(engine::ComponentRegistry& registry);
void RegisterUpgradesComponents(engine::ComponentRegistry& registry);
void RegisterStaffComponents(engine::ComponentRegistry& registry);
void RegisterCustomersComponents(engine::ComponentRegistry& registry);
void RegisterProgressionComponents(engine::ComponentRegistry& registry);
void RegisterAnalyticsComponents(engine::ComponentRegistry& registry);
void RegisterCheatsComponents(engine::ComponentRegistry& registry);
