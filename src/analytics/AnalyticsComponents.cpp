/*
 * Ties the names "Analizer", "Statora" and "VexilManager" to their component types in the registry
 * it is given.
 */
#include "analytics/Analizer.h"
#include "analytics/Statora.h"
#include "analytics/VexilManager.h"
#include "platform/scene/ComponentRegistry.h"

void RegisterAnalyticsComponents(engine::ComponentRegistry& registry) {
    registry.Register<Analizer>("Analizer");
    registry.Register<Statora>("Statora");
    registry.Register<VexilManager>("VexilManager");
}
