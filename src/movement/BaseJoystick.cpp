/*
 * Connects a joystick to the touch press and release events while it is enabled, and leaves the
 * reaction to each to the subclass.
 */
#include "movement/BaseJoystick.h"

#include "platform/core/Engine.h"

BaseJoystick::BaseJoystick() = default;

// Destruction always runs OnDisable first, which has let go of the touch events.
BaseJoystick::~BaseJoystick() = default;

void BaseJoystick::Awake() {
    _handlerCoroutine = std::make_unique<CoroutineWrapper::CoroutineObject>(*this, [this] { return HandleInput(); });
}

void BaseJoystick::OnEnable() { EnableActions(true); }

void BaseJoystick::OnDisable() {
    // After unsubscribing, the release of a touch still held is not heard, so IsActive is cleared
    // here.
    _isActive.SetValue(false);
    EnableActions(false);
}

engine::Vector2 BaseJoystick::DirectionContact() const {
    return _actionsEnabled ? engine().Touch().Position() : engine::Vector2{};
}

void BaseJoystick::EnableActions(bool on) {
    // Subscribing twice would overwrite both tokens, and the first pair of handlers could then no
    // longer be removed.
    if (on == _actionsEnabled) return;
    _actionsEnabled = on;
    engine::TouchInput& touch = engine().Touch();
    if (on) {
        _pressToken = touch.PressStartedEvent.Subscribe([this] { OnPrimaryContactStarted(); });
        _releaseToken = touch.PressEndedEvent.Subscribe([this] { OnPrimaryContactCanceled(); });
    } else {
        touch.PressStartedEvent.Unsubscribe(_pressToken);
        touch.PressEndedEvent.Unsubscribe(_releaseToken);
    }
}
