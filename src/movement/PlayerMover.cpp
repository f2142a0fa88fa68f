/*
 * Turns the stick's direction into a turn, a guide position and an agent velocity on each Update.
 * The ground axes are cached by SetUpRelativeVariables, and Update places the target before
 * MoveToTarget derives the velocity from it. Enable and Disable switch the agent and the stick
 * together, while the animator calls keep the pose in step.
 */
#include "movement/PlayerMover.h"

#include <algorithm>

#include "movement/BaseJoystick.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/input/JoystickModel.h"
#include "platform/math/Quaternion.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/ui/Text.h"

namespace {

// Drops the height and scales the rest to length 1: (3, 5, 4) becomes (0.6, 0, 0.8). A vector
// pointing straight up or down has no ground direction and gives zero instead of a division by
// almost nothing.
engine::Vector3 FlatNormalized(engine::Vector3 v) {
    v.y = 0.f;
    const float length = v.Magnitude();
    return length > 1e-5f ? v / length : engine::Vector3::Zero();
}

}  // namespace

void PlayerMover::Fields(engine::FieldVisitor& v) {
    BaseMover::Fields(v);
    v.Field("_animator", _animator);
    v.Field("_firtsAnimController", _firtsAnimController);
    v.Field("_secondAnimController", _secondAnimController);
    v.Field("_joystick", _joystick);
    v.Field("_dynamicJoystick", _dynamicJoystick);
    v.Field("_relativeTransform", _relativeTransform);
    v.Field("_rotationDuration", _rotationDuration);
    v.Field("_buttonText", _buttonText);
    v.Field("_isRelative", _isRelative);
}

void PlayerMover::Awake() { SetUpRelativeVariables(); }

void PlayerMover::SetUpRelativeVariables() {
    // The axes are computed here and not in Update, so if the reference transform turns, this must
    // be called again before steering follows it.
    if (!_relativeTransform) return;
    _relativeForward = FlatNormalized(_relativeTransform->Forward());
    _relativeRight = FlatNormalized(_relativeTransform->Right());
}

float PlayerMover::StickMagnitude() const { return _dynamicJoystick ? _dynamicJoystick->Magnitude() : 0.f; }

void PlayerMover::Update() {
    if (!_dynamicJoystick || !_dynamicJoystick->IsActiveAndEnabled()) return;
    const engine::Vector2 d = _dynamicJoystick->Direction();
    if (_animator) _animator->SetFloat("moveSpeed", _dynamicJoystick->Magnitude());
    // The squared length is compared, so this means a stick shorter than 1e-5.
    if (d.x * d.x + d.y * d.y < 1e-10f) {
        if (_animator) _animator->SetBool("IsIdle", true);
        _isActive.SetValue(false);
        return;
    }
    if (_animator) _animator->SetBool("IsIdle", false);
    _isActive.SetValue(true);

    // With right (1, 0, 0), forward (0, 0, 1) and stick (0.6, 0.8), relative steering gives (0.6,
    // 0, 0.8) and world steering gives (-0.6, 0, -0.8).
    const engine::Vector3 w = _isRelative ? _relativeRight * d.x + _relativeForward * d.y
                                          : engine::Vector3{-d.x, 0.f, -d.y};
    engine::Transform& self = transform();
    if (_target) _target->SetPosition(self.Position() + w);
    // One turn at a time: the newest stick direction replaces the last frame's turn.
    _rotation.Kill();
    _rotation = engine().Tweens().Rotate(self, engine::Quaternion::LookRotation(w).EulerAngles(), _rotationDuration);
    MoveToTarget();
}

void PlayerMover::MoveToTarget() {
    if (!_agent || !_target) return;
    const float k = std::clamp(StickMagnitude(), 0.f, 1.f);
    // The target was just placed at position + w, so the difference is w again. With w of length
    // 1, a magnitude of 0.5 and speed 4, the agent moves at 2 units a second.
    _agent->SetVelocity((_target->Position() - transform().Position()) * (k * _agent->Speed()));
}

void PlayerMover::StopMove() {
    if (_animator) _animator->SetBool("IsIdle", true);
}

void PlayerMover::Enable() {
    if (_agent) _agent->SetEnabled(true);
    if (_dynamicJoystick) _dynamicJoystick->SetEnabled(true);
}

void PlayerMover::Disable() {
    // Update returns early once the stick is off, so the idle pose has to be set here.
    if (_animator) _animator->SetBool("IsIdle", true);
    if (_dynamicJoystick) _dynamicJoystick->SetEnabled(false);
    if (_agent) _agent->SetEnabled(false);
}

void PlayerMover::TurnJoystick() {
    // The state is read before either stick changes, so both switches and the label use the old
    // value.
    const bool onScreen = _dynamicJoystick && _dynamicJoystick->Enabled();
    if (_dynamicJoystick) _dynamicJoystick->SetEnabled(!onScreen);
    if (_joystick) _joystick->SetEnabled(onScreen);
    if (_buttonText) _buttonText->SetText(onScreen ? "Joystick" : "Asset Joystick");
}

void PlayerMover::SwapController(const std::string& controller) {
    if (!_animator) return;
    _animator->SetEnabled(true);
    // SetController clears the layer weights, so layer 1 is read before the swap and written back
    // after it. "IsIdle" and "moveSpeed" are cleared too, and the next Update with an active stick
    // sets them again.
    const float carrying = _animator->GetLayerWeight(1);
    _animator->SetController(controller);
    _animator->SetLayerWeight(1, carrying);
}

void PlayerMover::TurnOffAnim() {
    if (_animator) _animator->SetEnabled(false);
}
