/*
 * Expands the item table into one constant array of names and numbers, which the scene-field
 * entries and both name conversions read.
 */
#include "items/ConsumableType.h"

#include <array>
#include <cstddef>

namespace {

struct KindEntry {
    std::string_view name;
    std::int32_t number;
};

// One macro serves all three row kinds: the words, glyph and colours fall into the ignored `...`.
constexpr std::array kKinds{
#define BARNLOOP_KIND_ENTRY(name, number, ...) KindEntry{#name, number},
    BARNLOOP_ITEM_KINDS(BARNLOOP_KIND_ENTRY, BARNLOOP_KIND_ENTRY, BARNLOOP_KIND_ENTRY)
#undef BARNLOOP_KIND_ENTRY
};

// Names are looked up by number: the list runs 0, 1, 2 ... without a gap or a repeat.
constexpr bool NumberedInOrder() {
    for (std::size_t i = 0; i < kKinds.size(); ++i) {
        if (kKinds[i].number != static_cast<std::int32_t>(i)) return false;
    }
    return true;
}
static_assert(NumberedInOrder(), "the kinds are numbered 0, 1, 2 ... in list order");

}  // namespace

std::span<const engine::EnumEntry> EnumEntries(ConsumableType) {
    // Static, so the returned span stays valid after the call.
    static const auto entries = [] {
        std::array<engine::EnumEntry, kKinds.size()> list{};
        for (std::size_t i = 0; i < kKinds.size(); ++i) list[i] = {kKinds[i].number, kKinds[i].name};
        return list;
    }();
    return entries;
}

std::string_view ConsumableTypeName(ConsumableType type) {
    const auto index = static_cast<std::int32_t>(type);
    // Checked before indexing: -1 and 29 give an empty view, 28 still gives "All".
    if (index < 0 || index >= static_cast<std::int32_t>(kKinds.size())) return {};
    return kKinds[static_cast<std::size_t>(index)].name;
}

std::optional<ConsumableType> ConsumableTypeFromName(std::string_view name) {
    // The match is exact and case-sensitive: "Wheat" gives number 2, "wheat" gives nullopt.
    for (const KindEntry& kind : kKinds) {
        if (kind.name == name) return static_cast<ConsumableType>(kind.number);
    }
    return std::nullopt;
}
