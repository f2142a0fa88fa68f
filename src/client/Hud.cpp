#include "client/Hud.h"

#include <imgui.h>

#include "client/SceneQuery.h"
#include "gatherers/PlayerGatherer.h"
#include "platform/input/JoystickModel.h"

namespace client {

namespace {

constexpr ImGuiWindowFlags kOverlay = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoInputs |
                                      ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings |
                                      ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav;

void DrawJoystick(const engine::Engine& engine, float pixelsPerPoint) {
    const engine::JoystickModel* held = nullptr;
    ForEachActive<engine::JoystickModel>(engine, [&](engine::JoystickModel& j) {
        if (j.IsActiveAndEnabled() && j.Held()) held = &j;
        return held == nullptr;
    });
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

    ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x - pad, pad), ImGuiCond_Always, ImVec2(1.f, 0.f));
    ImGui::SetNextWindowBgAlpha(0.35f);
    if (ImGui::Begin("##frame", nullptr, kOverlay)) {
        ImGui::Text("%.0f fps  %.2f ms", static_cast<double>(hud.framesPerSecond),
                    static_cast<double>(hud.frameMilliseconds));
    }
    ImGui::End();

    DrawJoystick(engine, pixelsPerPoint);
}

}  // namespace client
