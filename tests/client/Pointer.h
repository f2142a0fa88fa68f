// The window's pointer as the window tests drive it: SDL mouse events pushed
// onto the queue the window reads, and a click handled as a frame of the
// game loop handles it.
#pragma once

#include <gtest/gtest.h>

#include <SDL.h>

#include "client/GameWindow.h"
#include "platform/core/Engine.h"
#include "platform/math/Vector.h"
#include "platform/ui/Button.h"

namespace clienttest {

// A press, release or (with the left button held) move at x, y in window points.
inline void PushMouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
    }
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// A click at `at` (window points from the top left, as controls are laid
// out), as the window's pointer gives it, then a frame of `step` seconds.
inline void ClickAt(client::GameWindow& window, engine::Engine& engine, engine::Vector2 at, float step) {
    PushMouse(SDL_MOUSEBUTTONDOWN, static_cast<int>(at.x), static_cast<int>(at.y));
    PushMouse(SDL_MOUSEBUTTONUP, static_cast<int>(at.x), static_cast<int>(at.y));
    ASSERT_TRUE(window.HandleEvents(engine, true));
    engine.Step(step);
    window.AfterStep(engine);
}

// The middle of `button` where the last frame drew it.
inline engine::Vector2 Centre(const engine::Button& button) {
    return button.ScreenPosition() + button.ScreenSize() * 0.5f;
}

}  // namespace clienttest
