#include "movement/Player.h"

#include "analytics/Analizer.h"
#include "frame/save/PreferenceKeys.h"
#include "gatherers/PlayerGatherer.h"
#include "movement/DirectCamera.h"
#include "movement/FollowCamera.h"
#include "movement/PlayerMover.h"
#include "platform/core/Application.h"
#include "platform/core/Scene.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/persistence/PreferenceStore.h"
#include "platform/scene/FieldVisitor.h"

void Player::Fields(engine::FieldVisitor& v) {
    v.Field("_followCamera", _followCamera);
    v.Field("_directCamera", _directCamera);
    v.Field("_gatherer", _gatherer);
    v.Field("_mover", _mover);
    v.Field("_notAvailableDistance", _notAvailableDistance);
}

void Player::Awake() {
    _nextTarget = &transform();
    if (_directCamera) _directCamera->FinishEvent.Subscribe(this, &Player::ResumeAfterShow);
}

void Player::ResumeAfterShow() {
    if (_mover) {
        _mover->SetEnabled(true);
        _mover->Enable();
    }
    if (_followCamera) _followCamera->SetEnabled(true);
}

void Player::Start() {
    engine::Preferences().SetInt(PreferenceKeys::PlayerLevel, scene().BuildIndex());
    ReportLevelStart();
    engine::Application::SetTargetFrameRate(60);
}

void Player::OnDestroy() {
    ReportLevelFinish(_isTransition ? "leave" : "game_closed");
    engine::Preferences().SetInt(PreferenceKeys::IsTransition, _isTransition ? 1 : 0);
}

void Player::ReportLevelStart() {
    if (Analizer* analytics = Analizer::Instance()) analytics->LevelVantraStart(scene().BuildIndex(), scene().Name());
}

void Player::ReportLevelFinish(const char* reason) {
    if (Analizer* analytics = Analizer::Instance())
        analytics->LevelVantraFinish(reason, scene().BuildIndex(), scene().Name());
}

void Player::SetNextTarget(engine::Transform* target) {
    ChangeTargetEvent.Invoke();
    _nextTarget = target;
}

void Player::UpgradeCapacity(std::int32_t newValue) {
    if (_gatherer) _gatherer->Stack().UpgradeCapacity(newValue);
}

void Player::CatchBill(CarriedMoney* bill) {
    if (_gatherer) _gatherer->Gather(bill);
}

void Player::UpgradeSpeed(float speedValue) {
    if (_mover && _mover->Agent()) _mover->Agent()->SetSpeed(speedValue);
}

void Player::WatchAnimation(engine::Transform* target) {
    if (_mover) _mover->SetEnabled(false);
    if (_followCamera) _followCamera->SetEnabled(false);
    if (_directCamera) _directCamera->AddTarget(target, true);
}
