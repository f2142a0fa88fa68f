// Trails the camera after its target at the offset it had when created.
//
// Every frame after all updates: raise TargetChangedPositionEvent(target
// position) if anyone listens, then move by
//   (target + DistanceToTarget - position) x clamp(frame time x CameraSpeed, 0, 1),
// so the camera eases in and, with CameraSpeed x frame time >= 1, snaps. The
// camera director disables it while it flies the camera elsewhere.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/events/Event.h"
#include "platform/math/Vector.h"

class FollowCamera final : public engine::Component {
public:
    engine::Event<engine::Vector3> TargetChangedPositionEvent;

    void Fields(engine::FieldVisitor& v) override;

    engine::Transform* Target() const { return _target; }
    float CameraSpeed() const { return _cameraSpeed; }
    engine::Vector3 DistanceToTarget() const { return _distanceToTarget; }
    void SetDistanceToTarget(engine::Vector3 distance) { _distanceToTarget = distance; }

    void ChangeTarget(engine::Transform* target) { _target = target; }
    void ChangeSpeed(float speed) { _cameraSpeed = speed; }
    // Debug setting from a text box: a number is taken, anything else ignored.
    void ChangeSpeed(const std::string& text);
    // Turns every object tagged "Bilboard" to face the screen as this camera sees it.
    void RotateBilboardToCamera();

protected:
    friend struct MovementTesting;

    void Awake() override;
    void LateUpdate() override;

private:
    engine::Transform* _target = nullptr;
    float _cameraSpeed = 5.f;
    engine::Vector3 _distanceToTarget{};
};
