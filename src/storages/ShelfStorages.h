// One shelf class per kind of goods the shops sell; each is a ShelfStorage of
// its carried class and adds nothing else.
#pragma once

#include "items/CarriedGoods.h"
#include "storages/ShelfStorage.h"

// Gives each carried class its own distinct shelf type, so that it can be registered as a separate
// component although its behaviour comes from the ShelfStorage template. The classes are empty and
// final, so a change to the template reaches them all at once. StoragesComponents.cpp registers
// each one under its own name and uses Shelf::Carried to get back to the template base. A new kind
// of goods therefore needs a class here and a RegisterShelf call there.
class BreadShelfStorage final : public ShelfStorage<CarriedBread> {};
class CheesePizzaShelfStorage final : public ShelfStorage<CarriedCheesePizza> {};
class CheeseShelfStorage final : public ShelfStorage<CarriedCheese> {};
class CoffeeBeansShelfStorage final : public ShelfStorage<CarriedCoffeeBeans> {};
class CoffeeShelfStorage final : public ShelfStorage<CarriedCoffee> {};
class CornShelfStorage final : public ShelfStorage<CarriedCorn> {};
class EggShelfStorage final : public ShelfStorage<CarriedEgg> {};
class FlourShelfStorage final : public ShelfStorage<CarriedFlour> {};
class JamShelfStorage final : public ShelfStorage<CarriedJam> {};
class KetchupShelfStorage final : public ShelfStorage<CarriedKetchup> {};
class MilkShelfStorage final : public ShelfStorage<CarriedMilk> {};
class MushroomPizzaShelfStorage final : public ShelfStorage<CarriedMushroomPizza> {};
class MushroomShelfStorage final : public ShelfStorage<CarriedMushroom> {};
class PizzaShelfStorage final : public ShelfStorage<CarriedPizza> {};
class StrawberryShelfStorage final : public ShelfStorage<CarriedStrawberry> {};
class TomatoPizzaShelfStorage final : public ShelfStorage<CarriedTomatoPizza> {};
class TomatoShelfStorage final : public ShelfStorage<CarriedTomato> {};
class WheatShelfStorage final : public ShelfStorage<CarriedWheat> {};
class YougurtShelfStorage final : public ShelfStorage<CarriedYougurt> {};
