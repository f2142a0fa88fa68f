// The options menu in the window: while an Options panel is shown, a panel in
// the middle of the window with the buttons of its tab bar (tapMenu) in a row,
// each sliding in as its animator's "open" turns on and swelling with its
// object's scale, the bar's highlight (Focus) under them where its x stands
// between theirs, and below them the texts of the tab that is shown.
//
// Drawing a tab button hands it the rectangle it was drawn in, so a click
// there presses it; the panel's area is added to the controls' cover, so a
// click on it never steers. The slide is a look of the window's own.
#pragma once

#include <utility>
#include <vector>

#include "client/Controls.h"

namespace engine {
class Animator;
class Engine;
}  // namespace engine

namespace client {

class OptionsDrawing {
public:
    static constexpr float kSlideSeconds = 0.15f;
    static constexpr float kWidth = 460.f, kHeight = 300.f;

    // Inside an ImGui frame; `seconds` since the last frame.
    void Draw(engine::Engine& engine, float pixelsPerPoint, float seconds, ControlsCover& cover);

private:
    float Slide(const engine::Animator* animator, float seconds);

    std::vector<std::pair<const engine::Animator*, float>> slides_;  // how far each button has slid in, 0 to 1
};

}  // namespace client
