/*
 * Works in ImGui points with y down; FiguresOnScreen converts from the pixels of Project once, and
 * the rest compares boxes. Place reads the panels and the boxes laid out before, then appends its
 * own, so the order of the calls decides which label moves aside. DrawnSince and GiveWay act on
 * vertices already in the draw list, so a caller notes the vertex count before drawing a label and
 * calls GiveWay before drawing the next thing.
 */
#include "client/Sight.h"

#include <algorithm>
#include <cmath>

namespace client {

void FiguresOnScreen(const std::vector<SightedFigure>& figures, const Mat4& viewProjection, float pixelsPerPoint,
                     std::vector<ScreenBox>& boxes) {
    const ImGuiIO& io = ImGui::GetIO();
    const float width = io.DisplaySize.x * pixelsPerPoint, height = io.DisplaySize.y * pixelsPerPoint;
    boxes.clear();
    for (const SightedFigure& figure : figures) {
        engine::Vector2 feet, head;
        if (!Project(viewProjection, figure.feet, width, height, feet) || !Project(viewProjection, figure.head, width, height, head))
            continue;
        // Project's y grows upward, hence the flip: on a display 600 points high at 2 pixels per
        // point, feet at pixel 200 land at 600 - 100 = 500.
        const float bottom = io.DisplaySize.y - feet.y / pixelsPerPoint, top = io.DisplaySize.y - head.y / pixelsPerPoint;
        const float tall = std::max(bottom - top, 1.f);
        // A figure is about half as wide as it stands tall.
        const float x = 0.5f * (feet.x + head.x) / pixelsPerPoint, half = 0.28f * tall;
        boxes.push_back({ImVec2(x - half, top), ImVec2(x + half, bottom)});
    }
}

float OverlayLayout::Place(ImVec2& low, ImVec2& high) {
    constexpr float kGap = 2.f;
    float moved = 0.f;
    const auto by = [&](float up) {
        low.y -= up;
        high.y -= up;
        moved += up;
    };
    bool down = false;  // pushed below a panel at the top: moving up again would bring it back under
    // Each step clears one box; a few are as many as ever stand in one place.
    for (int step = 0; step < 16; ++step) {
        const auto overlaps = [&](const ScreenBox& t) { return t.Overlaps(low, high); };
        // Up: a box from 90 to 110 over one from 100 to 120 moves 110 - 100 + 2 = 12, to 78 to 98.
        // Down, the sum is negative: 90 - 120 - 2 = -32, to 122 to 142.
        if (const auto over = std::find_if(taken.begin(), taken.end(), overlaps); over != taken.end()) {
            by(down ? low.y - over->high.y - kGap : high.y - over->low.y + kGap);
            continue;
        }
        // Panels count only once no laid-out box overlaps; after a move the next step tests both
        // lists again, as the box may have landed on something else.
        const auto under = std::find_if(panels.begin(), panels.end(), overlaps);
        if (under == panels.end()) break;
        if (0.5f * (under->low.y + under->high.y) < middle) {
            by(low.y - under->high.y - kGap);
            down = true;
        } else {
            by(high.y - under->low.y + kGap);
        }
    }
    taken.push_back({low, high});
    return moved;
}

bool DrawnSince(const ImDrawList& draw, int firstVertex, ScreenBox& box) {
    if (firstVertex >= draw.VtxBuffer.Size) return false;
    // Starts inside out, so that the first vertex sets both corners.
    box = {ImVec2(1e9f, 1e9f), ImVec2(-1e9f, -1e9f)};
    for (int i = firstVertex; i < draw.VtxBuffer.Size; ++i) {
        const ImVec2 p = draw.VtxBuffer[i].pos;
        box.low = ImVec2(std::min(box.low.x, p.x), std::min(box.low.y, p.y));
        box.high = ImVec2(std::max(box.high.x, p.x), std::max(box.high.y, p.y));
    }
    return true;
}

void GiveWay(ImDrawList& draw, int firstVertex, const std::vector<ScreenBox>& figures) {
    ScreenBox drawn;
    if (figures.empty() || !DrawnSince(draw, firstVertex, drawn)) return;
    // Tests the bounding box of the whole label, so its vertices fade together or not at all.
    if (std::none_of(figures.begin(), figures.end(), [&](const ScreenBox& f) { return f.Overlaps(drawn.low, drawn.high); }))
        return;
    for (int i = firstVertex; i < draw.VtxBuffer.Size; ++i) {
        ImU32& colour = draw.VtxBuffer[i].col;
        const ImU32 alpha = (colour >> IM_COL32_A_SHIFT) & 0xFFu;
        // Opaque 255 becomes 64. The factor applies to the present alpha, so a second call over
        // the same vertices would fade them again, to 16.
        const auto faded = static_cast<ImU32>(std::lround(static_cast<float>(alpha) * kGiveWayAlpha));
        colour = (colour & ~IM_COL32_A_MASK) | (faded << IM_COL32_A_SHIFT);
    }
}

}  // namespace client
