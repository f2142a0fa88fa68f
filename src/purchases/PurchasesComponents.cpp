/*
 * Registers the purchase components under the names the registry knows them by, each name the same
 * as its class. BaseBuyPlace is left out because its pure virtual methods mean it cannot be
 * created itself.
 */
#include "platform/scene/ComponentRegistry.h"
#include "purchases/BuildPlace.h"
#include "purchases/BuyFarmPlace.h"
#include "purchases/HiringWorkerPlace.h"
#include "purchases/PlayerStandingActivationZone.h"
#include "purchases/ScaleZone.h"
#include "purchases/TriggerActivationZone.h"

void RegisterPurchasesComponents(engine::ComponentRegistry& registry) {
    registry.Register<PlayerStandingActivationZone>("PlayerStandingActivationZone");
    registry.Register<ScaleZone>("ScaleZone");
    registry.Register<TriggerActivationZone>("TriggerActivationZone");
    registry.Register<BuildPlace>("BuildPlace");
    registry.Register<HiringWorkerPlace>("HiringWorkerPlace");
    registry.Register<BuyFarmPlace>("BuyFarmPlace");
}
