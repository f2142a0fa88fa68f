// The field crops: each yields items of one carried class.
#pragma once

#include "items/BaseConsumableObject.h"
#include "items/CarriedGoods.h"

// The template argument alone sets what a crop yields, so the classes need no body. A new crop
// also needs an entry in RegisterItemsComponents to be known by name.
class Wheat final : public BaseConsumableObjectOf<CarriedWheat> {};
class Corn final : public BaseConsumableObjectOf<CarriedCorn> {};
class Strawberry final : public BaseConsumableObjectOf<CarriedStrawberry> {};
class Tomato final : public BaseConsumableObjectOf<CarriedTomato> {};
class Mushroom final : public BaseConsumableObjectOf<CarriedMushroom> {};
class Flower final : public BaseConsumableObjectOf<CarriedFlower> {};
class CoffeeBeans final : public BaseConsumableObjectOf<CarriedCoffeeBeans> {};
