/*
 * Turns the finger's offset from a movable origin into a direction and a magnitude in pixels. A
 * press starts the routine, which sets the origin and then calls Track every frame; the release
 * stops it.
 */
#include "movement/FollowJoystick.h"

#include "platform/scene/FieldVisitor.h"

void FollowJoystick::Fields(engine::FieldVisitor& v) {
    v.Field("_followDistance", _followDistance);
    v.Field("_deadZone", _deadZone);
}

void FollowJoystick::OnPrimaryContactStarted() {
    PrimaryTouchEvent.Invoke();
    HandlerCoroutine().Start();
}

void FollowJoystick::OnPrimaryContactCanceled() {
    IsActive().SetValue(false);
    SetDirection({});
    HandlerCoroutine().Stop();
    // Raised on release, after the state is cleared, so listeners find the stick idle.
    DragEvent.Invoke();
}

engine::Routine FollowJoystick::HandleInput() { return Follow(this); }

engine::Routine FollowJoystick::Follow(FollowJoystick* self) {
    self->_origin = self->DirectionContact();
    while (true) {
        self->Track();
        co_await engine::WaitForFrame{};
    }
}

void FollowJoystick::Track() {
    const engine::Vector2 offset = DirectionContact() - _origin;
    const float magnitude = offset.Magnitude();
    SetMagnitude(magnitude);
    if (magnitude < _deadZone) {
        IsActive().SetValue(false);
        SetDirection({});
        return;
    }
    IsActive().SetValue(true);
    // With a dead zone of 0 a zero offset gets this far, and the check avoids dividing by zero.
    const engine::Vector2 direction = magnitude > 1e-5f ? offset / magnitude : engine::Vector2{};
    SetDirection(direction);
    // With the finger 130 pixels away and a follow distance of 100, the origin moves 30 towards
    // it.
    if (magnitude > _followDistance) _origin = _origin + direction * (magnitude - _followDistance);
}
