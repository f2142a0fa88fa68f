/*
 * Draws each piece straight into the caller's ImGui draw list, back to front, so the order of the
 * calls is the layering: shadow, face, edge, then text. Text is fitted or measured before it is
 * drawn, because its extent is needed to centre it. Nothing is kept here between calls. Only
 * placing a button reaches beyond the list, by passing the drawn rectangle on to the button.
 */
#include "client/Widgets.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "client/Fonts.h"
#include "client/ItemIcons.h"
#include "client/RichText.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"

namespace client {

bool Shown(const engine::GameObject* object) { return object && object->ActiveInHierarchy(); }

void Card(ImDrawList& draw, ImVec2 low, ImVec2 high, ImU32 fill, ImU32 edge, float rounding) {
    draw.AddRectFilled(ImVec2(low.x + 3.f, low.y + 5.f), ImVec2(high.x + 3.f, high.y + 5.f), IM_COL32(0, 0, 0, 70),
                       rounding);
    draw.AddRectFilled(low, high, fill, rounding);
    draw.AddRect(low, high, edge, rounding, 0, 2.5f);
}

void ButtonFace(ImDrawList& draw, ImVec2 low, ImVec2 high, std::string_view caption, ImU32 fill, float textSize,
                bool live) {
    // Corners take 30% of the height up to 10 points: a face 20 high gets 6, one 40 high gets 10
    // instead of 12.
    const float rounding = std::min(10.f, 0.3f * (high.y - low.y));
    draw.AddRectFilled(ImVec2(low.x + 2.f, low.y + 4.f), ImVec2(high.x + 2.f, high.y + 4.f), IM_COL32(0, 0, 0, 70),
                       rounding);
    draw.AddRectFilled(low, high, live ? fill : IM_COL32(170, 165, 155, 255), rounding);
    draw.AddRect(low, high, live ? kPanelEdge : IM_COL32(120, 115, 108, 255), rounding, 0, 2.f);
    // The 8 points leave 4 free on either side. The extent below is measured at the fitted size,
    // since measuring at textSize would put a shrunk caption off centre.
    const float size = FitRichText(textSize, high.x - low.x - 8.f, caption, Weight::Bold);
    const ImVec2 extent = MeasureRichText(size, caption, Weight::Bold);
    DrawRichText(draw, ImVec2(0.5f * (low.x + high.x - extent.x), 0.5f * (low.y + high.y - extent.y)), size,
                 live ? kPanelInk : IM_COL32(90, 86, 80, 255), caption, Weight::Bold);
}

void PlaceButton(ImDrawList& draw, engine::Button& button, ImVec2 low, ImVec2 high, std::string_view caption,
                 ImU32 fill, float textSize, float pixelsPerPoint) {
    ButtonFace(draw, low, high, caption, fill, textSize, button.Interactable());
    // The second argument is a size, not the far corner. At 2 pixels per point, corners (10, 20)
    // and (60, 40) become position (20, 40) and size (100, 40).
    button.SetScreenRect({low.x * pixelsPerPoint, low.y * pixelsPerPoint},
                         {(high.x - low.x) * pixelsPerPoint, (high.y - low.y) * pixelsPerPoint});
}

void Bar(ImDrawList& draw, ImVec2 low, ImVec2 high, float fill, ImU32 colour) {
    const float rounding = 0.5f * (high.y - low.y);
    draw.AddRectFilled(low, high, IM_COL32(0, 0, 0, 90), rounding);
    const float f = std::clamp(fill, 0.f, 1.f);
    if (f > 0.f) {
        // A started fill is at least as wide as the bar is high, so its round ends keep their
        // shape: in a bar of 100 by 10, a fill of 0.04 draws 10 points, not 4.
        const float right = low.x + std::max(2.f * rounding, f * (high.x - low.x));
        draw.AddRectFilled(low, ImVec2(right, high.y), colour, rounding);
        draw.AddRectFilled(ImVec2(low.x + rounding, low.y + 2.f), ImVec2(right - rounding, low.y + 0.4f * (high.y - low.y)),
                           IM_COL32(255, 255, 255, 60), 0.5f * rounding);
    }
    draw.AddRect(low, high, IM_COL32(0, 0, 0, 140), rounding, 0, 1.5f);
}

void SpriteIcon(ImDrawList& draw, ImVec2 centre, float radius, std::string_view sprite) {
    if (const ItemIcon* icon = FindItemIcon(sprite)) {
        DrawItemIcon(draw, centre, radius, *icon);
        return;
    }
    draw.AddCircleFilled(centre, radius, IM_COL32(255, 250, 235, 255), 32);
    draw.AddCircle(centre, radius, IM_COL32(200, 170, 120, 255), 32, 2.f);
    ImVec2 star[10];
    for (int i = 0; i < 10; ++i) {
        // Starts at -90 degrees, which is up with y down, and steps by 36. Even points are tips,
        // odd ones notches.
        const float a = std::numbers::pi_v<float> * (static_cast<float>(i) / 5.f - 0.5f);
        const float r = (i % 2 ? 0.3f : 0.7f) * radius;
        star[i] = ImVec2(centre.x + r * std::cos(a), centre.y + r * std::sin(a));
    }
    const ImU32 gold = IM_COL32(255, 190, 40, 255);
    // A star is not convex, so it is filled as the pentagon of its notches plus one triangle per
    // tip; tip 0 joins notches 9 and 1.
    const ImVec2 inner[5] = {star[1], star[3], star[5], star[7], star[9]};
    draw.AddConvexPolyFilled(inner, 5, gold);
    for (int i = 0; i < 10; i += 2) draw.AddTriangleFilled(star[(i + 9) % 10], star[i], star[i + 1], gold);
}

void CountBadge(ImDrawList& draw, ImVec2 centre, float radius, std::string_view count) {
    draw.AddCircleFilled(centre, radius, IM_COL32(225, 45, 40, 255), 20);
    draw.AddCircle(centre, radius, IM_COL32(255, 255, 255, 255), 20, 2.f);
    if (count.empty()) return;
    const float size = 1.3f * radius;
    ImFont* font = Font(size, Weight::Bold);
    // The width limit is too large to matter and 0 turns wrapping off. The end pointer is needed
    // because a string_view need not end in a null.
    const ImVec2 extent = font->CalcTextSizeA(size, 1e6f, 0.f, count.data(), count.data() + count.size());
    draw.AddText(font, size, ImVec2(centre.x - 0.5f * extent.x, centre.y - 0.5f * extent.y), IM_COL32(255, 255, 255, 255),
                 count.data(), count.data() + count.size());
}

}  // namespace client
