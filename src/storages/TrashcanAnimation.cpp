/*
 * Swings a lid according to whether throwers' colliders are in the volume. Enter and exit maintain
 * _colliders, and Open and Close act only when _isOpen no longer matches that list, so opening and
 * closing turns strictly alternate. Turn plays each one as small relative rotations of _target.
 */
#include "storages/TrashcanAnimation.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Collider.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/tween/TweenManager.h"
#include "storages/BodyComponent.h"
#include "storages/ITrashcanThrowing.h"

void TrashcanAnimation::Fields(engine::FieldVisitor& v) {
    v.Field("_duration", _duration);
    v.Field("_startRot", _startRot);
    v.Field("_valueRot", _valueRot);
    v.Field("_target", _target);
    engine::AnimationCurveField(v, "_curve", _curve);
}

void TrashcanAnimation::Awake() {
    _colliders.clear();
    _isOpen = false;
    if (_target) _target->SetLocalRotation(engine::Quaternion::Euler(_startRot));
}

// Turn tags its tweens with this, which is how they are found and stopped here.
void TrashcanAnimation::OnDestroy() { engine().Tweens().Kill(this); }

bool TrashcanAnimation::IsThrower(engine::Collider& other) { return BodyComponent<ITrashcanThrowing>(other) != nullptr; }

void TrashcanAnimation::OnTriggerEnter(engine::Collider& other) {
    if (!IsThrower(other)) return;
    // Colliders are listed, not persons: a body with two of them appears twice, and the lid stays
    // open until both have left.
    _colliders.push_back(&other);
    Open();
}

void TrashcanAnimation::OnTriggerExit(engine::Collider& other) {
    if (!IsThrower(other)) return;
    if (auto it = std::find(_colliders.begin(), _colliders.end(), &other); it != _colliders.end()) _colliders.erase(it);
    Close();
}

void TrashcanAnimation::Open() {
    if (_isOpen || _colliders.empty()) return;
    _isOpen = true;
    Turn(_valueRot);
}

void TrashcanAnimation::Close() {
    if (!_isOpen || !_colliders.empty()) return;
    _isOpen = false;
    Turn(-_valueRot);
}

void TrashcanAnimation::Turn(engine::Vector3 eulerDegrees) {
    if (!_target) return;
    engine::Transform* lid = _target;
    // Applied as steps of the eased progress, so two moves running at once add up.
    float applied = 0.f;
    engine::TweenHandle tween = engine().Tweens().To(
        [] { return 0.f; },
        [lid, eulerDegrees, applied](float progress) mutable {
            // Only the progress since the last call is added: going from 0.25 to 0.6 turns the lid
            // by 35% of the angle. Each tween has its own copy of applied, so overlapping moves do
            // not disturb each other's sums.
            lid->SetLocalRotation(lid->LocalRotation() * engine::Quaternion::Euler(eulerDegrees * (progress - applied)));
            applied = progress;
        },
        1.f, _duration);
    tween.SetTarget(this);
    if (_curve.Keys().empty()) tween.SetEase(engine::Ease::Linear);
    else tween.SetEase(_curve);
}
