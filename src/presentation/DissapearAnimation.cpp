/*
 * Shrinks _origin in the base's fresh sequence while a separate timer, started in the same call,
 * reports the finish.
 */
#include "presentation/DissapearAnimation.h"

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/tween/TweenManager.h"

void DissapearAnimation::Fields(engine::FieldVisitor& v) {
    BaseProceduralAnimation::Fields(v);
    v.Field("_growTime", _growTime);
    v.Field("_waitInterval", _waitInterval);
    v.Field("_origin", _origin);
}

void DissapearAnimation::Awake() {
    if (!_origin) _origin = &transform();
    _finish = std::make_unique<CoroutineWrapper::Timer>(
        *this, [this] { InvokeFinishEvent(); }, _waitInterval, false);
    // The base comes last because with _autoPlay it plays at once, and SetUp() then needs both
    // _origin and _finish.
    BaseProceduralAnimation::Awake();
}

void DissapearAnimation::SetUp() {
    BaseProceduralAnimation::SetUp();
    _animationSequence.Append(engine().Tweens().Scale(*_origin, 0.f, _growTime));
    _finish->Start();
}
