// A zone that fires once the player has stood still in it for
// DurationToActivate seconds, shown by a filling ring. The level exit gate is
// one of these.
//
// The standing time counts only while the player does not steer: every frame of
// steering restarts it from zero, so a player who never steers inside never
// makes it fire. After firing the ring is empty and the zone stays quiet until
// the player leaves and comes back. Leaving keeps the ring where it was.
#pragma once

#include <memory>

#include "frame/coroutines/CoroutineObject.h"
#include "frame/coroutines/Timer.h"
#include "purchases/BaseActivationZone.h"

namespace engine {
class Image;
}
class Player;

class PlayerStandingActivationZone final : public BaseActivationZone {
public:
    void Fields(engine::FieldVisitor& v) override;

    void Enable() override { _isActive = true; }
    void Disable() override { _isActive = false; }
    void Activate() override;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    bool IsActive() const { return _isActive; }
    engine::Image* FillImage() const { return _fillImage; }

protected:
    void Awake() override;
    void OnEnable() override { Enable(); }
    void OnDisable() override { Disable(); }

private:
    engine::Routine StandingCheck();

    engine::Image* _fillImage = nullptr;
    std::unique_ptr<CoroutineWrapper::CoroutineObject> _standingCheck;
    std::unique_ptr<CoroutineWrapper::Timer> _timer;
    Player* _player = nullptr;
    bool _isActive = false;
};
