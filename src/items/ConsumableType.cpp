#include "items/ConsumableType.h"

#include <array>

namespace {
constexpr std::array<std::string_view, 29> kNames{
    "Null",       "Money",     "Wheat",     "Corn",        "Egg",         "Milk",      "Flour",    "Bread",
    "Strawberry", "Jam",       "Yougurt",   "Tomato",      "Coffee",      "Pizza",     "CoffeeBeans", "Cheese",
    "Ketchup",    "IceCream",  "MilkShake", "Muffin",      "CakePiece",   "Honeycomb", "Flower",   "TeaCup",
    "Mushroom",   "TomatoPizza", "CheesePizza", "MushroomPizza", "All"};
}

std::span<const engine::EnumEntry> EnumEntries(ConsumableType) {
    static const auto entries = [] {
        std::array<engine::EnumEntry, kNames.size()> list{};
        for (std::size_t i = 0; i < kNames.size(); ++i) list[i] = {static_cast<std::int64_t>(i), kNames[i]};
        return list;
    }();
    return entries;
}

std::string_view ConsumableTypeName(ConsumableType type) {
    const auto index = static_cast<std::int32_t>(type);
    if (index < 0 || index >= static_cast<std::int32_t>(kNames.size())) return {};
    return kNames[static_cast<std::size_t>(index)];
}

std::optional<ConsumableType> ConsumableTypeFromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) return static_cast<ConsumableType>(i);
    }
    return std::nullopt;
}
