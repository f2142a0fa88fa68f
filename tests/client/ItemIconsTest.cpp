#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "client/ItemIcons.h"
#include "items/ConsumableType.h"

// Every item kind of the catalogue has an icon, and no two kinds look alike.
TEST(ItemIcons, EveryKindHasAnIconOfItsOwn) {
    std::set<std::tuple<int, int, int, int, int, int, int>> looks;
    int kinds = 0;
    for (const engine::EnumEntry& entry : EnumEntries(ConsumableType{})) {
        if (entry.name == "Null" || entry.name == "All") continue;
        ++kinds;
        const client::ItemIcon* icon = client::FindItemIcon(entry.name);
        ASSERT_NE(icon, nullptr) << entry.name;
        EXPECT_EQ(icon->kind, entry.name);
        const auto q = [](float v) { return static_cast<int>(v * 100.f + 0.5f); };
        const bool added = looks.insert({q(icon->color.r), q(icon->color.g), q(icon->color.b), q(icon->accent.r),
                                         q(icon->accent.g), q(icon->accent.b), static_cast<int>(icon->glyph)}).second;
        EXPECT_TRUE(added) << entry.name << " looks like another kind";
    }
    EXPECT_GE(kinds, 27);  // kinds are saved by number: the catalogue only grows
    EXPECT_EQ(client::FindItemIcon("Null"), nullptr);
    EXPECT_EQ(client::FindItemIcon("ring"), nullptr);
}
