/*
 * Draws the overlay in window points with y running down, turning game pixels (y up) and world
 * positions into them on the way. DrawHud lays out the frame box clear of the covering panels,
 * then the walking hint and the held joystick. World positions go through Project, and whatever it
 * rejects is skipped for that frame. Labels and world images go to the background draw list,
 * behind ImGui windows, and the joystick to the foreground list, above them. Everything here must
 * run inside an ImGui frame, and the world drawing needs the view projection the scene was drawn
 * with.
 */
#include "client/Hud.h"

#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <numbers>

#include "client/Sight.h"
#include "client/Fonts.h"
#include "client/ItemIcons.h"
#include "client/RichText.h"
#include "client/SceneQuery.h"
#include "platform/core/Transform.h"
#include "platform/input/JoystickModel.h"

namespace client {

namespace {

constexpr ImGuiWindowFlags kOverlay = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoInputs |
                                      ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings |
                                      ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav;

// The callback answers false as soon as it has a held joystick, so one is enough; null means that
// no active, enabled joystick is held.
const engine::JoystickModel* HeldJoystick(const engine::Engine& engine) {
    const engine::JoystickModel* held = nullptr;
    ForEachActive<engine::JoystickModel>(engine, [&](engine::JoystickModel& j) {
        if (j.IsActiveAndEnabled() && j.Held()) held = &j;
        return held == nullptr;
    });
    return held;
}

ImU32 ToImGui(engine::Color c, float alpha = 1.f) {
    const auto channel = [](float v) { return static_cast<int>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    return IM_COL32(channel(c.r), channel(c.g), channel(c.b), channel(alpha));
}

void DrawControlsHint(float bottomTaken) {
    const ImGuiIO& io = ImGui::GetIO();
    const char* lines = "Drag low in the window, or use WASD or the arrow keys, to walk.\n"
                        "Walk into a field to harvest; bring goods to the mill, the bakery and the shop shelves.\n"
                        "Esc quits.";
    // The pivot (0.5, 1) makes this the middle of the box's bottom edge, so extra lines grow
    // upwards. With a height of 720 and 100 points taken, the box ends at 604.
    ImGui::SetNextWindowPos(ImVec2(0.5f * io.DisplaySize.x, io.DisplaySize.y - 16.f - bottomTaken), ImGuiCond_Always,
                            ImVec2(0.5f, 1.f));
    ImGui::SetNextWindowBgAlpha(0.6f);
    // A narrow window wraps the lines rather than cutting them off at its edges.
    const float widest = io.DisplaySize.x - 24.f;
    ImGui::SetNextWindowSizeConstraints(ImVec2(0.f, 0.f), ImVec2(widest, io.DisplaySize.y));
    if (ImGui::Begin("##controls", nullptr, kOverlay)) {
        // The wrap position counts from the window's left edge, so the right padding is taken off:
        // a 400 point display gives a widest of 376 and, with padding 8, wraps at 368.
        ImGui::PushTextWrapPos(widest - ImGui::GetStyle().WindowPadding.x);
        ImGui::TextUnformatted(lines);
        ImGui::PopTextWrapPos();
    }
    // ImGui wants End after every Begin, even one that returned false, so it stays outside the
    // condition.
    ImGui::End();
}

void DrawJoystick(const engine::Engine& engine, float pixelsPerPoint) {
    const engine::JoystickModel* held = HeldJoystick(engine);
    if (!held) return;
    const float screenHeight = ImGui::GetIO().DisplaySize.y;
    // Game pixels have y up from the bottom; ImGui points have y down from the top.
    const auto toPoints = [&](engine::Vector2 p) {
        // At 2 pixels per point and a height of 720, pixel (200, 300) lands at point (100, 570).
        return ImVec2(p.x / pixelsPerPoint, screenHeight - p.y / pixelsPerPoint);
    };
    const float radius = held->Radius() / pixelsPerPoint;
    engine::Vector2 offset = held->Offset();
    // The offset is a fraction of the radius. A longer one is cut to length 1, so the knob's
    // centre never leaves the ring: (3, 4) becomes (0.6, 0.8).
    if (const float m = offset.Magnitude(); m > 1.f) offset = offset / m;
    const ImVec2 centre = toPoints(held->Center());
    const ImVec2 knob = toPoints(held->Center() + offset * held->Radius());
    ImDrawList* draw = ImGui::GetForegroundDrawList();
    draw->AddCircleFilled(centre, radius, IM_COL32(0, 0, 0, 50), 48);
    draw->AddCircle(centre, radius, IM_COL32(255, 255, 255, 170), 48, 3.f);
    draw->AddCircleFilled(knob, radius * 0.42f, IM_COL32(255, 255, 255, 200), 32);
}

}  // namespace

void DrawHud(HudModel& hud, const engine::Engine& engine, float pixelsPerPoint, const ControlsCover& cover) {
    const ImGuiIO& io = ImGui::GetIO();
    const float pad = 10.f;
    // Cleared first, so a hidden box leaves an empty rectangle and not the place it had in an
    // earlier frame.
    hud.frameLow = hud.frameHigh = {};
    // Nothing measured yet (the first frame, a frame drawn outside the game loop): no figures to show.
    if (hud.showFrameTimes && hud.frameMilliseconds > 0.f) {
        char line[160];
        // The level is a string_view and may lack a terminating zero, hence the explicit length. A
        // text too long for the buffer is cut, not overrun.
        std::snprintf(line, sizeof line, "%.*s  %.0f fps  %.2f ms", static_cast<int>(hud.level.size()), hud.level.data(),
                      static_cast<double>(hud.framesPerSecond), static_cast<double>(hud.frameMilliseconds));
        const ImVec2 padding = ImGui::GetStyle().WindowPadding;
        const ImVec2 text = ImGui::CalcTextSize(line);
        // The size is worked out from the text before the window exists, because the position
        // depends on it. It has to match what auto-resize will give: the text plus padding on both
        // sides.
        const ImVec2 size(text.x + 2.f * padding.x, text.y + 2.f * padding.y);
        // The top right corner, moved down below each panel it would lie on.
        engine::Vector2 low{io.DisplaySize.x - pad - size.x, pad};
        for (std::size_t i = 0; i < cover.count; ++i) {
            const ControlsCover::Rect& r = cover.rects[i];
            const engine::Vector2 rLow = r.low / pixelsPerPoint, rHigh = r.high / pixelsPerPoint;
            // Cover rectangles come in pixels and are compared in points. Edges that merely touch
            // don't count as overlap. A box at y 10 over a panel ending at 90 moves to 100.
            if (low.x < rHigh.x && rLow.x < low.x + size.x && low.y < rHigh.y && rLow.y < low.y + size.y)
                low.y = rHigh.y + pad;
        }
        ImGui::SetNextWindowPos(ImVec2(low.x, low.y), ImGuiCond_Always);
        ImGui::SetNextWindowBgAlpha(0.35f);
        if (ImGui::Begin("##frame", nullptr, kOverlay)) ImGui::TextUnformatted(line);
        ImGui::End();
        hud.frameLow = low;
        hud.frameHigh = low + engine::Vector2{size.x, size.y};
    }

    if (hud.showControls) DrawControlsHint(hud.bottomTaken);
    DrawJoystick(engine, pixelsPerPoint);
}

bool JoystickHeld(const engine::Engine& engine) { return HeldJoystick(engine) != nullptr; }

// Works in two passes: the first projects the labels and drops those out of view, the second
// sizes, places and draws them from the bottom of the screen up. The order matters because Place
// gives way to labels already laid out.
void DrawLabels(const std::vector<WorldLabel>& labels, const Mat4& viewProjection, float pixelsPerPoint,
                OverlayLayout& layout) {
    const ImGuiIO& io = ImGui::GetIO();
    const float width = io.DisplaySize.x * pixelsPerPoint, height = io.DisplaySize.y * pixelsPerPoint;
    ImDrawList* draw = ImGui::GetBackgroundDrawList();
    struct Placed {
        const WorldLabel* label;
        ImVec2 at;
    };
    // Kept between frames: laying out allocates nothing once warm.
    static std::vector<Placed> placed;
    // The entries point into `labels`, so they are good for this call only; clearing drops them
    // but keeps the capacity.
    placed.clear();
    for (const WorldLabel& label : labels) {
        engine::Vector2 pixel;
        const engine::Vector3 above = label.position + engine::Vector3::Up() * (label.sign ? 0.35f : 0.2f);
        if (!Project(viewProjection, above, width, height, pixel)) continue;
        const ImVec2 at(pixel.x / pixelsPerPoint, io.DisplaySize.y - pixel.y / pixelsPerPoint);
        // The margin keeps a label whose anchor has just left the screen while its plaque may
        // still reach in.
        if (at.x < -200.f || at.y < -50.f || at.x > io.DisplaySize.x + 200.f || at.y > io.DisplaySize.y + 50.f) continue;
        placed.push_back({&label, at});
    }
    // Smaller on a small window, as the view they stand in.
    const float scale = HudScale(io.DisplaySize);
    // Nearer the bottom of the screen is nearer the camera: those keep their places.
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.at.y > b.at.y; });
    for (const Placed& p : placed) {
        const WorldLabel& label = *p.label;
        const float size = (label.sign ? 20.f : 17.f) * scale;
        const Weight weight = label.sign ? Weight::Bold : Weight::Regular;
        const ImVec2 extent = MeasureRichText(size, label.text, weight);
        const ImVec2 pad((label.sign ? 8.f : 6.f) * scale, 3.f * scale);
        // The anchor is the middle of the plaque's bottom edge. For a sign at scale 1, anchored at
        // (300, 200) with text 60 by 20, the box runs from (262, 174) to (338, 200).
        ImVec2 low(p.at.x - 0.5f * extent.x - pad.x, p.at.y - extent.y - 2.f * pad.y);
        ImVec2 high(p.at.x + 0.5f * extent.x + pad.x, p.at.y);
        layout.Place(low, high);
        // Remembers where this label's vertices begin, so that GiveWay below touches this label
        // and not those drawn earlier. It must be read before the first shape is added.
        const int first = draw->VtxBuffer.Size;
        // Dark text on light plaques, light text on dark ones.
        const engine::Color plaque = label.sign ? label.plaque : engine::Color{0.1f, 0.1f, 0.12f, 1.f};
        // Weighted brightness: a plaque of (1, 0.8, 0.2) gives about 0.79 and dark ink, the
        // default dark plaque about 0.10 and white ink.
        const float luminance = 0.3f * plaque.r + 0.59f * plaque.g + 0.11f * plaque.b;
        const ImU32 ink = luminance > 0.55f ? IM_COL32(40, 30, 20, 255) : IM_COL32(255, 255, 255, 255);
        draw->AddRectFilled(ImVec2(low.x + 2.f, low.y + 3.f), ImVec2(high.x + 2.f, high.y + 3.f), IM_COL32(0, 0, 0, 60), 5.f);
        draw->AddRectFilled(low, high, ToImGui(plaque, label.sign ? 0.95f : 0.7f), 5.f);
        if (label.sign) draw->AddRect(low, high, IM_COL32(90, 60, 35, 220), 5.f, 0, 2.f);
        DrawRichText(*draw, ImVec2(low.x + pad.x, low.y + pad.y), size, ink, label.text, weight);
        GiveWay(*draw, first, layout.figures);
    }
}


void DrawWorldImages(const std::vector<WorldImage>& images, const Mat4& viewProjection, float pixelsPerPoint,
                     const OverlayLayout& layout) {
    const ImGuiIO& io = ImGui::GetIO();
    const float width = io.DisplaySize.x * pixelsPerPoint, height = io.DisplaySize.y * pixelsPerPoint;
    ImDrawList* draw = ImGui::GetBackgroundDrawList();
    // Returns false, leaving `out` untouched, when the point can't be projected; callers must
    // check before using it.
    const auto toPoints = [&](engine::Vector3 world, ImVec2& out) {
        engine::Vector2 pixel;
        if (!Project(viewProjection, world, width, height, pixel)) return false;
        out = ImVec2(pixel.x / pixelsPerPoint, io.DisplaySize.y - pixel.y / pixelsPerPoint);
        return true;
    };
    constexpr int kRim = 40;
    for (const WorldImage& image : images) {
        const float radius = 0.5f * image.size;
        if (const ItemIcon* icon = FindItemIcon(image.sprite)) {
            ImVec2 centre, edge;
            if (!toPoints(image.position + engine::Vector3::Up() * 0.5f, centre) ||
                !toPoints(image.position + engine::Vector3{radius, 0.5f, 0.f}, edge))
                continue;
            const int first = draw->VtxBuffer.Size;
            // The radius is measured on screen, from the centre to a point half the image's size
            // along world x, so icons shrink with distance. The absolute value covers views where
            // x runs left, and 10 points is the least: 30 stays 30, 4 becomes 10.
            DrawItemIcon(*draw, centre, std::max(10.f, std::abs(edge.x - centre.x)), *icon);
            GiveWay(*draw, first, layout.figures);
            continue;
        }
        // A ring lying on the ground, filled clockwise from the far side as far as the fill amount.
        ImVec2 rim[kRim + 1];
        bool visible = true;
        for (int i = 0; i <= kRim && visible; ++i) {
            const float a = 2.f * std::numbers::pi_v<float> * static_cast<float>(i) / kRim;
            visible = toPoints(image.position + engine::Vector3{radius * std::sin(a), 0.05f, radius * std::cos(a)}, rim[i]);
        }
        // One rim point that can't be projected drops the whole ring, as the remaining points are
        // then unset.
        if (!visible) continue;
        draw->AddPolyline(rim, kRim + 1, IM_COL32(0, 0, 0, 90), ImDrawFlags_None, 7.f);
        // Rounded to whole segments: a fill of 0.25 gives 10 segments and 11 points, 0.01 gives
        // none. The clamp keeps `filled + 1` within the array. The coloured line is narrower than
        // the dark one, which shows as an edge on both sides.
        const int filled = static_cast<int>(std::lround(std::clamp(image.fill, 0.f, 1.f) * kRim));
        if (filled > 0)
            draw->AddPolyline(rim, filled + 1, ToImGui(image.color), ImDrawFlags_None, 5.f);
    }
}

}  // namespace client
