// How each item kind reads at a glance: one colour and one simple glyph per
// kind, given by the kind's row of the item table (items/ConsumableType.h),
// drawn with ImGui's shapes wherever the window shows a kind on its own
// (an order bubble, an icon lying on a pad). The carried models in the scene
// files use the same colours.
#pragma once

#include <string_view>

#include "platform/math/Vector.h"

struct ImDrawList;
struct ImVec2;

namespace client {

enum class IconGlyph { Sheaf, Cob, Round, Bottle, Sack, Loaf, Jar, Cup, Slice, Bill, Flower, Cap };

struct ItemIcon {
    std::string_view kind;  // the item kind's name, as scene files write it
    engine::Color color;
    engine::Color accent;
    IconGlyph glyph;
};

// nullptr for a name that is no item kind.
const ItemIcon* FindItemIcon(std::string_view kind);

// On a light disc of `radius` points around `centre`.
void DrawItemIcon(ImDrawList& draw, const ImVec2& centre, float radius, const ItemIcon& icon);

}  // namespace client
