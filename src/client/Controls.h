// The controls a player presses, drawn with Dear ImGui where they sit: HUD
// buttons at their own screen rectangles (a caption from their Text, a red
// dot while their badge shows), and the upgrade menu, while it is open, as a
// panel of plates in the middle of the window, in the order the game sorted
// them, each with its speed and capacity track: the level reached, the price
// button (dimmed while it cannot be afforded), or "Free" / "MAX".
//
// Drawing a menu button hands it the rectangle it was drawn in, so a click
// there, or a scripted tap, presses the same control as a press by its path.
// Nothing here decides what a press does.
#pragma once

#include <string>
#include <string_view>

#include "platform/math/Vector.h"

namespace engine {
class Engine;
}

namespace client {

// Where the drawn controls cover the window, in pixels from the top left: a
// click there belongs to them, not to the joystick.
struct ControlsCover {
    engine::Vector2 menuLow{}, menuHigh{};
    bool menu = false;
    bool Contains(engine::Vector2 pixel) const {
        return menu && pixel.x >= menuLow.x && pixel.y >= menuLow.y && pixel.x <= menuHigh.x && pixel.y <= menuHigh.y;
    }
};

// Inside an ImGui frame; `pixelsPerPoint` is drawable pixels over window points.
ControlsCover DrawControls(engine::Engine& engine, float pixelsPerPoint);

// A click at `pixel` (from the top left): presses the control there and says
// true when it fell on one or on the open menu, false when it is the player's
// (the joystick's).
bool PressControlAt(engine::Engine& engine, engine::Vector2 pixel, const ControlsCover& cover);

// A game text as the window shows it: the coin sprite as "$", other rich-text tags left out.
std::string PlainText(std::string_view text);

}  // namespace client
