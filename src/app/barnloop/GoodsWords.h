// The catalogue's goods in a player's words, for what the runner prints.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// "wheat", "egg" / "eggs", "coffee beans" for a kind name of the catalogue
// ("Wheat", "Egg", "CoffeeBeans"); empty for a name that is no goods (Null,
// Money, All, or unknown).
std::string GoodsWords(std::string_view kindName, std::int64_t count);
