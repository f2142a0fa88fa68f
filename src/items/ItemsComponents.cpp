/*
 * Registers the item components under their type names, generating the goods' carried classes from
 * the item table.
 */
#include "items/CarriedGoods.h"
#include "items/CarriedMaxIdentifier.h"
#include "items/CarriedMoney.h"
#include "items/Money.h"
#include "items/Order.h"
#include "items/Plants.h"
#include "platform/scene/ComponentRegistry.h"

void RegisterItemsComponents(engine::ComponentRegistry& registry) {
    registry.Register<Order>("Order");
// The adjacent literals join, so the Wheat row becomes Register<CarriedWheat>("CarriedWheat").
#define BARNLOOP_REGISTER_CARRIED(name, ...) registry.Register<Carried##name>("Carried" #name);
    // Only GOODS rows expand here; the Money row is skipped, hence the separate CarriedMoney line.
    BARNLOOP_EACH_GOODS(BARNLOOP_REGISTER_CARRIED)
#undef BARNLOOP_REGISTER_CARRIED
    registry.Register<CarriedMoney>("CarriedMoney");
    registry.Register<CarriedMaxIdentifier>("CarriedMaxIdentifier");

    registry.Register<Wheat>("Wheat");
    registry.Register<Corn>("Corn");
    registry.Register<Strawberry>("Strawberry");
    registry.Register<Tomato>("Tomato");
    registry.Register<Mushroom>("Mushroom");
    registry.Register<Flower>("Flower");
    registry.Register<CoffeeBeans>("CoffeeBeans");
    registry.Register<Money>("Money");
}
