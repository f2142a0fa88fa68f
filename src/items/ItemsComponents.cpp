#include "items/CarriedGoods.h"
#include "items/CarriedMaxIdentifier.h"
#include "items/CarriedMoney.h"
#include "items/Money.h"
#include "items/Order.h"
#include "items/Plants.h"
#include "platform/scene/ComponentRegistry.h"

void RegisterItemsComponents(engine::ComponentRegistry& registry) {
    registry.Register<Order>("Order");
    registry.Register<CarriedWheat>("CarriedWheat");
    registry.Register<CarriedCorn>("CarriedCorn");
    registry.Register<CarriedEgg>("CarriedEgg");
    registry.Register<CarriedMilk>("CarriedMilk");
    registry.Register<CarriedFlour>("CarriedFlour");
    registry.Register<CarriedBread>("CarriedBread");
    registry.Register<CarriedStrawberry>("CarriedStrawberry");
    registry.Register<CarriedJam>("CarriedJam");
    registry.Register<CarriedYougurt>("CarriedYougurt");
    registry.Register<CarriedTomato>("CarriedTomato");
    registry.Register<CarriedCoffee>("CarriedCoffee");
    registry.Register<CarriedPizza>("CarriedPizza");
    registry.Register<CarriedCoffeeBeans>("CarriedCoffeeBeans");
    registry.Register<CarriedCheese>("CarriedCheese");
    registry.Register<CarriedKetchup>("CarriedKetchup");
    registry.Register<CarriedIceCream>("CarriedIceCream");
    registry.Register<CarriedMilkShake>("CarriedMilkShake");
    registry.Register<CarriedMuffin>("CarriedMuffin");
    registry.Register<CarriedCakePiece>("CarriedCakePiece");
    registry.Register<CarriedHoneycomb>("CarriedHoneycomb");
    registry.Register<CarriedFlower>("CarriedFlower");
    registry.Register<CarriedTeaCup>("CarriedTeaCup");
    registry.Register<CarriedMushroom>("CarriedMushroom");
    registry.Register<CarriedTomatoPizza>("CarriedTomatoPizza");
    registry.Register<CarriedCheesePizza>("CarriedCheesePizza");
    registry.Register<CarriedMushroomPizza>("CarriedMushroomPizza");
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
