/*
 * Feeds pointer and key events to the engine's touch state and to the active joysticks, with three
 * flags recording whether the pointer is down and which source steers. The pointer takes the
 * joystick over from the keys, and Keys does nothing until it lets go. Repeated presses and stray
 * releases are ignored.
 */
#include "client/InputFeeder.h"

#include "client/SceneQuery.h"
#include "platform/input/JoystickModel.h"

namespace client {

namespace {

template <class Fn>
void EachJoystick(engine::Engine& engine, Fn&& fn) {
    ForEachActive<engine::JoystickModel>(engine, [&](engine::JoystickModel& joystick) {
        fn(joystick);
        return true;
    });
}

}  // namespace

void InputFeeder::BeginFrame(engine::Engine& engine) { engine.Touch().BeginFrame(); }

void InputFeeder::PointerDown(engine::Engine& engine, engine::Vector2 pixel, float screenHeight) {
    if (pointerDown_) return;
    pointerDown_ = true;
    engine.Touch().Press(pixel);
    // y runs up from the bottom: at a height of 1000, a press above 600 is a touch only.
    if (pixel.y > screenHeight * kJoystickArea) return;
    pointerSteers_ = true;
    // Ownership moves to the pointer, so Keys will not later send a release of its own.
    keysSteer_ = false;
    EachJoystick(engine, [&](engine::JoystickModel& j) { j.Press(pixel); });
}

void InputFeeder::PointerMove(engine::Engine& engine, engine::Vector2 pixel) {
    engine.Touch().MoveTo(pixel);
    if (pointerSteers_) EachJoystick(engine, [&](engine::JoystickModel& j) { j.Drag(pixel); });
}

void InputFeeder::PointerUp(engine::Engine& engine) {
    if (!pointerDown_) return;
    pointerDown_ = false;
    engine.Touch().Release();
    if (!pointerSteers_) return;
    pointerSteers_ = false;
    EachJoystick(engine, [](engine::JoystickModel& j) { j.Release(); });
}

void InputFeeder::Keys(engine::Engine& engine, engine::Vector2 direction, engine::Vector2 rest) {
    if (pointerSteers_) return;
    const bool held = direction.x != 0.f || direction.y != 0.f;
    // Lets the release through once, on the first call after the keys go up.
    if (!held && !keysSteer_) return;
    keysSteer_ = held;
    const engine::Vector2 offset = held ? direction.Normalized() : engine::Vector2{};
    EachJoystick(engine, [&](engine::JoystickModel& j) {
        // Pressing only when not yet held keeps one continuous hold while the direction changes.
        if (held && !j.Held()) j.Press(rest);
        if (held) {
            j.Drag(rest + offset * j.Radius());
        } else {
            j.Release();
        }
    });
}

}  // namespace client
