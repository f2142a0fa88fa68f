/*
 * Makes the production components creatable by name: each Register call ties a class to the string
 * given beside it. The fabrics come first, then the progress ring, and last the authoring rules
 * are added to the same registry. A fabric class that is not listed here gets no name from this
 * function.
 */
#include "platform/scene/ComponentRegistry.h"
#include "production/CarFabrics.h"
#include "production/CheeseFabric.h"
#include "production/CoffeeFabric.h"
#include "production/EggFabric.h"
#include "production/FabricProgressRing.h"
#include "production/Fabrics.h"
#include "production/MilkFabric.h"

// The strings are the type names a scene file uses, so changing one breaks scenes that name it,
// even though the code still compiles.
void RegisterProductionComponents(engine::ComponentRegistry& registry) {
    registry.Register<BreadFabric>("BreadFabric");
    registry.Register<CakePieceFabric>("CakePieceFabric");
    registry.Register<CheesePizzaFabric>("CheesePizzaFabric");
    registry.Register<MuffinFabric>("MuffinFabric");
    registry.Register<MushroomPizzaFabric>("MushroomPizzaFabric");
    registry.Register<PizzaFabric>("PizzaFabric");
    registry.Register<TeaCupFabric>("TeaCupFabric");
    registry.Register<TomatoPizzaFabric>("TomatoPizzaFabric");
    registry.Register<FlourFabric>("FlourFabric");
    registry.Register<HoneyFabric>("HoneyFabric");
    registry.Register<IceCreamFabric>("IceCreamFabric");
    registry.Register<YougurtFabric>("YougurtFabric");
    registry.Register<JamFabric>("JamFabric");
    registry.Register<KetchupFabric>("KetchupFabric");
    registry.Register<MilkShakeFabric>("MilkShakeFabric");
    registry.Register<CheeseFabric>("CheeseFabric");
    registry.Register<CoffeeFabric>("CoffeeFabric");
    registry.Register<EggFabric>("EggFabric");
    registry.Register<MilkFabric>("MilkFabric");
    registry.Register<CarCheeseFabric>("CarCheeseFabric");
    registry.Register<CarFlourFabric>("CarFlourFabric");
    registry.Register<CarMilkFabric>("CarMilkFabric");
    registry.Register<FabricProgressRing>("FabricProgressRing");
    AddFabricAuthoringRules(registry);
    AddMilkFabricAuthoringRules(registry);
}
