// Keeping the farmer in sight under the HUD's drawing: where each kept-in-sight
// figure stands on the screen this frame, and a step that fades whatever was
// just drawn over one of them (a sign, a count, an icon, a bubble, a pointer)
// so that the player never loses the farmer behind a label.
//
//   FiguresOnScreen(renderer.Figures(), viewProjection, pixelsPerPoint, layout.figures);
//   const int first = draw.VtxBuffer.Size;
//   ... draw one label, laid out with layout.Place(low, high) ...
//   GiveWay(draw, first, layout.figures);
#pragma once

#include <imgui.h>

#include <vector>

#include "client/SceneRenderer.h"
#include "client/ViewMath.h"

namespace client {

// A rectangle in ImGui points (y down).
struct ScreenBox {
    ImVec2 low;
    ImVec2 high;
    bool Overlaps(ImVec2 otherLow, ImVec2 otherHigh) const {
        return low.x < otherHigh.x && otherLow.x < high.x && low.y < otherHigh.y && otherLow.y < high.y;
    }
};

// The frame's overlay over the scene: the figures to keep in sight, the HUD's
// panels and buttons (drawn over the scene, so what lies under them is not
// read), and the labels and bubbles laid out so far, which later ones keep clear of.
struct OverlayLayout {
    std::vector<ScreenBox> figures;
    std::vector<ScreenBox> panels;
    std::vector<ScreenBox> taken;
    // Half the window's height: a panel above it pushes labels down, one below it up.
    float middle = 0.f;

    // Moves the box from `low` to `high` up until it overlaps nothing laid
    // out before it, and out from under the panels (below one in the upper
    // half of the window, after which it keeps clear of the others by moving
    // down), and lays it out there; returns how far it moved up (negative: down).
    float Place(ImVec2& low, ImVec2& high);
};

// How opaque what covers a figure is left.
inline constexpr float kGiveWayAlpha = 0.25f;

// The figures' boxes on the screen (inside an ImGui frame) into `boxes`;
// figures behind the camera are left out.
void FiguresOnScreen(const std::vector<SightedFigure>& figures, const Mat4& viewProjection, float pixelsPerPoint,
                     std::vector<ScreenBox>& boxes);
// The box of what `draw` holds from vertex `firstVertex` on; false when that is nothing.
bool DrawnSince(const ImDrawList& draw, int firstVertex, ScreenBox& box);
// Fades what `draw` holds from vertex `firstVertex` on to kGiveWayAlpha when it covers a figure.
void GiveWay(ImDrawList& draw, int firstVertex, const std::vector<ScreenBox>& figures);

}  // namespace client
