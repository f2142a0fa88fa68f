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
    // Room for the first play's bookkeeping now, while the level loads.
    _heights.reserve(_targets.size());
    _runs.reserve(_targets.size());
    BaseProceduralAnimation::Awake();
}

void PlantAnimation::OnPlay() {
    if (_collider) _collider->SetEnabled(false);
    SetUp();
}

// The heights are taken once, at the first play: a replay mid-way still
// rises to where the plant stood, not to where the last run left it.
//
// Each target's run is three tweens chained by their delays rather than a
// sequence, and the rise reads the plant's curve where it lies: a plant
// harvested again and again costs the heap nothing once the tween pool has
// grown.
void PlantAnimation::SetUp() {
    if (_heights.empty())
        for (engine::Transform* target : _targets) _heights.push_back(target->Position().y);
    for (Run& old : _runs) {
        old.punch.Kill();
        old.settle.Kill();
        old.rise.Kill();
    }
    _runs.resize(_targets.size());
    auto& tweens = engine().Tweens();
    const int vibrato = std::max(_vibrato, 1);
    const float settleTime = _cooldownTime / (2.f * static_cast<float>(vibrato));
    _origin->SetLocalScale({1.f, 1.f, 1.f});
    for (std::size_t i = 0; i < _targets.size(); ++i) {
        engine::Transform* target = _targets[i];
        engine::Vector3 down = target->Position();
        down.y = _undergroundPosition;
        target->SetPosition(down);
        Run& run = _runs[i];
        run.punch = tweens.PunchScale(*_origin, _punchStrength, _cooldownTime, _vibrato, _elasticity);
        run.settle = tweens.Scale(*_origin, 1.f, settleTime).SetDelay(_cooldownTime);
        run.rise = Rise(i).SetDelay(_cooldownTime + settleTime);
    }
}

// The last target up switches the pick-up volume back on.
engine::TweenHandle PlantAnimation::Rise(std::size_t index) {
    auto& tweens = engine().Tweens();
    const bool eased = !_curve.Keys().empty();
    engine::TweenHandle rise = tweens.To([] { return 0.f; },
                                         [this, index](float u) {
                                             engine::Transform* target = _targets[index];
                                             const float shape = _curve.Keys().empty() ? u : _curve.Evaluate(u);
                                             engine::Vector3 p = target->Position();
                                             p.y = _undergroundPosition + (_heights[index] - _undergroundPosition) * shape;
                                             target->SetPosition(p);
                                         },
                                         1.f, _respawnTime);
    rise.SetEase(eased ? engine::Ease::Linear : engine::Ease::OutQuad).SetTarget(_targets[index]);
    if (index + 1 == _targets.size())
        rise.OnComplete([this] {
            if (_collider) _collider->SetEnabled(true);
        });
    return rise;
}

// The rise calls back into this component: its runs go with it.
void PlantAnimation::OnDestroy() {
    for (Run& run : _runs) {
        run.punch.Kill();
        run.settle.Kill();
        run.rise.Kill();
    }
    BaseProceduralAnimation::OnDestroy();
}
