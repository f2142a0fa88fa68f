/*
 * Builds one endless sequence of alternating hops and turns between points fixed in world space at
 * set-up. Only the random offsets differ from one set-up to the next.
 */
#include "presentation/BeeAnimation.h"

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/random/Random.h"
#include "platform/scene/FieldVisitor.h"

void BeeAnimation::Fields(engine::FieldVisitor& v) {
    BaseProceduralAnimation::Fields(v);
    v.Field("_moveTime", _moveTime, engine::Range{0, 3600});
    v.Field("_rotationTime", _rotationTime, engine::Range{0, 3600});
    v.Field("_jumpPower", _jumpPower);
    v.Field("_jumpNumbers", _jumpNumbers, engine::Range{1, 100});
    v.Field("_minRandomOffset", _minRandomOffset);
    v.Field("_maxRandomOffset", _maxRandomOffset);
}

engine::Vector3 BeeAnimation::RandomOffset() const {
    engine::Random& rng = engine::Rng();
    const float x = rng.Range(_minRandomOffset, _maxRandomOffset);
    const float y = rng.Range(_minRandomOffset, _maxRandomOffset);
    const float z = rng.Range(_minRandomOffset, _maxRandomOffset);
    return {x, y, z};
}

void BeeAnimation::SetUp() {
    BaseProceduralAnimation::SetUp();
    engine::Transform& bee = transform();
    // Read before the bee is moved below, so p is where it stood. With p at 4,2,0 and draws of
    // 1,0.5,1.5 and 0.5,1,1, a is 5,2.5,1.5 and b is 3.5,1,-1.
    const engine::Vector3 p = bee.Position();
    const engine::Vector3 a = p + RandomOffset();
    const engine::Vector3 b = p - RandomOffset();
    bee.SetLocalPosition({0.f, 1.f, 0.f});
    // Reads the local spot back as a world position, which is what the hops and turns take.
    const engine::Vector3 r = bee.Position();
    bee.LookAt(a);

    auto& tweens = engine().Tweens();
    const auto hop = [&](engine::Vector3 to, float power) {
        return tweens.Jump(bee, to, power, _jumpNumbers, _moveTime).SetEase(engine::Ease::InOutQuad);
    };
    const auto face = [&](engine::Vector3 point) {
        return tweens.LookAt(bee, point, _rotationTime).SetEase(engine::Ease::InOutQuad);
    };
    // With the default times a round is five hops of 1 s and five turns of 0.3 s, 6.5 s in all. It
    // ends at r facing a, just as it began, so the loop restarts without a visible snap.
    _animationSequence.Append(hop(a, _jumpPower))
        .Append(face(p))
        .Append(hop(p, -_jumpPower))
        .Append(face(b))
        .Append(hop(b, _jumpPower))
        .Append(face(p))
        .Append(hop(p, -_jumpPower))
        .Append(face(r))
        .Append(hop(r, -_jumpPower))
        .Append(face(a))
        .SetLoops(-1);
}
