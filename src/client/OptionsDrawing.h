// The options menu in the window: while an Options panel is shown, a panel in
// the middle of the window with the buttons of its tab bar (tapMenu) in a row,
// each sliding in as its animator's "open" turns on and swelling with its
// object's scale, the bar's highlight (Focus) under them where its x stands
// between theirs, and below them the texts of the tab that is shown.
//
// The Settings tab (presentation/Settings.h) is drawn as rows of controls: a
// toggle, a volume slider between its "-" and "+", for the sound and the
// music, and the pause button; a click on a slider sets the volume there
// (SlideAt).
//
// Drawing a tab button hands it the rectangle it was drawn in, so a click
// there presses it; the panel's area is added to the controls' cover, so a
// click on it never steers. The slide is a look of the window's own.
#pragma once

#include <array>
#include <utility>
#include <vector>

#include "client/Controls.h"

struct ImVec2;

class Settings;

namespace engine {
class Animator;
class Engine;
}  // namespace engine

namespace client {

class OptionsDrawing {
public:
    static constexpr float kSlideSeconds = 0.15f;
    static constexpr float kWidth = 460.f, kHeight = 300.f;
    static constexpr float kSettingsRow = 44.f;  // points, at full size

    // Inside an ImGui frame; `seconds` since the last frame.
    void Draw(engine::Engine& engine, float pixelsPerPoint, float seconds, ControlsCover& cover);
    // A click or a drag at `pixel` (from the top left) on a volume slider drawn
    // in the last frame sets that volume; false when no slider is there.
    bool SlideAt(engine::Vector2 pixel, bool dragging = false);

private:
    struct SliderSpot {
        Settings* settings = nullptr;
        bool music = false;
        ControlsCover::Rect rect{};  // in pixels
    };
    void DrawSettings(Settings& settings, ImVec2 at, float right, float k, float pixelsPerPoint);

    std::array<SliderSpot, 2> sliders_{};
    SliderSpot dragged_{};
    float Slide(const engine::Animator* animator, float seconds);

    std::vector<std::pair<const engine::Animator*, float>> slides_;  // how far each button has slid in, 0 to 1
};

}  // namespace client
