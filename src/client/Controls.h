// The controls a player presses, drawn with Dear ImGui where they sit: HUD
// buttons at their own screen rectangles (a caption from their Text, a red
// dot while their badge shows), and the upgrade menu, while it is open, as a
// panel of plates in the middle of the window, in the order the game sorted
// them, each with its speed and capacity track: the level reached, the price
// button (dimmed while it cannot be afforded), or "Free" / "MAX". Its text
// keeps its size on a small window: a narrow one has each plate's title above
// its tracks, and a menu taller than the window scrolls (MenuScroll).
//
// Drawing a menu button hands it the rectangle it was drawn in, so a click
// there, or a scripted tap, presses the same control as a press by its path.
// Nothing here decides what a press does.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/math/Vector.h"

namespace engine {
class Button;
class Engine;
class GameObject;
}

namespace client {

// Where the drawn controls and panels cover the window, in pixels from the
// top left: a click there belongs to them, not to the joystick.
struct ControlsCover {
    struct Rect {
        engine::Vector2 low, high;
    };
    std::array<Rect, 8> rects{};
    // A pop-up that holds the whole window: clicks press only its own controls.
    const engine::GameObject* modal = nullptr;
    // A card with no controls at all holds the window (an advertisement playing): no click answers.
    bool held = false;
    std::size_t count = 0;

    void Add(engine::Vector2 low, engine::Vector2 high) {
        if (count < rects.size()) rects[count++] = {low, high};
    }
    bool Contains(engine::Vector2 pixel) const {
        if (modal || held) return true;
        for (std::size_t i = 0; i < count; ++i) {
            const Rect& r = rects[i];
            if (pixel.x >= r.low.x && pixel.y >= r.low.y && pixel.x <= r.high.x && pixel.y <= r.high.y) return true;
        }
        return false;
    }
};

// The upgrade menu's scrolling, kept by the window from frame to frame: a menu
// taller than the window (a phone's, with every plate owned) shows a part of
// its plates, and a drag or the wheel over it moves them.
struct MenuScroll {
    float offset = 0.f;  // points scrolled down
    float range = 0.f;   // the most it can scroll, of the last frame drawn (0: it fits)
    ControlsCover::Rect area{};  // where the plates showed, in pixels from the top left; empty while closed

    bool Over(engine::Vector2 pixel) const {
        return pixel.x >= area.low.x && pixel.y >= area.low.y && pixel.x <= area.high.x && pixel.y <= area.high.y;
    }
    void By(float points);
};

// Whether `button` is one of the HUD's own, placed on the screen by the scene,
// and not laid out by a menu or panel that draws its own buttons.
bool IsHudButton(const engine::Engine& engine, const engine::Button& button);

// Inside an ImGui frame; `pixelsPerPoint` is drawable pixels over window points.
ControlsCover DrawControls(engine::Engine& engine, float pixelsPerPoint, MenuScroll& scroll);

// A click at `pixel` (from the top left): presses the control there and says
// true when it fell on one or on the open menu, false when it is the player's
// (the joystick's).
bool PressControlAt(engine::Engine& engine, engine::Vector2 pixel, const ControlsCover& cover);

// A game text as plain text: the coin sprite as "$", other rich-text tags left out.
std::string PlainText(std::string_view text);

}  // namespace client
