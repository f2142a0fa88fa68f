// The bin's lid: open while somebody who may throw things (ITrashcanThrowing:
// the player, workers) is in the bin's volume, shut once the last one has left.
//
// Each move turns the lid by _valueRot (or back by its negation) about its own
// axes over _duration, eased by _curve, on top of any move still running, so
// a lid that closes half-way through opening ends where it started.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Vector.h"
#include "platform/tween/Ease.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine

class TrashcanAnimation : public engine::Component {
public:
    void Fields(engine::FieldVisitor& v) override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    bool IsOpen() const { return _isOpen; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static bool IsThrower(engine::Collider& other);
    void Open();
    void Close();
    void Turn(engine::Vector3 eulerDegrees);

    float _duration = 0.3f;
    engine::Vector3 _startRot{};
    engine::Vector3 _valueRot{};
    engine::Transform* _target = nullptr;
    engine::AnimationCurve _curve = engine::AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f);

    std::vector<engine::Collider*> _colliders;
    bool _isOpen = false;
};
