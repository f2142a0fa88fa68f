#include "presentation/PlantAnimation.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/scene/FieldVisitor.h"

void PlantAnimation::Fields(engine::FieldVisitor& v) {
    BaseProceduralAnimation::Fields(v);
    v.Field("_autoSetup", _autoSetup);
    v.Field("_undergroundPosition", _undergroundPosition);
    v.Field("_respawnTime", _respawnTime);
    v.Field("_cooldownTime", _cooldownTime);
    v.Field("_targets", _targets);
    v.Field("_origin", _origin);
    v.Field("_punchStrength", _punchStrength);
    v.Field("_vibrato", _vibrato);
    v.Field("_elasticity", _elasticity);
    engine::AnimationCurveField(v, "_curve", _curve);
    v.Field("_collider", _collider);
}

void PlantAnimation::Awake() {
    if (!_origin) _origin = &transform();
    if (_autoSetup && _targets.empty()) {
        for (engine::Transform* child : _origin->Children()) _targets.push_back(child);
        if (_targets.empty()) _targets.push_back(_origin);
    }
    BaseProceduralAnimation::Awake();
}

void PlantAnimation::Play() {
    if (_collider) _collider->SetEnabled(false);
    SetUp();
}

// The heights are taken once, at the first play: a replay mid-way still
// rises to where the plant stood, not to where the last run left it.
void PlantAnimation::SetUp() {
    if (_heights.empty())
        for (engine::Transform* target : _targets) _heights.push_back(target->Position().y);
    for (engine::SequenceHandle& old : _sequences) old.Kill();
    _sequences.clear();
    auto& tweens = engine().Tweens();
    const int vibrato = std::max(_vibrato, 1);
    for (std::size_t i = 0; i < _targets.size(); ++i) {
        engine::Transform* target = _targets[i];
        const float height = _heights[i];
        engine::Vector3 down = target->Position();
        down.y = _undergroundPosition;
        target->SetPosition(down);
        _origin->SetLocalScale({1.f, 1.f, 1.f});
        engine::SequenceHandle seq = tweens.Sequence();
        seq.Append(tweens.PunchScale(*_origin, _punchStrength, _cooldownTime, _vibrato, _elasticity))
            .Append(tweens.Scale(*_origin, 1.f, _cooldownTime / (2.f * static_cast<float>(vibrato))));
        engine::TweenHandle rise = tweens.MoveY(*target, height, _respawnTime);
        if (!_curve.Keys().empty()) rise.SetEase(_curve);
        seq.Append(rise);
        engine::Collider* volume = _collider;
        seq.AppendCallback([volume] {
            if (volume) volume->SetEnabled(true);
        });
        _sequences.push_back(seq);
    }
}
