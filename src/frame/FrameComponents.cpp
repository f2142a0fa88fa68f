/*
 * Ties the type names written in scene data to the classes for booting, level switching, pool
 * installing, binding and advertisement buttons. Each string has to match the name the scene data
 * uses, so changing one here means changing the scenes that name it. Checks that belong to a
 * component are added next to its registration, either through its own AddAuthoringRules or as a
 * rule written in place.
 */
#include "frame/GameComponents.h"
#include "frame/boot/Preload.h"
#include "frame/boot/Transition.h"
#include "frame/level/Level.h"
#include "frame/installers/BindInstaller.h"
#include "frame/installers/ConsumablesPoolsInstallers.h"
#include "frame/installers/NPCPoolsInstaller.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "frame/ads/AdButton.h"

void RegisterFrameComponents(engine::ComponentRegistry& registry) {
    registry.Register<ConsumablesPoolsInstallerLevel1>("ConsumablesPoolsInstallerLevel1");
    registry.Register<ConsumablesPoolsInstallerLevel>("ConsumablesPoolsInstallerLevel");
    registry.Register<ConsumablesPoolsInstallerLevel2>("ConsumablesPoolsInstallerLevel2");
    registry.Register<ConsumablesPoolBreadFabricInstaller>("ConsumablesPoolBreadFabricInstaller");
    registry.Register<ConsumablesPoolCoffeeLevelInstaller>("ConsumablesPoolCoffeeLevelInstaller");
    registry.Register<ConsumablesPoolIceCreamLevelInstaller>("ConsumablesPoolIceCreamLevelInstaller");
    registry.Register<ConsumablesPoolPizzaFabricInstaller>("ConsumablesPoolPizzaFabricInstaller");
    registry.Register<NPCPoolsInstaller>("NPCPoolsInstaller");
    registry.Register<BindInstaller>("BindInstaller");
    registry.Register<Preload>("Preload");
    registry.Register<Transition>("Transition");
    BindInstaller::AddAuthoringRules(registry);
    registry.Register<AdButton>("AdButton");
    AdButton::AddAuthoringRules(registry);
    registry.Register<Level>("Level");
    // An unset button reaches Require as nullptr and passes, so a level may leave the control out.
    // A button whose object has no AdButton is reported under _openRewardDoubleButton.
    registry.AddRule<Level>("the first visit's doubled take pays with an advertisement", [](Level& map, engine::AuthoringContext& context) {
        const engine::Button* twice = map.OpenRewardDoubleButton();
        AdButton::Require(context, "_openRewardDoubleButton", twice ? &twice->gameObject() : nullptr);
    });
}
