/*
 * Plays the building of a plate in two strands: one tween sequence moves and scales the plate,
 * while a coroutine pops its parts up one by one and then starts the finish timer. Awake has to
 * run first, since it settles _origin and creates both the coroutine and the timer that SetUp and
 * Grow use.
 */
#include "presentation/UpgradePlaneBuildAnimation.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/tween/TweenManager.h"

void UpgradePlaneBuildAnimation::Fields(engine::FieldVisitor& v) {
    v.Field("_growStartValue", _growStartValue);
    v.Field("_growEndValue", _growEndValue);
    v.Field("_growDuration", _growDuration);
    v.Field("_growTime", _growTime);
    v.Field("_cooldownTime", _cooldownTime);
    v.Field("_waitInterval", _waitInterval);
    v.Field("_origin", _origin);
    v.Field("_punchStrength", _punchStrength);
}

void UpgradePlaneBuildAnimation::Awake() {
    if (!_origin) _origin = &transform();
    _grow = std::make_unique<CoroutineWrapper::CoroutineObject>(*this, [this] { return Grow(); });
    _finish = std::make_unique<CoroutineWrapper::Timer>(*this, [this] { InvokeFinishEvent(); }, _waitInterval, false);
    engine::Vector3 sunk = _origin->LocalPosition();
    // Only the height changes, so the plate keeps its authored x and z and rises straight up.
    sunk.y = _growStartValue;
    _origin->SetLocalPosition(sunk);
    BaseProceduralAnimation::Awake();
}

void UpgradePlaneBuildAnimation::SetUp() {
    BaseProceduralAnimation::SetUp();
    _grow->Start();
}

engine::Routine UpgradePlaneBuildAnimation::Grow() {
    auto& tweens = engine().Tweens();
    _animationSequence.Append(tweens.LocalMoveY(*_origin, _growEndValue, _growDuration))
        .Append(tweens.Scale(*_origin, _punchStrength, _growTime))
        .Append(tweens.Scale(*_origin, 1.f, _growTime));
    for (engine::Transform* child : _origin->Children()) {
        // Skipped before the wait, so a hidden part leaves no gap in the rhythm.
        if (!child->gameObject().ActiveSelf()) continue;
        co_await engine::WaitForSeconds{_cooldownTime};
        // Each part gets a sequence of its own, so its pop can overlap the previous one. With the
        // defaults three active parts start at about 0.1, 0.2 and 0.3 s, and the finish timer ends
        // near 0.6 s.
        engine::SequenceHandle pop = NewSequence();
        pop.Append(tweens.Scale(*child, _punchStrength, _growTime)).Append(tweens.Scale(*child, _scale, _growTime));
    }
    _finish->Start();
}
