/*
 * Moves an arrow model over a target with two endless tweens, a bobbing sequence and a spin.
 * PointToTarget places the arrow and starts both; EndPointToTarget and OnDestroy stop them through
 * KillTweens.
 */
#include "progression/AirArrowTutorPointer.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/tween/Ease.h"

void AirArrowTutorPointer::Fields(engine::FieldVisitor& v) {
    v.Field("_offset", _offset);
    v.Field("_movingOffset", _movingOffset);
    v.Field("_additionalRotation", _additionalRotation);
    v.Field("_movingTime", _movingTime);
    v.Field("_rotationTime", _rotationTime);
    v.Field("_arrow", _arrow);
}

void AirArrowTutorPointer::PointToTarget(engine::Transform* target) {
    gameObject().SetActive(true);
    SetTarget(target);
    if (!_arrow || !target) return;
    const engine::Vector3 start = target->Position() + _offset;
    _arrow->SetPosition(start);
    // Clears the tweens of an earlier call, which would otherwise pull the same arrow along with
    // the new ones.
    KillTweens();
    engine::TweenManager& tweens = engine().Tweens();
    _seq = tweens.Sequence();
    // With the default offsets and a target at height 0, the arrow goes from 2 down to 1.5 and
    // back in one second.
    _seq.Append(tweens.Move(*_arrow, start - _movingOffset, _movingTime))
        .Append(tweens.Move(*_arrow, start, _movingTime))
        .SetLoops(-1);
    // Linear easing keeps the speed even where one turn meets the next.
    tweens.Rotate(*_arrow, _additionalRotation, _rotationTime, engine::RotateMode::LocalAxisAdd)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1);
}

void AirArrowTutorPointer::EndPointToTarget() {
    KillTweens();
    SetTarget(nullptr);
    gameObject().SetActive(false);
}

void AirArrowTutorPointer::KillTweens() {
    // The spin has no stored handle, so it is stopped through the arrow it moves.
    if (_arrow) engine().Tweens().Kill(_arrow);
    _seq.Kill();
    _seq = {};
}

void AirArrowTutorPointer::OnDestroy() { KillTweens(); }
