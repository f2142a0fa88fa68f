// The overlay drawn over the scene with Dear ImGui: the on-screen joystick
// (its ring and knob, while a finger or the keys hold it), the scene's labels
// (building signs, a full stack's "MAX", counts near the player), the images
// lying in the world (icons, rings) and, until the player first walks, a line
// saying how to; when asked for, a box with the level's name, the frame rate
// and the frame time. The money counter is MoneyCounterDrawing's, the order
// bubbles OrderPanelDrawing's.
//
// It only reads game models and views, and nothing here changes the game.
#pragma once

#include <string_view>
#include <vector>

#include "client/Controls.h"
#include "client/SceneRenderer.h"
#include "client/ViewMath.h"

namespace engine {
class Engine;
}

namespace client {

struct OverlayLayout;  // client/Sight.h

struct HudModel {
    std::string_view level;
    // The box with the level, the frame rate and the frame time: off unless asked for.
    bool showFrameTimes = false;
    float framesPerSecond = 0.f;
    float frameMilliseconds = 0.f;
    // Until the joystick has been held once.
    bool showControls = true;
    // Points kept free at the bottom of the window (the quest panel lies there on a phone).
    float bottomTaken = 0.f;
    // Where the frame box was drawn last (points, y down); empty while hidden.
    engine::Vector2 frameLow{}, frameHigh{};
};

// Inside an ImGui frame. `pixelsPerPoint` is drawable pixels over window
// points (the joystick model works in pixels, ImGui in points).
// The frame box goes in the top right corner, or below whatever of `cover`
// (the quest panel, an open menu) lies there.
void DrawHud(HudModel& hud, const engine::Engine& engine, float pixelsPerPoint, const ControlsCover& cover);
// The labels at their places on the screen, under the HUD's windows, the
// nearest first: one that would overlap a label laid out before it stands
// higher up, and one over a kept-in-sight figure fades. `viewProjection` is
// the one the labels' frame was drawn with.
void DrawLabels(const std::vector<WorldLabel>& labels, const Mat4& viewProjection, float pixelsPerPoint,
                OverlayLayout& layout);
// The in-world images (icons, progress rings) at their places, under the
// labels; an icon over a kept-in-sight figure fades.
void DrawWorldImages(const std::vector<WorldImage>& images, const Mat4& viewProjection, float pixelsPerPoint,
                     const OverlayLayout& layout);
// Whether a joystick is held (the player steers) this frame.
bool JoystickHeld(const engine::Engine& engine);

}  // namespace client
