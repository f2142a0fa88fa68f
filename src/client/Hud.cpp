#include "client/Hud.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "client/Fonts.h"
#include "client/ItemIcons.h"
#include "client/SceneQuery.h"
#include "gatherers/PlayerGatherer.h"
#include "platform/core/Transform.h"
#include "presentation/ConsumerGathererView.h"
#include "platform/input/JoystickModel.h"

namespace client {

namespace {

constexpr ImGuiWindowFlags kOverlay = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoInputs |
                                      ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings |
                                      ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav;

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

void DrawControlsHint() {
    const ImGuiIO& io = ImGui::GetIO();
    const char* lines = "Drag low in the window, or use WASD or the arrow keys, to walk.\n"
                        "Walk into a field to harvest; bring goods to the mill, the bakery and the shop shelves.\n"
                        "Esc quits.";
    ImGui::SetNextWindowPos(ImVec2(0.5f * io.DisplaySize.x, io.DisplaySize.y - 16.f), ImGuiCond_Always, ImVec2(0.5f, 1.f));
    ImGui::SetNextWindowBgAlpha(0.6f);
    if (ImGui::Begin("##controls", nullptr, kOverlay)) ImGui::TextUnformatted(lines);
    ImGui::End();
}

void DrawJoystick(const engine::Engine& engine, float pixelsPerPoint) {
    const engine::JoystickModel* held = HeldJoystick(engine);
    if (!held) return;
    const float screenHeight = ImGui::GetIO().DisplaySize.y;
    // Game pixels have y up from the bottom; ImGui points have y down from the top.
    const auto toPoints = [&](engine::Vector2 p) {
        return ImVec2(p.x / pixelsPerPoint, screenHeight - p.y / pixelsPerPoint);
    };
    const float radius = held->Radius() / pixelsPerPoint;
    engine::Vector2 offset = held->Offset();
    if (const float m = offset.Magnitude(); m > 1.f) offset = offset / m;
    const ImVec2 centre = toPoints(held->Center());
    const ImVec2 knob = toPoints(held->Center() + offset * held->Radius());
    ImDrawList* draw = ImGui::GetForegroundDrawList();
    draw->AddCircleFilled(centre, radius, IM_COL32(0, 0, 0, 50), 48);
    draw->AddCircle(centre, radius, IM_COL32(255, 255, 255, 170), 48, 3.f);
    draw->AddCircleFilled(knob, radius * 0.42f, IM_COL32(255, 255, 255, 200), 32);
}

}  // namespace

std::optional<std::int32_t> ReadMoney(const engine::Engine& engine) {
    std::optional<std::int32_t> money;
    ForEachActive<PlayerGatherer>(engine, [&](PlayerGatherer& player) {
        // Before its creation step a player has not loaded its wallet; asking
        // then would load it early, so the HUD waits a frame instead.
        if (!player.IsActiveAndEnabled()) return true;
        money = player.Money();
        return false;
    });
    return money;
}

void DrawHud(const HudModel& hud, const engine::Engine& engine, float pixelsPerPoint) {
    const ImGuiIO& io = ImGui::GetIO();
    const float pad = 10.f;

    ImGui::SetNextWindowPos(ImVec2(pad, pad));
    ImGui::SetNextWindowBgAlpha(0.55f);
    if (ImGui::Begin("##money", nullptr, kOverlay)) {
        if (!hud.level.empty()) ImGui::TextUnformatted(hud.level.data(), hud.level.data() + hud.level.size());
        if (hud.money) {
            ImGui::Text("$ %d", static_cast<int>(*hud.money));
        } else {
            ImGui::TextDisabled("$ -");
        }
    }
    ImGui::End();

    // Nothing measured yet (the first frame, a frame drawn outside the game loop): no figures to show.
    if (hud.frameMilliseconds > 0.f) {
        ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x - pad, pad), ImGuiCond_Always, ImVec2(1.f, 0.f));
        ImGui::SetNextWindowBgAlpha(0.35f);
        if (ImGui::Begin("##frame", nullptr, kOverlay)) {
            ImGui::Text("%.0f fps  %.2f ms", static_cast<double>(hud.framesPerSecond),
                        static_cast<double>(hud.frameMilliseconds));
        }
        ImGui::End();
    }

    if (hud.showControls) DrawControlsHint();
    DrawJoystick(engine, pixelsPerPoint);
}

bool JoystickHeld(const engine::Engine& engine) { return HeldJoystick(engine) != nullptr; }

void DrawLabels(const std::vector<WorldLabel>& labels, const Mat4& viewProjection, float pixelsPerPoint) {
    const ImGuiIO& io = ImGui::GetIO();
    const float width = io.DisplaySize.x * pixelsPerPoint, height = io.DisplaySize.y * pixelsPerPoint;
    ImDrawList* draw = ImGui::GetBackgroundDrawList();
    for (const WorldLabel& label : labels) {
        engine::Vector2 pixel;
        const engine::Vector3 above = label.position + engine::Vector3::Up() * (label.sign ? 0.35f : 0.2f);
        if (!Project(viewProjection, above, width, height, pixel)) continue;
        const ImVec2 at(pixel.x / pixelsPerPoint, io.DisplaySize.y - pixel.y / pixelsPerPoint);
        if (at.x < -200.f || at.y < -50.f || at.x > io.DisplaySize.x + 200.f || at.y > io.DisplaySize.y + 50.f) continue;
        const float size = label.sign ? 20.f : 17.f;
        ImFont* font = Font(size, label.sign ? Weight::Bold : Weight::Regular);
        const char* begin = label.text.data();
        const char* end = begin + label.text.size();
        const ImVec2 extent = font->CalcTextSizeA(size, 1000.f, 0.f, begin, end);
        const ImVec2 pad(label.sign ? 8.f : 6.f, 3.f);
        const ImVec2 low(at.x - 0.5f * extent.x - pad.x, at.y - extent.y - 2.f * pad.y);
        const ImVec2 high(at.x + 0.5f * extent.x + pad.x, at.y);
        // Dark text on light plaques, light text on dark ones.
        const engine::Color plaque = label.sign ? label.plaque : engine::Color{0.1f, 0.1f, 0.12f, 1.f};
        const float luminance = 0.3f * plaque.r + 0.59f * plaque.g + 0.11f * plaque.b;
        const ImU32 ink = luminance > 0.55f ? IM_COL32(40, 30, 20, 255) : IM_COL32(255, 255, 255, 255);
        draw->AddRectFilled(ImVec2(low.x + 2.f, low.y + 3.f), ImVec2(high.x + 2.f, high.y + 3.f), IM_COL32(0, 0, 0, 60), 5.f);
        draw->AddRectFilled(low, high, ToImGui(plaque, label.sign ? 0.95f : 0.7f), 5.f);
        if (label.sign) draw->AddRect(low, high, IM_COL32(90, 60, 35, 220), 5.f, 0, 2.f);
        draw->AddText(font, size, ImVec2(low.x + pad.x, low.y + pad.y), ink, begin, end);
    }
}


void DrawWorldImages(const std::vector<WorldImage>& images, const Mat4& viewProjection, float pixelsPerPoint) {
    const ImGuiIO& io = ImGui::GetIO();
    const float width = io.DisplaySize.x * pixelsPerPoint, height = io.DisplaySize.y * pixelsPerPoint;
    ImDrawList* draw = ImGui::GetBackgroundDrawList();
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
            DrawItemIcon(*draw, centre, std::max(10.f, std::abs(edge.x - centre.x)), *icon);
            continue;
        }
        // A ring lying on the ground, filled clockwise from the far side as far as the fill amount.
        ImVec2 rim[kRim + 1];
        bool visible = true;
        for (int i = 0; i <= kRim && visible; ++i) {
            const float a = 2.f * std::numbers::pi_v<float> * static_cast<float>(i) / kRim;
            visible = toPoints(image.position + engine::Vector3{radius * std::sin(a), 0.05f, radius * std::cos(a)}, rim[i]);
        }
        if (!visible) continue;
        draw->AddPolyline(rim, kRim + 1, IM_COL32(0, 0, 0, 90), ImDrawFlags_None, 7.f);
        const int filled = static_cast<int>(std::lround(std::clamp(image.fill, 0.f, 1.f) * kRim));
        if (filled > 0)
            draw->AddPolyline(rim, filled + 1, ToImGui(image.color), ImDrawFlags_None, 5.f);
    }
}

void DrawOrderBubbles(const engine::Engine& engine, const Mat4& viewProjection, float pixelsPerPoint) {
    const ImGuiIO& io = ImGui::GetIO();
    const float width = io.DisplaySize.x * pixelsPerPoint, height = io.DisplaySize.y * pixelsPerPoint;
    ImDrawList* draw = ImGui::GetBackgroundDrawList();
    ImFont* font = Font(17.f, Weight::Bold);
    ForEachActive<ConsumerGathererView>(engine, [&](ConsumerGathererView& view) {
        std::string_view kind;
        std::int32_t current = 0, count = 0;
        if (!view.ShownLine(kind, current, count)) return true;
        engine::Vector2 pixel;
        if (!Project(viewProjection, view.QuestsPanel()->transform().Position(), width, height, pixel)) return true;
        const ImVec2 tip(pixel.x / pixelsPerPoint, io.DisplaySize.y - pixel.y / pixelsPerPoint);
        char counts[24];
        std::snprintf(counts, sizeof counts, "%d/%d", static_cast<int>(current), static_cast<int>(count));
        constexpr float kText = 17.f, kIcon = 13.f;
        const ImVec2 extent = font->CalcTextSizeA(kText, 1000.f, 0.f, counts);
        const float bubbleWidth = 2.f * kIcon + extent.x + 18.f, bubbleHeight = 2.f * kIcon + 8.f;
        const ImVec2 low(tip.x - 0.5f * bubbleWidth, tip.y - 10.f - bubbleHeight), high(low.x + bubbleWidth, tip.y - 10.f);
        draw->AddRectFilled(ImVec2(low.x + 2.f, low.y + 3.f), ImVec2(high.x + 2.f, high.y + 3.f), IM_COL32(0, 0, 0, 60), 9.f);
        draw->AddTriangleFilled(ImVec2(tip.x - 7.f, high.y - 1.f), ImVec2(tip.x + 7.f, high.y - 1.f), tip,
                                IM_COL32(255, 255, 255, 240));
        draw->AddRectFilled(low, high, IM_COL32(255, 255, 255, 240), 9.f);
        const ImVec2 iconAt(low.x + 4.f + kIcon, 0.5f * (low.y + high.y));
        if (const ItemIcon* icon = FindItemIcon(kind)) DrawItemIcon(*draw, iconAt, kIcon, *icon);
        const bool done = current >= count;
        draw->AddText(font, kText, ImVec2(iconAt.x + kIcon + 6.f, iconAt.y - 0.5f * extent.y),
                      done ? IM_COL32(40, 140, 50, 255) : IM_COL32(45, 32, 20, 255), counts);
        return true;
    });
}

}  // namespace client
