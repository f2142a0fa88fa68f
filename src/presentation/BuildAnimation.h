// A building rising out of the ground when its buy place is paid: the building
// and its model root pop up with an overshoot (_punchStrength) and settle, then
// each active part of the model follows, _cooldownTime apart; FinishAnimEvent
// comes _waitInterval seconds after the last part has started. The buy place
// sets everything to scale 0 before playing. An optional _puff (a particle
// system by the building) blows a puff of dust while the building pops up.
#pragma once

#include <memory>

#include "frame/coroutines/CoroutineObject.h"
#include "frame/coroutines/Timer.h"
#include "platform/math/Vector.h"
#include "presentation/BaseProceduralAnimation.h"

namespace engine {
class ParticleSystem;
class Transform;
}

class BuildAnimation final : public BaseProceduralAnimation {
public:
    void Fields(engine::FieldVisitor& v) override;

    engine::Transform* Origin() const { return _origin; }
    engine::Transform* Building() const { return _building; }
    engine::ParticleSystem* Puff() const { return _puff; }

protected:
    void OnPlay() override { SetUp(); }
    void Awake() override;
    void SetUp() override;

private:
    engine::Routine Grow();
    void PopUp(engine::SequenceHandle& seq, engine::Transform& t, engine::Vector3 settle);

    bool _isFreeField = false;
    engine::Vector3 _freeFieldScale{1.f, 1.f, 1.f};
    float _growTime = 0.2f;
    float _cooldownTime = 0.1f;
    float _waitInterval = 0.3f;
    engine::Transform* _origin = nullptr;
    engine::Transform* _building = nullptr;
    engine::ParticleSystem* _puff = nullptr;
    engine::Vector3 _punchStrength{1.2f, 1.2f, 1.2f};
    engine::Vector3 _scale{1.f, 1.f, 1.f};
    std::unique_ptr<CoroutineWrapper::CoroutineObject> _grow;
    std::unique_ptr<CoroutineWrapper::Timer> _finish;
    std::unique_ptr<CoroutineWrapper::Timer> _puffEnd;
};
