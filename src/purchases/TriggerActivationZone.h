// A zone that takes control away from whatever enters it and can be switched
// off (the player's mover), and gives it back when that leaves or when the zone
// itself is switched off.
#pragma once

#include "purchases/BaseActivationZone.h"

class ITriggerActivator;

class TriggerActivationZone final : public BaseActivationZone {
public:
    void Enable() override { _isActive = true; }
    void Disable() override;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    bool IsActive() const { return _isActive; }
    ITriggerActivator* Activator() const { return _activator; }

protected:
    void OnEnable() override { Enable(); }
    void OnDisable() override { Disable(); }

private:
    bool _isActive = false;
    ITriggerActivator* _activator = nullptr;
};
