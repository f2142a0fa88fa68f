/*
 * Sells the player speed and capacity levels and shows each paid purchase on screen. Start
 * connects the two money buttons, then ties the player to _playerInfo and restores its levels. A
 * click asks _playerInfo to upgrade, and a true result leads to Show, which closes the menu and
 * turns the camera to the player. The particle waits for the camera's FovIncreasedEvent, which
 * runs Burst; _burstPending records that this subscription is in place.
 */
#include "upgrades/PlayerUpgrader.h"

#include "movement/DirectCamera.h"
#include "movement/FollowCamera.h"
#include "movement/Player.h"
#include "movement/PlayerMover.h"
#include "platform/container/Container.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/ui/Button.h"
#include "presentation/UIMenu.h"
#include "upgrades/UpgradePanel.h"
#include "upgrades/UpgradePlateSorter.h"

PlayerUpgrader::~PlayerUpgrader() = default;

void PlayerUpgrader::Fields(engine::FieldVisitor& v) {
    BaseUpgrader::Fields(v);
    v.Field("_playerInfo", _playerInfo);
    v.Field("_characterUpgraderParticle", _characterUpgraderParticle);
}

void PlayerUpgrader::Constructor(Player* player, DirectCamera* dCamera, FollowCamera* fCamera, UIMenu* menu) {
    _player = player;
    _directCamera = dCamera;
    _followCamera = fCamera;
    _menu = menu;
    _playerInfo.Constructor(player);
}

std::vector<std::string> PlayerUpgrader::RecordFileNames() const { return {gameObject().Name()}; }

void PlayerUpgrader::Inject(engine::Container& container) {
    Constructor(container.TryResolve<Player>(), container.TryResolve<DirectCamera>(),
                container.TryResolve<FollowCamera>(), container.TryResolve<UIMenu>());
}

void PlayerUpgrader::Start() {
    if (UpgradePanel* speed = _playerInfo.SpeedUpgradeInfo().GetUpgradePanel(); speed && speed->ButtonMoney())
        speed->ButtonMoney()->onClick.Subscribe([this] { UpgradePlayerSpeed(); });
    if (UpgradePanel* capacity = _playerInfo.CapacityUpgradeInfo().GetUpgradePanel(); capacity && capacity->ButtonMoney())
        capacity->ButtonMoney()->onClick.Subscribe([this] { UpgradePlayerCapacity(); });
    // The object must be set before Init, which otherwise resets the model and returns without
    // loading the record.
    _playerInfo.SetUpgradableObject(_player, this, _player ? _player->gameObject().Path() : gameObject().Path());
    _playerInfo.Init(gameObject().Name());
    // Init sorts the plate itself just when both tables are complete, so this call places it in
    // the other cases.
    if (_playerInfo.UpgadeSorter()) _playerInfo.UpgadeSorter()->Sort(&_playerInfo);
}

void PlayerUpgrader::OnDestroy() {
    // The subscription exists only while a burst is pending, and the camera may already be
    // destroyed when the station goes.
    if (_burstPending && _directCamera && !_directCamera->IsDestroyed())
        _directCamera->FovIncreasedEvent.Unsubscribe(this, &PlayerUpgrader::Burst);
}

void PlayerUpgrader::UpgradePlayerSpeed() {
    if (_playerInfo.UpgradeSpeed(_player)) Show();
}

void PlayerUpgrader::UpgradePlayerCapacity() {
    if (_playerInfo.UpgradeCapacity(_player)) Show();
}

void PlayerUpgrader::Show() {
    if (_menu) {
        _menu->Close();
        _menu->gameObject().SetActive(false);
    }
    if (!_player) return;
    if (_directCamera) _directCamera->AddTarget(&_player->transform(), true);
    if (_characterUpgraderParticle) {
        _characterUpgraderParticle->transform().SetParent(&_player->transform(), false);
        _characterUpgraderParticle->transform().SetPosition(_player->transform().Position());
        // A second purchase before the event fires keeps the one subscription, so a single Burst
        // serves both.
        if (_directCamera && !_burstPending) {
            _burstPending = true;
            _directCamera->FovIncreasedEvent.Subscribe(this, &PlayerUpgrader::Burst);
        }
    }
    if (_player->Mover()) _player->Mover()->Disable();
}

void PlayerUpgrader::Burst() {
    _burstPending = false;
    // One burst per subscription: left in place, it would replay the particle each time the event
    // is raised.
    _directCamera->FovIncreasedEvent.Unsubscribe(this, &PlayerUpgrader::Burst);
    if (_characterUpgraderParticle) _characterUpgraderParticle->Play();
}
