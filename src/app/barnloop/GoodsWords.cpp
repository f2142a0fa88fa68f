#include "GoodsWords.h"

#include "items/ConsumableType.h"

namespace {

// One row of the table. The pointers refer to string literals, which last for the whole run.
struct Words {
    ConsumableType kind;
    const char* one;
    const char* many;
};

// From the goods rows of the item table; uncountable goods say the same for one and many.
constexpr Words kWords[] = {
#define BARNLOOP_GOODS_WORDS(name, number, one, many, ...) {ConsumableType::name, one, many},
    BARNLOOP_EACH_GOODS(BARNLOOP_GOODS_WORDS)
#undef BARNLOOP_GOODS_WORDS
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
