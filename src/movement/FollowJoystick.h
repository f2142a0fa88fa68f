// A touch joystick whose origin follows the finger: the origin is where the
// touch began and is dragged along once the finger is more than
// _followDistance pixels away, so it never trails further than that. Inside
// _deadZone pixels the stick reads as idle.
#pragma once

#include "movement/BaseJoystick.h"

class FollowJoystick final : public BaseJoystick {
public:
    void Fields(engine::FieldVisitor& v) override;

    engine::Vector2 Origin() const { return _origin; }

protected:
    friend struct MovementTesting;

    engine::Routine HandleInput() override;
    void OnPrimaryContactStarted() override;
    void OnPrimaryContactCanceled() override;

private:
    static engine::Routine Follow(FollowJoystick* self);
    void Track();

    float _followDistance = 100.f;
    float _deadZone = 10.f;
    engine::Vector2 _origin{};
};
