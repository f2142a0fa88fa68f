// A pulsing marker: _origin punches by _punchStrength over _cooldownTime and
// springs back to its own size, forever while _infinityLoop. It starts once:
// playing it again does not add a second pulse.
#pragma once

#include "platform/math/Vector.h"
#include "platform/tween/TweenManager.h"
#include "presentation/BaseProceduralAnimation.h"

namespace engine {
class Transform;
}

class PunchAnimation final : public BaseProceduralAnimation {
public:
    void Fields(engine::FieldVisitor& v) override;

    bool IsStarted() const { return _isStarted; }

protected:
    void OnPlay() override { SetUp(); }
    void Awake() override;
    // Works once: a second play adds no second pulse.
    void SetUp() override;

private:
    engine::Transform* _origin = nullptr;
    float _cooldownTime = 0.5f;
    engine::Vector3 _punchStrength{0.2f, 0.2f, 0.2f};
    int _vibrato = 5;
    float _elasticity = 1.f;
    bool _infinityLoop = true;
    bool _isStarted = false;
};
