// The car reward panel: shown while the player stands in its trigger volume
// after a car customer (ICarCustomer) came in; the HUD controls of
// _blockedUIs are hidden meanwhile. The car customer calls TurnOff() as it
// drives off.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "progression/IRewardSwitch.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

class SwitchCarRewardMenu final : public engine::Component, public IRewardSwitch {
public:
    void Fields(engine::FieldVisitor& v) override;

    void TurnOn();
    void TurnOff() override;
    bool IsReady() const { return _isReady; }
    engine::GameObject* RewardPanel() const { return _rewardPanel; }

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    engine::GameObject* _rewardPanel = nullptr;
    std::vector<engine::GameObject*> _blockedUIs;
    bool _isReady = false;
};
