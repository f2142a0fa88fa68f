// The attention marker over the player while some upgrade is affordable. The
// upgrade menu's sorter plays it on every balance change that leaves an
// upgrade affordable and stops it otherwise: playing shows the marker and
// punches _origin once (over _duration); stopping puts _origin back to scale 1
// and hides the marker unless one of _sorters still says an upgrade is
// affordable.
//
// A play asked for before the marker's object was ever active (InProcess set
// while it was hidden) is honoured when it first comes up: the marker shows
// with a first punch over _firstAppearenceDuation, after which InProcess is
// cleared.
#pragma once

#include <vector>

#include "platform/math/Vector.h"
#include "platform/tween/TweenManager.h"
#include "presentation/BaseProceduralAnimation.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class IUpgradeOffer;

class UINotificationAnimation final : public BaseProceduralAnimation {
public:
    void Fields(engine::FieldVisitor& v) override;
    void Stop() override;
    void TurnNotification(bool state);

protected:
    void OnPlay() override { SetUp(); }
    // A play while hidden is kept as InProcess and shown when the marker comes up.
    bool WaitsForCreation() const override { return false; }
    void Awake() override;
    void SetUp() override;

private:
    bool AnyAvailable() const;
    void Punch(float duration);
    engine::Transform& Origin() const;

    engine::Transform* _origin = nullptr;
    float _firstAppearenceDuation = 0.5f;
    float _duration = 0.3f;
    engine::Vector3 _punchStrength{0.2f, 0.2f, 0.2f};
    int _vibrato = 5;
    float _elasticity = 1.f;
    engine::GameObject* _notificitionIdentificator = nullptr;
    std::vector<IUpgradeOffer*> _sorters;
};
