// An arrow floating over a step's target: it sits at the target's position +
// _offset, bobs towards position - _movingOffset and back (each half in
// _movingTime) and spins by _additionalRotation about its own axes every
// _rotationTime, both for as long as it points. A model: the client draws
// _arrow where the tweens put it.
#pragma once

#include "platform/math/Vector.h"
#include "platform/tween/TweenManager.h"
#include "progression/BaseTutorPointer.h"

class AirArrowTutorPointer final : public BaseTutorPointer {
public:
    void Fields(engine::FieldVisitor& v) override;

    void PointToTarget(engine::Transform* target) override;
    void EndPointToTarget() override;
    using BaseTutorPointer::EndPointToTarget;

    engine::Transform* Arrow() const { return _arrow; }

protected:
    void OnDestroy() override;

private:
    void KillTweens();

    engine::Vector3 _offset{0.f, 2.f, 0.f};
    engine::Vector3 _movingOffset{0.f, 0.5f, 0.f};
    engine::Vector3 _additionalRotation{0.f, 360.f, 0.f};
    float _movingTime = 0.5f;
    float _rotationTime = 2.f;
    engine::Transform* _arrow = nullptr;
    engine::SequenceHandle _seq;
};
