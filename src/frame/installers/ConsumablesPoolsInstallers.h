// The level installers of item pools: which carried classes each level pools,
// in binding order (see ItemPoolsInstaller.h for what they do).
#pragma once

#include "frame/installers/ItemPoolsInstaller.h"
#include "items/CarriedGoods.h"
#include "items/CarriedMoney.h"

// Each class in the list adds a template field that must be filled, since BindPool throws on a
// null one. A class may be listed only once: its template is fetched from the tuple by type, and a
// duplicate would not compile.
class ConsumablesPoolsInstallerLevel1 final
    : public ItemPoolsInstaller<CarriedWheat, CarriedMilk, CarriedMoney, CarriedCorn, CarriedEgg, CarriedFlour,
                                CarriedBread, CarriedStrawberry, CarriedJam, CarriedYougurt> {};

// Same classes in the same order as Level1, but a separate list: a change to one does not reach
// the other.
class ConsumablesPoolsInstallerLevel final
    : public ItemPoolsInstaller<CarriedWheat, CarriedMilk, CarriedMoney, CarriedCorn, CarriedEgg, CarriedFlour,
                                CarriedBread, CarriedStrawberry, CarriedJam, CarriedYougurt> {};

// No money pool on this level.
class ConsumablesPoolsInstallerLevel2 final
    : public ItemPoolsInstaller<CarriedWheat, CarriedMilk, CarriedTomato, CarriedCoffee, CarriedFlour,
                                CarriedCoffeeBeans, CarriedKetchup, CarriedPizza, CarriedCheese> {};

class ConsumablesPoolBreadFabricInstaller final
    : public ItemPoolsInstaller<CarriedMoney, CarriedWheat, CarriedCorn, CarriedEgg, CarriedFlour, CarriedBread> {};

// Only the bills take the money pool size; the other eight classes share the general one.
class ConsumablesPoolCoffeeLevelInstaller final
    : public ItemPoolsInstaller<CarriedMoney, CarriedFlour, CarriedMuffin, CarriedCakePiece, CarriedHoneycomb,
                                CarriedFlower, CarriedTeaCup, CarriedCoffee, CarriedCoffeeBeans> {};

// With a money size of 20 and a general size of 5, this makes 20 + 5 × 5 = 45 copies up front.
class ConsumablesPoolIceCreamLevelInstaller final
    : public ItemPoolsInstaller<CarriedMoney, CarriedWheat, CarriedMilk, CarriedStrawberry, CarriedMilkShake,
                                CarriedIceCream> {};

class ConsumablesPoolPizzaFabricInstaller final
    : public ItemPoolsInstaller<CarriedMoney, CarriedTomato, CarriedFlour, CarriedKetchup, CarriedMushroom,
                                CarriedCheese, CarriedCheesePizza, CarriedTomatoPizza, CarriedMushroomPizza> {};
