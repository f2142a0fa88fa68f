/*
 * Maps item kind names to two colours and a glyph, and draws that glyph from plain ImGui shapes on
 * a light disc. Callers look a kind up with FindItemIcon, check for null, and pass the entry to
 * DrawItemIcon. The glyphs are laid out in a unit space around the disc's centre, so one radius
 * scales the shapes, while the line widths are fixed in points.
 */
#include "client/ItemIcons.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace client {

namespace {

// Each row holds the name, the main colour, the accent and the glyph. The name is the lookup key,
// so its spelling must match the incoming kind exactly. Kinds may share a glyph and then differ by
// colour alone.
constexpr ItemIcon kIcons[] = {
    {"Money", {0.3f, 0.72f, 0.32f}, {0.78f, 0.92f, 0.7f}, IconGlyph::Bill},
    {"Wheat", {0.93f, 0.78f, 0.3f}, {0.72f, 0.6f, 0.2f}, IconGlyph::Sheaf},
    {"Corn", {1.f, 0.84f, 0.1f}, {0.35f, 0.62f, 0.2f}, IconGlyph::Cob},
    {"Egg", {0.98f, 0.93f, 0.82f}, {0.8f, 0.7f, 0.55f}, IconGlyph::Round},
    {"Milk", {0.97f, 0.97f, 0.95f}, {0.25f, 0.45f, 0.9f}, IconGlyph::Bottle},
    {"Flour", {0.93f, 0.91f, 0.86f}, {0.3f, 0.5f, 0.85f}, IconGlyph::Sack},
    {"Bread", {0.78f, 0.5f, 0.22f}, {0.9f, 0.68f, 0.38f}, IconGlyph::Loaf},
    {"Strawberry", {0.88f, 0.1f, 0.18f}, {0.3f, 0.65f, 0.2f}, IconGlyph::Round},
    {"Jam", {0.62f, 0.05f, 0.2f}, {0.9f, 0.75f, 0.3f}, IconGlyph::Jar},
    {"Yougurt", {0.96f, 0.95f, 0.92f}, {0.95f, 0.5f, 0.7f}, IconGlyph::Cup},
    {"Tomato", {0.95f, 0.25f, 0.15f}, {0.3f, 0.6f, 0.2f}, IconGlyph::Round},
    {"Coffee", {0.45f, 0.28f, 0.16f}, {0.96f, 0.95f, 0.92f}, IconGlyph::Cup},
    {"Pizza", {0.95f, 0.75f, 0.35f}, {0.85f, 0.25f, 0.15f}, IconGlyph::Slice},
    {"CoffeeBeans", {0.35f, 0.2f, 0.1f}, {0.55f, 0.35f, 0.2f}, IconGlyph::Sack},
    {"Cheese", {1.f, 0.8f, 0.25f}, {0.9f, 0.65f, 0.15f}, IconGlyph::Slice},
    {"Ketchup", {0.8f, 0.08f, 0.08f}, {0.96f, 0.95f, 0.92f}, IconGlyph::Bottle},
    {"IceCream", {0.98f, 0.8f, 0.85f}, {0.85f, 0.62f, 0.35f}, IconGlyph::Cap},
    {"MilkShake", {0.95f, 0.7f, 0.8f}, {0.96f, 0.95f, 0.92f}, IconGlyph::Cup},
    {"Muffin", {0.6f, 0.36f, 0.2f}, {0.95f, 0.85f, 0.7f}, IconGlyph::Cap},
    {"CakePiece", {0.98f, 0.9f, 0.8f}, {0.9f, 0.3f, 0.45f}, IconGlyph::Slice},
    {"Honeycomb", {0.98f, 0.7f, 0.1f}, {0.8f, 0.5f, 0.05f}, IconGlyph::Jar},
    {"Flower", {0.95f, 0.45f, 0.75f}, {1.f, 0.9f, 0.3f}, IconGlyph::Flower},
    {"TeaCup", {0.7f, 0.85f, 0.6f}, {0.96f, 0.95f, 0.92f}, IconGlyph::Cup},
    {"Mushroom", {0.85f, 0.3f, 0.2f}, {0.97f, 0.93f, 0.85f}, IconGlyph::Cap},
    {"TomatoPizza", {0.95f, 0.75f, 0.35f}, {0.95f, 0.25f, 0.15f}, IconGlyph::Slice},
    {"CheesePizza", {0.95f, 0.75f, 0.35f}, {1.f, 0.85f, 0.3f}, IconGlyph::Slice},
    {"MushroomPizza", {0.95f, 0.75f, 0.35f}, {0.6f, 0.45f, 0.35f}, IconGlyph::Slice},
};

// Always opaque. Values outside 0 to 1 are clamped before rounding, so 0.3 gives 76.5 + 0.5 = 77.
ImU32 Col(engine::Color c) {
    const auto channel = [](float v) { return static_cast<int>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    return IM_COL32(channel(c.r), channel(c.g), channel(c.b), 255);
}

}  // namespace

// A linear, case-sensitive search where the first match wins. The result points into the constant
// table, so it stays valid for the whole run and must not be freed.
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
    // Keeps the glyph inside the disc: the farthest corner, at (0.85, 0.85) in the slice, lies
    // about 1.2 units out, or 0.75 of the radius.
    const float s = r * 0.62f;
    // Unit coordinates with y down, as on the screen, so negative y is the top of the glyph.
    // Lengths such as circle radii must be multiplied by `s` separately.
    const auto at = [&](float x, float y) { return ImVec2(c.x + x * s, c.y + y * s); };
    switch (icon.glyph) {
        case IconGlyph::Sheaf:
            // Three stalks that lean together at the foot: each bottom end uses half the sideways
            // offset of its head.
            for (float x : {-0.45f, 0.f, 0.45f}) {
                draw.AddLine(at(x * 0.5f, 0.9f), at(x, -0.2f), accent, 2.f);
                draw.AddCircleFilled(at(x, -0.45f), 0.28f * s, main, 10);
            }
            break;
        case IconGlyph::Cob:
            draw.AddCircleFilled(at(0.f, -0.1f), 0.45f * s, main, 12);
            draw.AddCircleFilled(at(0.f, 0.35f), 0.4f * s, main, 12);
            // Drawn after the two overlapping circles of the cob, so the leaves wrap over its
            // lower half.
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
            // The label band has to follow the body, which would otherwise cover it.
            draw.AddRectFilled(at(-0.45f, 0.2f), at(0.45f, 0.5f), accent);
            break;
        case IconGlyph::Sack:
            draw.AddCircleFilled(at(0.f, 0.2f), 0.7f * s, main, 16);
            draw.AddRectFilled(at(-0.3f, -0.85f), at(0.3f, -0.4f), main);
            // The tie lies just above the lower edge of the neck, at -0.4, and hides where the
            // neck meets the round body.
            draw.AddLine(at(-0.35f, -0.42f), at(0.35f, -0.42f), accent, 3.f);
            break;
        case IconGlyph::Loaf:
            draw.AddRectFilled(at(-0.9f, -0.4f), at(0.9f, 0.55f), main, 0.45f * s);
            // The scores slant because each line starts 0.1 left of its place and ends 0.15 right
            // of it.
            for (float x : {-0.4f, 0.f, 0.4f}) draw.AddLine(at(x - 0.1f, -0.25f), at(x + 0.15f, 0.3f), accent, 2.f);
            break;
        case IconGlyph::Jar:
            draw.AddRectFilled(at(-0.6f, -0.45f), at(0.6f, 0.9f), main, 0.25f * s);
            draw.AddRectFilled(at(-0.7f, -0.85f), at(0.7f, -0.45f), accent, 0.1f * s);
            break;
        case IconGlyph::Cup:
            // The corners go around the outline in order; the bottom is narrower than the top,
            // which gives the taper.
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
            // Petals sit 72 degrees apart at 0.45 units. With a radius of 0.32 they overlap their
            // neighbours and reach under the accent centre drawn afterwards.
            for (int i = 0; i < 5; ++i) {
                const float a = 2.f * std::numbers::pi_v<float> * static_cast<float>(i) / 5.f;
                draw.AddCircleFilled(at(0.45f * std::cos(a), 0.45f * std::sin(a)), 0.32f * s, main, 10);
            }
            draw.AddCircleFilled(c, 0.28f * s, accent, 10);
            break;
        case IconGlyph::Cap:
            draw.AddRectFilled(at(-0.3f, 0.f), at(0.3f, 0.9f), accent, 0.1f * s);
            // With y down, the angles from pi to 2 pi trace the upper half circle. PathFillConvex
            // joins its ends with a flat edge, fills it and clears the path for the next shape.
            draw.PathArcTo(at(0.f, 0.05f), 0.85f * s, std::numbers::pi_v<float>, 2.f * std::numbers::pi_v<float>, 16);
            draw.PathFillConvex(main);
            break;
    }
}

}  // namespace client
