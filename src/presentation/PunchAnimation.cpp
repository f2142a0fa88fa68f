/*
 * Builds one punch sequence on _origin; _isStarted makes a repeated SetUp return before it touches
 * the running sequence.
 */
#include "presentation/PunchAnimation.h"

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/scene/FieldVisitor.h"

void PunchAnimation::Fields(engine::FieldVisitor& v) {
    BaseProceduralAnimation::Fields(v);
    v.Field("_origin", _origin);
    v.Field("_cooldownTime", _cooldownTime);
    v.Field("_punchStrength", _punchStrength);
    v.Field("_vibrato", _vibrato);
    v.Field("_elasticity", _elasticity);
    v.Field("_infinityLoop", _infinityLoop);
}

void PunchAnimation::Awake() {
    // Set before the base Awake, because SetUp dereferences _origin without a check.
    if (!_origin) _origin = &transform();
    BaseProceduralAnimation::Awake();
}

void PunchAnimation::SetUp() {
    if (_isStarted) return;
    _isStarted = true;
    BaseProceduralAnimation::SetUp();
    auto& tweens = engine().Tweens();
    engine::Transform* origin = _origin;
    // The closing callback sets the scale to exactly 1, so the next loop starts from the same
    // size.
    _animationSequence.Append(tweens.PunchScale(*origin, _punchStrength, _cooldownTime, _vibrato, _elasticity))
        .AppendCallback([origin] { origin->SetLocalScale({1.f, 1.f, 1.f}); });
    if (_infinityLoop) _animationSequence.SetLoops(-1);
}
