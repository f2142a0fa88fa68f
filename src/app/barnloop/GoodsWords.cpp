/*
 * Turns a catalogue kind name into the words shown to a player, choosing between singular and
 * plural by the count. The name is first converted to a ConsumableType, which is then looked up in
 * a fixed table from the front. The result holds the words only, without the number.
 */
#include "GoodsWords.h"

#include "items/ConsumableType.h"

namespace {

// One row of the table. The pointers refer to string literals, which last for the whole run.
struct Words {
    ConsumableType kind;
    const char* one;
    const char* many;
};

// Uncountable goods say the same for one and many.
constexpr Words kWords[] = {
    {ConsumableType::Wheat, "wheat", "wheat"},
    {ConsumableType::Corn, "corn", "corn"},
    {ConsumableType::Egg, "egg", "eggs"},
    {ConsumableType::Milk, "milk", "milk"},
    {ConsumableType::Flour, "flour", "flour"},
    {ConsumableType::Bread, "bread", "bread"},
    {ConsumableType::Strawberry, "strawberry", "strawberries"},
    {ConsumableType::Jam, "jam", "jam"},
    {ConsumableType::Yougurt, "yogurt", "yogurt"},
    {ConsumableType::Tomato, "tomato", "tomatoes"},
    {ConsumableType::Coffee, "coffee", "coffee"},
    {ConsumableType::Pizza, "pizza", "pizzas"},
    {ConsumableType::CoffeeBeans, "coffee beans", "coffee beans"},
    {ConsumableType::Cheese, "cheese", "cheese"},
    {ConsumableType::Ketchup, "ketchup", "ketchup"},
    {ConsumableType::IceCream, "ice cream", "ice cream"},
    {ConsumableType::MilkShake, "milkshake", "milkshakes"},
    {ConsumableType::Muffin, "muffin", "muffins"},
    {ConsumableType::CakePiece, "piece of cake", "pieces of cake"},
    {ConsumableType::Honeycomb, "honeycomb", "honeycombs"},
    {ConsumableType::Flower, "flower", "flowers"},
    {ConsumableType::TeaCup, "cup of tea", "cups of tea"},
    {ConsumableType::Mushroom, "mushroom", "mushrooms"},
    {ConsumableType::TomatoPizza, "tomato pizza", "tomato pizzas"},
    {ConsumableType::CheesePizza, "cheese pizza", "cheese pizzas"},
    {ConsumableType::MushroomPizza, "mushroom pizza", "mushroom pizzas"},
};

}  // namespace

std::string GoodsWords(std::string_view kindName, std::int64_t count) {
    const std::optional<ConsumableType> kind = ConsumableTypeFromName(kindName);
    // An unknown name stops here, while a known kind without a row runs through the loop to the
    // last return. Both give an empty string, so a new kind stays without words until it has a row
    // above.
    if (!kind) return {};
    for (const Words& w : kWords) {
        // Exactly 1 takes the singular; every other count, 0 included, takes the plural. "Egg"
        // with 1 gives "egg", and with 0 or 3 gives "eggs".
        if (w.kind == *kind) return count == 1 ? w.one : w.many;
    }
    return {};
}
