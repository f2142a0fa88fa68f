// The item catalogue. The numbers are stored in scene data and save files:
// never renumber or reuse one.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/scene/FieldVisitor.h"

enum class ConsumableType : std::int32_t {
    Null = 0,
    Money = 1,
    Wheat = 2,
    Corn = 3,
    Egg = 4,
    Milk = 5,
    Flour = 6,
    Bread = 7,
    Strawberry = 8,
    Jam = 9,
    Yougurt = 10,
    Tomato = 11,
    Coffee = 12,
    Pizza = 13,
    CoffeeBeans = 14,
    Cheese = 15,
    Ketchup = 16,
    IceCream = 17,
    MilkShake = 18,
    Muffin = 19,
    CakePiece = 20,
    Honeycomb = 21,
    Flower = 22,
    TeaCup = 23,
    Mushroom = 24,
    TomatoPizza = 25,
    CheesePizza = 26,
    MushroomPizza = 27,
    All = 28,
};

// "Wheat" for ConsumableType::Wheat; "" for a number outside the catalogue.
std::string_view ConsumableTypeName(ConsumableType type);
std::optional<ConsumableType> ConsumableTypeFromName(std::string_view name);

// Scene files write kinds by name.
std::span<const engine::EnumEntry> EnumEntries(ConsumableType);
