// A harvested crop sinking into the ground and growing back. Playing it
// switches the crop's pick-up volume off at once; each target drops to
// _undergroundPosition, the crop pulses (_punchStrength, _vibrato,
// _elasticity over _cooldownTime) and settles, the target rises back to its
// height over _respawnTime (eased by _curve), and only then the volume comes
// back on. Played again, the same run starts over from its beginning, back to
// the heights the targets had when it was first played.
//
// With _autoSetup the targets are the direct children of _origin, or _origin
// itself when it has none.
#pragma once

#include <vector>

#include "platform/math/Vector.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenManager.h"
#include "presentation/BaseProceduralAnimation.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine

class PlantAnimation final : public BaseProceduralAnimation {
public:
    void Fields(engine::FieldVisitor& v) override;
    engine::Collider* Collider() const { return _collider; }

protected:
    void OnPlay() override;
    void Awake() override;
    void OnDestroy() override;
    void SetUp() override;

private:
    engine::TweenHandle Rise(std::size_t index);

    bool _autoSetup = true;
    float _undergroundPosition = -1.2f;
    float _respawnTime = 3.f;
    float _cooldownTime = 0.3f;
    std::vector<engine::Transform*> _targets;
    engine::Transform* _origin = nullptr;
    engine::Vector3 _punchStrength{0.2f, 0.2f, 0.2f};
    int _vibrato = 5;
    float _elasticity = 1.f;
    engine::AnimationCurve _curve;
    engine::Collider* _collider = nullptr;

    std::vector<float> _heights;
    struct Run {
        engine::TweenHandle punch, settle, rise;
    };
    std::vector<Run> _runs;
};
