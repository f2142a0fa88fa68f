// The item table: every item kind in one row, and everything a kind is made
// of is derived from its row. The numbers are stored in scene data and save
// files: never renumber or reuse one.
//
// A row is one of
//   MARK(Name, number)   a kind no item carries (Null, All);
//   MONEY(Name, number, glyph, (colour), (accent))  the bills, whose carried
//                        class (CarriedMoney) has a file of its own;
//   GOODS(Name, number, "one", "many", glyph, (colour), (accent))  goods: the
//                        carried class `CarriedName` (CarriedGoods.h) and its
//                        registration under that name, the words the run's
//                        summary uses for one and for many, and the icon the
//                        window draws (a glyph of client/ItemIcons.h and two
//                        colours, red, green, blue from 0 to 1).
// The enumeration and the name table are made from every row; the build fails
// unless the numbers run 0, 1, 2 ... in list order. A new kind goes last, with
// the next free number (All keeps its 28); the item-kind recipe of
// docs/ARCHITECTURE.md says what else it takes (its pools, its level data).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/scene/FieldVisitor.h"

#define BARNLOOP_ITEM_KINDS(MARK, MONEY, GOODS)                                                                       \
    MARK(Null, 0)                                                                                                     \
    MONEY(Money, 1, Bill, (0.3f, 0.72f, 0.32f), (0.78f, 0.92f, 0.7f))                                                 \
    GOODS(Wheat, 2, "wheat", "wheat", Sheaf, (0.93f, 0.78f, 0.3f), (0.72f, 0.6f, 0.2f))                               \
    GOODS(Corn, 3, "corn", "corn", Cob, (1.f, 0.84f, 0.1f), (0.35f, 0.62f, 0.2f))                                     \
    GOODS(Egg, 4, "egg", "eggs", Round, (0.98f, 0.93f, 0.82f), (0.8f, 0.7f, 0.55f))                                   \
    GOODS(Milk, 5, "milk", "milk", Bottle, (0.97f, 0.97f, 0.95f), (0.25f, 0.45f, 0.9f))                               \
    GOODS(Flour, 6, "flour", "flour", Sack, (0.93f, 0.91f, 0.86f), (0.3f, 0.5f, 0.85f))                               \
    GOODS(Bread, 7, "bread", "bread", Loaf, (0.78f, 0.5f, 0.22f), (0.9f, 0.68f, 0.38f))                               \
    GOODS(Strawberry, 8, "strawberry", "strawberries", Round, (0.88f, 0.1f, 0.18f), (0.3f, 0.65f, 0.2f))              \
    GOODS(Jam, 9, "jam", "jam", Jar, (0.62f, 0.05f, 0.2f), (0.9f, 0.75f, 0.3f))                                       \
    GOODS(Yougurt, 10, "yogurt", "yogurt", Cup, (0.96f, 0.95f, 0.92f), (0.95f, 0.5f, 0.7f))                           \
    GOODS(Tomato, 11, "tomato", "tomatoes", Round, (0.95f, 0.25f, 0.15f), (0.3f, 0.6f, 0.2f))                         \
    GOODS(Coffee, 12, "coffee", "coffee", Cup, (0.45f, 0.28f, 0.16f), (0.96f, 0.95f, 0.92f))                          \
    GOODS(Pizza, 13, "pizza", "pizzas", Slice, (0.95f, 0.75f, 0.35f), (0.85f, 0.25f, 0.15f))                          \
    GOODS(CoffeeBeans, 14, "coffee beans", "coffee beans", Sack, (0.35f, 0.2f, 0.1f), (0.55f, 0.35f, 0.2f))           \
    GOODS(Cheese, 15, "cheese", "cheese", Slice, (1.f, 0.8f, 0.25f), (0.9f, 0.65f, 0.15f))                            \
    GOODS(Ketchup, 16, "ketchup", "ketchup", Bottle, (0.8f, 0.08f, 0.08f), (0.96f, 0.95f, 0.92f))                     \
    GOODS(IceCream, 17, "ice cream", "ice cream", Cap, (0.98f, 0.8f, 0.85f), (0.85f, 0.62f, 0.35f))                   \
    GOODS(MilkShake, 18, "milkshake", "milkshakes", Cup, (0.95f, 0.7f, 0.8f), (0.96f, 0.95f, 0.92f))                  \
    GOODS(Muffin, 19, "muffin", "muffins", Cap, (0.6f, 0.36f, 0.2f), (0.95f, 0.85f, 0.7f))                            \
    GOODS(CakePiece, 20, "piece of cake", "pieces of cake", Slice, (0.98f, 0.9f, 0.8f), (0.9f, 0.3f, 0.45f))          \
    GOODS(Honeycomb, 21, "honeycomb", "honeycombs", Jar, (0.98f, 0.7f, 0.1f), (0.8f, 0.5f, 0.05f))                    \
    GOODS(Flower, 22, "flower", "flowers", Flower, (0.95f, 0.45f, 0.75f), (1.f, 0.9f, 0.3f))                          \
    GOODS(TeaCup, 23, "cup of tea", "cups of tea", Cup, (0.7f, 0.85f, 0.6f), (0.96f, 0.95f, 0.92f))                   \
    GOODS(Mushroom, 24, "mushroom", "mushrooms", Cap, (0.85f, 0.3f, 0.2f), (0.97f, 0.93f, 0.85f))                     \
    GOODS(TomatoPizza, 25, "tomato pizza", "tomato pizzas", Slice, (0.95f, 0.75f, 0.35f), (0.95f, 0.25f, 0.15f))      \
    GOODS(CheesePizza, 26, "cheese pizza", "cheese pizzas", Slice, (0.95f, 0.75f, 0.35f), (1.f, 0.85f, 0.3f))         \
    GOODS(MushroomPizza, 27, "mushroom pizza", "mushroom pizzas", Slice, (0.95f, 0.75f, 0.35f), (0.6f, 0.45f, 0.35f)) \
    MARK(All, 28)                                                                                                    

// For a row kind that an expansion leaves out, and the goods rows alone.
#define BARNLOOP_ITEM_SKIP(...)
#define BARNLOOP_EACH_GOODS(GOODS) BARNLOOP_ITEM_KINDS(BARNLOOP_ITEM_SKIP, BARNLOOP_ITEM_SKIP, GOODS)

enum class ConsumableType : std::int32_t {
#define BARNLOOP_KIND_ENUMERATOR(name, number, ...) name = number,
    BARNLOOP_ITEM_KINDS(BARNLOOP_KIND_ENUMERATOR, BARNLOOP_KIND_ENUMERATOR, BARNLOOP_KIND_ENUMERATOR)
#undef BARNLOOP_KIND_ENUMERATOR
};

// "Wheat" for ConsumableType::Wheat; "" for a number outside the catalogue.
std::string_view ConsumableTypeName(ConsumableType type);
std::optional<ConsumableType> ConsumableTypeFromName(std::string_view name);

// Scene files write kinds by name.
std::span<const engine::EnumEntry> EnumEntries(ConsumableType);
