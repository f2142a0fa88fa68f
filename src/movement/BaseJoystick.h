// A joystick read straight from the touch screen, the debug alternative to the
// on-screen control (PlayerMover::TurnJoystick swaps between them).
//
// Its two input actions are the touch press (PrimaryContact: a touch begins or
// ends) and the touch position in pixels (DirectionContact). They are on while
// the component is enabled. On a press the subclass's input routine runs every
// frame until the release; it writes Direction, Magnitude and IsActive.
#pragma once

#include <memory>

#include "frame/coroutines/CoroutineObject.h"
#include "platform/core/Component.h"
#include "platform/events/Event.h"
#include "platform/events/Observable.h"
#include "platform/math/Vector.h"

class BaseJoystick : public engine::Component {
public:
    BaseJoystick();
    ~BaseJoystick() override;

    engine::Event<> PrimaryTouchEvent;
    engine::Event<> DragEvent;

    engine::Observable<bool>& IsActive() { return _isActive; }
    const engine::Observable<bool>& IsActive() const { return _isActive; }
    engine::Vector2 Direction() const { return _direction; }
    float Magnitude() const { return _magnitude; }
    // The touch position, in pixels.
    engine::Vector2 DirectionContact() const;
    bool ActionsEnabled() const { return _actionsEnabled; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    virtual engine::Routine HandleInput() = 0;
    virtual void OnPrimaryContactStarted() = 0;
    virtual void OnPrimaryContactCanceled() = 0;

    void SetDirection(engine::Vector2 direction) { _direction = direction; }
    void SetMagnitude(float magnitude) { _magnitude = magnitude; }
    CoroutineWrapper::CoroutineObject& HandlerCoroutine() { return *_handlerCoroutine; }

private:
    void EnableActions(bool on);

    std::unique_ptr<CoroutineWrapper::CoroutineObject> _handlerCoroutine;
    engine::Observable<bool> _isActive{false};
    engine::Vector2 _direction{};
    float _magnitude = 0.f;
    bool _actionsEnabled = false;
    engine::EventToken _pressToken = 0;
    engine::EventToken _releaseToken = 0;
};
