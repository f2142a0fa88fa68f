/*
 * Applies the feeder's reports to the touch: an accepted press or release tells any observer
 * first, then sets the pressed state and the edge flag, and raises its event last, so subscribers
 * read the new state.
 */
#include "platform/input/TouchInput.h"

namespace engine {

void TouchInput::BeginFrame() {
    began_ = false;
    ended_ = false;
}

void TouchInput::Press(Vector2 position) {
    if (pressed_) {
        MoveTo(position);
        return;
    }
    position_ = position;
    if (observer_) observer_->TouchPressed(position);
    pressed_ = true;
    began_ = true;
    PressStartedEvent.Invoke();
}

void TouchInput::MoveTo(Vector2 position) {
    position_ = position;
    if (observer_) observer_->TouchMoved(position);
}

void TouchInput::Release() {
    if (!pressed_) return;
    if (observer_) observer_->TouchReleased();
    pressed_ = false;
    ended_ = true;
    PressEndedEvent.Invoke();
}

}  // namespace engine
