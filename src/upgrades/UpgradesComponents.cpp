/*
 * Puts the upgrade components into the registry, giving every type the text name it is registered
 * under. Two of the upgraders, the fabric's and the shelf storage's, also get a capacity rule,
 * added right after their own type. Nothing is created or checked here; the registry just receives
 * the types and the checks.
 */
#include "platform/scene/ComponentRegistry.h"
#include "upgrades/CashierUpgrader.h"
#include "upgrades/FabricUpgrader.h"
#include "upgrades/PlayerUpgrader.h"
#include "upgrades/ShelfStorageUpgrader.h"
#include "upgrades/UpgradeMenuOpener.h"
#include "upgrades/UpgradePanel.h"
#include "upgrades/UpgradePlate.h"
#include "upgrades/UpgradePlateSorter.h"

void RegisterUpgradesComponents(engine::ComponentRegistry& registry) {
    registry.Register<UpgradePanel>("UpgradePanel");
    registry.Register<UpgradePlate>("UpgradePlate");
    registry.Register<UpgradePlateSorter>("UpgradePlateSorter");
    registry.Register<FabricUpgrader>("FabricUpgrader");
    registry.Register<CashierUpgrader>("CashierUpgrader");
    // The sentence states what must hold, and the member function passed beside it is the check.
    registry.AddRule<FabricUpgrader>("a fabric's capacity table fits its storages' stacks", &FabricUpgrader::CheckCapacityFits);
    registry.Register<ShelfStorageUpgrader>("ShelfStorageUpgrader");
    registry.AddRule<ShelfStorageUpgrader>("a storage's capacity table fits its layout",
                                           &ShelfStorageUpgrader::CheckCapacityFits);
    registry.Register<PlayerUpgrader>("PlayerUpgrader");
    registry.Register<UpgradeMenuOpener>("UpgradeMenuOpener");
}
