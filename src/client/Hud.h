// The overlay drawn over the scene with Dear ImGui: the level's name, the
// player's money, the frame rate and frame time, the on-screen joystick (its
// ring and knob, while a finger or the keys hold it), the scene's labels
// (building signs, a full stack's "MAX", counts near the player) and, until
// the player first walks, a line saying how to.
//
// It only reads game models: ReadHud() takes the balance from the player's
// PlayerGatherer once that has woken (and so loaded its wallet), and nothing
// here changes the game.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "client/SceneRenderer.h"
#include "client/ViewMath.h"

namespace engine {
class Engine;
}

namespace client {

struct HudModel {
    std::string_view level;
    std::optional<std::int32_t> money;
    float framesPerSecond = 0.f;
    float frameMilliseconds = 0.f;
    // Until the joystick has been held once.
    bool showControls = true;
};

// The money balance of the first live player in the engine, if any.
std::optional<std::int32_t> ReadMoney(const engine::Engine& engine);

// Inside an ImGui frame. `pixelsPerPoint` is drawable pixels over window
// points (the joystick model works in pixels, ImGui in points).
void DrawHud(const HudModel& hud, const engine::Engine& engine, float pixelsPerPoint);
// The labels at their places on the screen, under the HUD's windows.
// `viewProjection` is the one the labels' frame was drawn with.
void DrawLabels(const std::vector<WorldLabel>& labels, const Mat4& viewProjection, float pixelsPerPoint);
// The in-world images (icons, progress rings) at their places, under the labels.
void DrawWorldImages(const std::vector<WorldImage>& images, const Mat4& viewProjection, float pixelsPerPoint);
// Over each customer whose order panel shows: a speech bubble with the wanted
// kind's icon and how many it holds of how many it wants.
void DrawOrderBubbles(const engine::Engine& engine, const Mat4& viewProjection, float pixelsPerPoint);
// Whether a joystick is held (the player steers) this frame.
bool JoystickHeld(const engine::Engine& engine);

}  // namespace client
