// An upgrade plate rising out of the floor: created sunk to _growStartValue,
// it rises to _growEndValue over _growDuration while it pops up with an
// overshoot (_punchStrength) and settles; then each active part on it pops up,
// _cooldownTime apart, to the plate's own part size (1.3). FinishAnimEvent
// comes _waitInterval seconds after the last part has started. It never plays
// by itself.
#pragma once

#include <memory>

#include "frame/coroutines/CoroutineObject.h"
#include "frame/coroutines/Timer.h"
#include "platform/math/Vector.h"
#include "presentation/BaseProceduralAnimation.h"

namespace engine {
class Transform;
}

class UpgradePlaneBuildAnimation final : public BaseProceduralAnimation {
public:
    void Fields(engine::FieldVisitor& v) override;

    engine::Transform* Origin() const { return _origin; }

protected:
    void OnPlay() override { SetUp(); }
    void Awake() override;
    void SetUp() override;

private:
    engine::Routine Grow();

    float _growStartValue = -2.f;
    float _growEndValue = 0.1f;
    float _growDuration = 0.2f;
    float _growTime = 0.2f;
    float _cooldownTime = 0.1f;
    float _waitInterval = 0.3f;
    engine::Transform* _origin = nullptr;
    engine::Vector3 _punchStrength{1.2f, 1.2f, 1.2f};
    engine::Vector3 _scale{1.3f, 1.3f, 1.3f};
    std::unique_ptr<CoroutineWrapper::CoroutineObject> _grow;
    std::unique_ptr<CoroutineWrapper::Timer> _finish;
};
