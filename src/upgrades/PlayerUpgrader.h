// The player's station: the player's speed and capacity tables, saved under
// the station's object name. An upgrade pulses the camera on the player and
// bursts the "CharacterParticle" on it.
#pragma once

#include <string>
#include <vector>

#include "upgrades/BaseUpgrader.h"
#include "upgrades/UpgradableObjectInfo.h"

namespace engine {
class GameObject;
class ParticleSystem;
}  // namespace engine
class DirectCamera;
class FollowCamera;
class Player;
class UIMenu;

class PlayerUpgrader final : public BaseUpgrader {
public:
    ~PlayerUpgrader() override;

    // The player's upgrade levels, under the station's object name alone.
    std::vector<std::string> RecordFileNames() const override;

    void Fields(engine::FieldVisitor& v) override;
    void Constructor(Player* player, DirectCamera* dCamera, FollowCamera* fCamera, UIMenu* menu);
    void Inject(engine::Container& container) override;

    UpgradableObjectInfo& PlayerInfo() { return _playerInfo; }
    void UpgradePlayerSpeed();
    void UpgradePlayerCapacity();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Show();
    void Burst();

    UpgradableObjectInfo _playerInfo;
    engine::ParticleSystem* _characterUpgraderParticle = nullptr;
    Player* _player = nullptr;
    DirectCamera* _directCamera = nullptr;
    FollowCamera* _followCamera = nullptr;
    UIMenu* _menu = nullptr;
    bool _burstPending = false;
};
