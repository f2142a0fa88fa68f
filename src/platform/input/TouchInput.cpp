/*
 * Turns feeder calls into touch state, per-frame edge flags and events; state changes before each
 * event, so subscribers read the new values.
 */
#include "platform/input/TouchInput.h"

namespace engine {

void TouchInput::BeginFrame() {
    began_ = false;
    ended_ = false;
}

void TouchInput::Press(Vector2 position) {
    position_ = position;
    if (pressed_) return;
    pressed_ = true;
    began_ = true;
    PressStartedEvent.Invoke();
}

void TouchInput::Release() {
    if (!pressed_) return;
    pressed_ = false;
    ended_ = true;
    PressEndedEvent.Invoke();
}

}  // namespace engine
