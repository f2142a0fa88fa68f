// Turns the window's pointer and keys into the game's input, between frames.
//
// The mouse (or a finger: SDL reports touches as a mouse too) is the touch
// screen: a button press, the pointer's position and the release reach
// Engine::Touch(). A press that starts in the lower part of the window also
// grabs the on-screen joystick: the control appears under the pointer and
// follows the drag until the release. WASD or the arrow keys push the same
// joystick, as if a finger held it at the rim in that direction; a held
// pointer wins over the keys.
//
// Positions are in the game's screen pixels: origin at the bottom left, y up,
// in drawable (not window) pixels, so a joystick radius means the same on any
// display density.
#pragma once

#include "platform/math/Vector.h"

namespace engine {
class Engine;
}

namespace client {

class InputFeeder {
public:
    // Share of the window's height, from the bottom, where a press grabs the joystick.
    static constexpr float kJoystickArea = 0.6f;

    // Before the window's events of a frame.
    void BeginFrame(engine::Engine& engine);
    void PointerDown(engine::Engine& engine, engine::Vector2 pixel, float screenHeight);
    void PointerMove(engine::Engine& engine, engine::Vector2 pixel);
    void PointerUp(engine::Engine& engine);
    // After the events: the keys' direction (zero when none is held); `rest` is
    // where the control is shown while keys push it.
    void Keys(engine::Engine& engine, engine::Vector2 direction, engine::Vector2 rest);

    // Whether the pointer holds the joystick, or keys push it.
    bool Steering() const { return pointerSteers_ || keysSteer_; }

private:
    bool pointerDown_ = false;
    bool pointerSteers_ = false;
    bool keysSteer_ = false;
};

}  // namespace client
