// The item catalogue. The numbers are stored in scene data and save files:
// never renumber or reuse one.
//
// The kinds are listed once, in BARNLOOP_CONSUMABLE_TYPES: the enumeration and
// its name table are both made from that list, so a kind cannot get one and
// miss the other; the build fails unless the numbers run 0, 1, 2 ... in list
// order. A new kind goes last, with the next free number (All keeps its 28),
// then follows the item-kind recipe of docs/ARCHITECTURE.md (its carried
// class, its registration, its pools; tests/items/ItemKindTest.cpp checks them).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/scene/FieldVisitor.h"

#define BARNLOOP_CONSUMABLE_TYPES(KIND) \
    KIND(Null, 0)                       \
    KIND(Money, 1)                      \
    KIND(Wheat, 2)                      \
    KIND(Corn, 3)                       \
    KIND(Egg, 4)                        \
    KIND(Milk, 5)                       \
    KIND(Flour, 6)                      \
    KIND(Bread, 7)                      \
    KIND(Strawberry, 8)                 \
    KIND(Jam, 9)                        \
    KIND(Yougurt, 10)                   \
    KIND(Tomato, 11)                    \
    KIND(Coffee, 12)                    \
    KIND(Pizza, 13)                     \
    KIND(CoffeeBeans, 14)               \
    KIND(Cheese, 15)                    \
    KIND(Ketchup, 16)                   \
    KIND(IceCream, 17)                  \
    KIND(MilkShake, 18)                 \
    KIND(Muffin, 19)                    \
    KIND(CakePiece, 20)                 \
    KIND(Honeycomb, 21)                 \
    KIND(Flower, 22)                    \
    KIND(TeaCup, 23)                    \
    KIND(Mushroom, 24)                  \
    KIND(TomatoPizza, 25)               \
    KIND(CheesePizza, 26)               \
    KIND(MushroomPizza, 27)             \
    KIND(All, 28)

enum class ConsumableType : std::int32_t {
#define BARNLOOP_KIND_ENUMERATOR(name, number) name = number,
    BARNLOOP_CONSUMABLE_TYPES(BARNLOOP_KIND_ENUMERATOR)
#undef BARNLOOP_KIND_ENUMERATOR
};

// "Wheat" for ConsumableType::Wheat; "" for a number outside the catalogue.
std::string_view ConsumableTypeName(ConsumableType type);
std::optional<ConsumableType> ConsumableTypeFromName(std::string_view name);

// Scene files write kinds by name.
std::span<const engine::EnumEntry> EnumEntries(ConsumableType);
