// The overlay drawn over the scene with Dear ImGui: the level's name, the
// player's money, the frame rate and frame time, and the on-screen joystick
// (its ring and knob, while a finger or the keys hold it).
//
// It only reads game models: ReadHud() takes the balance from the player's
// PlayerGatherer once that has woken (and so loaded its wallet), and nothing
// here changes the game.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {
class Engine;
}

namespace client {

struct HudModel {
    std::string_view level;
    std::optional<std::int32_t> money;
    float framesPerSecond = 0.f;
    float frameMilliseconds = 0.f;
};

// The money balance of the first live player in the engine, if any.
std::optional<std::int32_t> ReadMoney(const engine::Engine& engine);

// Inside an ImGui frame. `pixelsPerPoint` is drawable pixels over window
// points (the joystick model works in pixels, ImGui in points).
void DrawHud(const HudModel& hud, const engine::Engine& engine, float pixelsPerPoint);

}  // namespace client
