#include "frame/GameComponents.h"
#include "platform/scene/ComponentRegistry.h"
#include "upgrades/FabricUpgrader.h"
#include "upgrades/PlayerUpgrader.h"
#include "upgrades/ShelfStorageUpgrader.h"
#include "upgrades/UpgradePanel.h"
#include "upgrades/UpgradePlate.h"
#include "upgrades/UpgradePlateSorter.h"

void RegisterUpgradesComponents(engine::ComponentRegistry& registry) {
    registry.Register<UpgradePanel>("UpgradePanel");
    registry.Register<UpgradePlate>("UpgradePlate");
    registry.Register<UpgradePlateSorter>("UpgradePlateSorter");
    registry.Register<FabricUpgrader>("FabricUpgrader");
    registry.Register<ShelfStorageUpgrader>("ShelfStorageUpgrader");
    registry.Register<PlayerUpgrader>("PlayerUpgrader");
}
