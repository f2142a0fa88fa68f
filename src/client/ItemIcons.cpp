/*
 * Builds a constant table of item icons from the item table's rows and draws them as a few flat
 * shapes on a light disc. FindItemIcon looks a kind up by name and hands out a pointer into that
 * table, which DrawItemIcon then takes for its glyph and two colours. Shapes are given in units
 * relative to the disc, so one set of numbers serves every size.
 */
#include "client/ItemIcons.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "items/ConsumableType.h"

namespace client {

namespace {

// From the money and goods rows of the item table.
#define BARNLOOP_ICON_RGB(r, g, b) engine::Color(r, g, b)
// `color` and `accent` must be parenthesised triples in the item table: placed after
// BARNLOOP_ICON_RGB they become its argument list. The trailing comma makes each row one element
// of the array.
#define BARNLOOP_MONEY_ICON(name, number, glyph, color, accent) \
    ItemIcon{#name, BARNLOOP_ICON_RGB color, BARNLOOP_ICON_RGB accent, IconGlyph::glyph},
#define BARNLOOP_GOODS_ICON(name, number, one, many, glyph, color, accent) \
    BARNLOOP_MONEY_ICON(name, number, glyph, color, accent)
// The rows are expanded here, so the helper macros have to stay defined up to this line.
constexpr ItemIcon kIcons[] = {BARNLOOP_ITEM_KINDS(BARNLOOP_ITEM_SKIP, BARNLOOP_MONEY_ICON, BARNLOOP_GOODS_ICON)};
#undef BARNLOOP_GOODS_ICON
#undef BARNLOOP_MONEY_ICON
#undef BARNLOOP_ICON_RGB

ImU32 Col(engine::Color c) {
    const auto channel = [](float v) { return static_cast<int>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    return IM_COL32(channel(c.r), channel(c.g), channel(c.b), 255);
}

}  // namespace

// The match is exact, case included. The table lives as long as the program, so the pointer may be
// kept.
const ItemIcon* FindItemIcon(std::string_view kind) {
    for (const ItemIcon& icon : kIcons) {
        if (icon.kind == kind) return &icon;
    }
    return nullptr;
}

void DrawItemIcon(ImDrawList& draw, const ImVec2& c, float r, const ItemIcon& icon) {
    const ImU32 main = Col(icon.color), accent = Col(icon.accent);
    draw.AddCircleFilled(c, r, IM_COL32(255, 250, 240, 235), 24);
    draw.AddCircle(c, r, IM_COL32(90, 60, 35, 200), 24, 1.5f);
    // Glyph coordinates are multiples of `s`, with y down. For r = 20, s is 12.4 and at(0, 0.9)
    // lies 11.16 points below the centre. A point stays on the disc while its distance from the
    // centre is under about 1.6 units.
    const float s = r * 0.62f;
    const auto at = [&](float x, float y) { return ImVec2(c.x + x * s, c.y + y * s); };
    // Without a default, compilers can warn when a new glyph has no case; until it gets one, only
    // the bare disc appears.
    switch (icon.glyph) {
        case IconGlyph::Sheaf:
            for (float x : {-0.45f, 0.f, 0.45f}) {
                // Halving x at the foot draws the stalks together: the outer ones run from 0.225
                // at the bottom to 0.45 at the top. Line widths are in points and don't grow with
                // the icon.
                draw.AddLine(at(x * 0.5f, 0.9f), at(x, -0.2f), accent, 2.f);
                draw.AddCircleFilled(at(x, -0.45f), 0.28f * s, main, 10);
            }
            break;
        case IconGlyph::Cob:
            draw.AddCircleFilled(at(0.f, -0.1f), 0.45f * s, main, 12);
            draw.AddCircleFilled(at(0.f, 0.35f), 0.4f * s, main, 12);
            draw.AddTriangleFilled(at(-0.6f, 0.9f), at(0.f, 0.1f), at(-0.1f, 0.9f), accent);
            draw.AddTriangleFilled(at(0.6f, 0.9f), at(0.f, 0.1f), at(0.1f, 0.9f), accent);
            break;
        case IconGlyph::Round:
            draw.AddCircleFilled(at(0.f, 0.1f), 0.72f * s, main, 16);
            draw.AddCircleFilled(at(0.f, -0.62f), 0.22f * s, accent, 8);
            break;
        case IconGlyph::Bottle:
            draw.AddRectFilled(at(-0.45f, -0.3f), at(0.45f, 0.9f), main, 0.2f * s);
            draw.AddRectFilled(at(-0.22f, -0.9f), at(0.22f, -0.3f), accent);
            draw.AddRectFilled(at(-0.45f, 0.2f), at(0.45f, 0.5f), accent);
            break;
        case IconGlyph::Sack:
            // The body's top reaches -0.5 and the neck goes down to -0.4, so the two overlap
            // without a gap.
            draw.AddCircleFilled(at(0.f, 0.2f), 0.7f * s, main, 16);
            draw.AddRectFilled(at(-0.3f, -0.85f), at(0.3f, -0.4f), main);
            draw.AddLine(at(-0.35f, -0.42f), at(0.35f, -0.42f), accent, 3.f);
            break;
        case IconGlyph::Loaf:
            draw.AddRectFilled(at(-0.9f, -0.4f), at(0.9f, 0.55f), main, 0.45f * s);
            for (float x : {-0.4f, 0.f, 0.4f}) draw.AddLine(at(x - 0.1f, -0.25f), at(x + 0.15f, 0.3f), accent, 2.f);
            break;
        case IconGlyph::Jar:
            draw.AddRectFilled(at(-0.6f, -0.45f), at(0.6f, 0.9f), main, 0.25f * s);
            draw.AddRectFilled(at(-0.7f, -0.85f), at(0.7f, -0.45f), accent, 0.1f * s);
            break;
        case IconGlyph::Cup:
            draw.AddQuadFilled(at(-0.7f, -0.5f), at(0.7f, -0.5f), at(0.5f, 0.9f), at(-0.5f, 0.9f), main);
            draw.AddRectFilled(at(-0.78f, -0.8f), at(0.78f, -0.5f), accent, 0.1f * s);
            break;
        case IconGlyph::Slice:
            draw.AddTriangleFilled(at(-0.8f, -0.6f), at(0.8f, -0.6f), at(0.f, 0.9f), main);
            draw.AddRectFilled(at(-0.85f, -0.85f), at(0.85f, -0.55f), accent, 0.1f * s);
            break;
        case IconGlyph::Bill:
            draw.AddRectFilled(at(-0.9f, -0.5f), at(0.9f, 0.5f), main, 0.1f * s);
            draw.AddCircleFilled(at(0.f, 0.f), 0.3f * s, accent, 12);
            break;
        case IconGlyph::Flower:
            for (int i = 0; i < 5; ++i) {
                const float a = 2.f * std::numbers::pi_v<float> * static_cast<float>(i) / 5.f;
                draw.AddCircleFilled(at(0.45f * std::cos(a), 0.45f * std::sin(a)), 0.32f * s, main, 10);
            }
            // Drawn last to cover the petals' inner ends, which come within 0.13 of the centre.
            draw.AddCircleFilled(c, 0.28f * s, accent, 10);
            break;
        case IconGlyph::Cap:
            draw.AddRectFilled(at(-0.3f, 0.f), at(0.3f, 0.9f), accent, 0.1f * s);
            // With y down, the arc from pi to two pi passes over the top, and the fill closes it
            // with a straight lower edge at 0.05. The stem starts at 0 and is drawn before, so the
            // cap hides its upper end.
            draw.PathArcTo(at(0.f, 0.05f), 0.85f * s, std::numbers::pi_v<float>, 2.f * std::numbers::pi_v<float>, 16);
            draw.PathFillConvex(main);
            break;
    }
}

}  // namespace client
