// Steers the player character with the on-screen joystick.
//
// Every frame the stick's direction is turned into a ground-plane direction w,
// relative to the camera's flattened forward and right axes (or, with relative
// steering off, to the world axes, mirrored), never upward. The guide target is
// put one stick-length ahead of the character, the character turns towards w
// with a short rotation tween restarted each frame, and the agent is given the
// velocity clamp(Magnitude, 0, 1) x speed x w: full speed at the rim, slower
// inside it. A stick inside its dead zone leaves the character idle and sets no
// velocity, so the agent brakes by itself.
//
// IsActive is true while the stick steers (out of its dead zone); zones and buy
// places act only while it is false. Disable() (also on OnDisable) shows the
// idle pose and switches the stick and the agent off; IsActive keeps its value
// until the next steering frame.
#pragma once

#include <string>

#include "movement/BaseMover.h"
#include "platform/events/Observable.h"
#include "platform/math/Vector.h"
#include "platform/tween/TweenManager.h"
#include "purchases/ITriggerActivator.h"

namespace engine {
class Animator;
class JoystickModel;
class Text;
}  // namespace engine
class BaseJoystick;

class PlayerMover final : public BaseMover, public ITriggerActivator {
public:
    void Fields(engine::FieldVisitor& v) override;

    void MoveToTarget() override;
    void StopMove() override;
    void Enable() override;
    void Disable() override;

    void SetUpRelativeVariables();
    void TurnRelativeMovement() { _isRelative = !_isRelative; }
    void TurnJoystick();
    void TurnOnFirstAnim() { SwapController(_firtsAnimController); }
    void TurnOnSecondAnim() { SwapController(_secondAnimController); }
    void TurnOffAnim();

    engine::Observable<bool>& IsActive() { return _isActive; }
    const engine::Observable<bool>& IsActive() const { return _isActive; }
    bool IsRelative() const { return _isRelative; }
    engine::Vector3 RelativeForward() const { return _relativeForward; }
    engine::Vector3 RelativeRight() const { return _relativeRight; }

protected:
    friend struct MovementTesting;

    void Awake() override;
    void OnEnable() override { Enable(); }
    void OnDisable() override { Disable(); }
    void Update() override;

private:
    void SwapController(const std::string& controller);
    float StickMagnitude() const;

    engine::Animator* _animator = nullptr;
    std::string _firtsAnimController;
    std::string _secondAnimController;
    BaseJoystick* _joystick = nullptr;
    engine::JoystickModel* _dynamicJoystick = nullptr;
    engine::Transform* _relativeTransform = nullptr;
    float _rotationDuration = 0.1f;
    engine::Text* _buttonText = nullptr;
    bool _isRelative = true;

    engine::Vector3 _relativeForward{};
    engine::Vector3 _relativeRight{};
    engine::Observable<bool> _isActive{false};
    engine::TweenHandle _rotation;
};
