// A vehicle arriving (the car of a farm purchase): after _cooldownTime it
// drives _target to _finishPosition over _moveTime, eased in and out; there
// its exhaust (_particles) stops and its animator runs for
// _stopDoorAnimationTime, the doors opening, and is switched off again.
#pragma once

#include <vector>

#include "presentation/BaseProceduralAnimation.h"

namespace engine {
class Animator;
class ParticleSystem;
class Transform;
}  // namespace engine

class BusAnimation final : public BaseProceduralAnimation {
public:
    void Fields(engine::FieldVisitor& v) override;

protected:
    void OnPlay() override { SetUp(); }
    // Each arrival runs in a sequence of its own, not the current one.
    void SetUp() override;

private:
    void Arrive();

    float _cooldownTime = 0.5f;
    float _moveTime = 2.f;
    float _stopDoorAnimationTime = 1.f;
    engine::Transform* _target = nullptr;
    engine::Transform* _finishPosition = nullptr;
    engine::Animator* _animator = nullptr;
    std::vector<engine::ParticleSystem*> _particles;
};
