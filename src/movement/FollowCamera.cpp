/*
 * Eases the camera towards its target plus a fixed offset, and turns tagged objects to face it.
 */
#include "movement/FollowCamera.h"

#include <algorithm>

#include "movement/ParseNumber.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/Tag.h"

void FollowCamera::Fields(engine::FieldVisitor& v) {
    v.Field("_target", _target);
    v.Field("_cameraSpeed", _cameraSpeed);
}

void FollowCamera::Awake() {
    // ChangeTarget does not measure this again, so a new target is followed at the same offset.
    if (_target) _distanceToTarget = transform().Position() - _target->Position();
}

void FollowCamera::LateUpdate() {
    if (!_target) return;
    const engine::Vector3 target = _target->Position();
    if (TargetChangedPositionEvent.HandlerCount() > 0) TargetChangedPositionEvent.Invoke(target);
    const engine::Vector3 here = transform().Position();
    // At speed 5 a frame of 0.02 s gives 0.1, so a camera 10 units off moves 1. A frame of 0.25 s
    // gives 1.25, cut to 1 so that the camera does not overshoot.
    const float k = std::clamp(engine().DeltaTime() * _cameraSpeed, 0.f, 1.f);
    transform().SetPosition(here + (target + _distanceToTarget - here) * k);
}

void FollowCamera::ChangeSpeed(const std::string& text) {
    if (const auto speed = ParseNumber(text)) _cameraSpeed = *speed;
}

void FollowCamera::RotateBilboardToCamera() {
    const engine::Vector3 e = transform().EulerAngles();
    // A camera at pitch 30 and yaw 40 gives pitch -30 and yaw 220, looking back at it.
    const engine::Quaternion facing = engine::Quaternion::Euler(-e.x, e.y + 180.f, -e.z);
    for (engine::GameObject* o : engine::Tag::FindObjectsWithTag(engine(), "Bilboard")) o->transform().SetRotation(facing);
}
