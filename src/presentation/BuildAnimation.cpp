#include "presentation/BuildAnimation.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/tween/TweenManager.h"

void BuildAnimation::Fields(engine::FieldVisitor& v) {
    BaseProceduralAnimation::Fields(v);
    v.Field("_isFreeField", _isFreeField);
    v.Field("_freeFieldScale", _freeFieldScale);
    v.Field("_growTime", _growTime);
    v.Field("_cooldownTime", _cooldownTime);
    v.Field("_waitInterval", _waitInterval);
    v.Field("_origin", _origin);
    v.Field("_building", _building);
    v.Field("_punchStrength", _punchStrength);
    v.Field("_puff", _puff);
}

void BuildAnimation::Awake() {
    if (!_origin) _origin = _building;
    if (_isFreeField) _scale = _freeFieldScale;
    _grow = std::make_unique<CoroutineWrapper::CoroutineObject>(*this, [this] { return Grow(); });
    _finish = std::make_unique<CoroutineWrapper::Timer>(*this, [this] { InvokeFinishEvent(); }, _waitInterval, false);
    // The dust blows while the building swells and settles; what is in the air lives out.
    _puffEnd = std::make_unique<CoroutineWrapper::Timer>(*this, [this] { if (_puff) _puff->Stop(false); }, 2.f * _growTime,
                                                         false);
    BaseProceduralAnimation::Awake();
}

void BuildAnimation::SetUp() {
    BaseProceduralAnimation::SetUp();
    _grow->Start();
}

void BuildAnimation::PopUp(engine::SequenceHandle& seq, engine::Transform& t, engine::Vector3 settle) {
    auto& tweens = engine().Tweens();
    // One after the other: with the defaults, 0.2 s up to 1.2 and 0.2 s back to the settled scale.
    seq.Append(tweens.Scale(t, _punchStrength, _growTime)).Append(tweens.Scale(t, settle, _growTime));
}

// The building and its origin pop in the set-up's sequence; each part pops in a
// sequence of its own, as the set-up's is playing by the time its turn comes.
engine::Routine BuildAnimation::Grow() {
    if (_puff) {
        _puff->Play(false);
        _puffEnd->Start();
    }
    if (_building) PopUp(_animationSequence, *_building, {1.f, 1.f, 1.f});
    if (_origin && _origin != _building) PopUp(_animationSequence, *_origin, _scale);
    if (_origin) {
        for (engine::Transform* child : _origin->Children()) {
            if (!child->gameObject().ActiveSelf()) continue;
            co_await engine::WaitForSeconds{_cooldownTime};
            engine::SequenceHandle part = NewSequence();
            PopUp(part, *child, {1.f, 1.f, 1.f});
        }
    }
    _finish->Start();
}
