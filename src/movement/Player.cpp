/*
 * Connects the player's mover, gatherer and cameras with the level's thief objects, leaving the
 * real work to them. Awake wires the events; WatchAnimation hands the view to the camera director,
 * whose FinishEvent comes back through ResumeAfterShow. SetNextTarget raises ChangeTargetEvent,
 * which TellThiefSpawner passes on. Start and OnDestroy frame the level with stored preferences
 * and analytics reports. A linked component that is null just has its share skipped.
 */
#include "movement/Player.h"

#include "analytics/Analizer.h"
#include "frame/save/PreferenceKeys.h"
#include "gatherers/PlayerGatherer.h"
#include "movement/DirectCamera.h"
#include "movement/FollowCamera.h"
#include "movement/ICatcher.h"
#include "movement/IThiefSpawner.h"
#include "movement/PlayerMover.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/Transform.h"
#include "platform/core/Scene.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/persistence/PreferenceStore.h"
#include "platform/scene/FieldVisitor.h"

void Player::Fields(engine::FieldVisitor& v) {
    v.Field("_followCamera", _followCamera);
    v.Field("_directCamera", _directCamera);
    v.Field("_gatherer", _gatherer);
    v.Field("_mover", _mover);
    v.Field("_catcher", _catcher);
    v.Field("_thiefSpawner", _thiefSpawner);
    v.Field("_notAvailableDistance", _notAvailableDistance);
}

void Player::Awake() {
    _nextTarget = &transform();
    // Subscribed before the early return below, because camera shows must give control back in
    // levels without a thief too.
    if (_directCamera) _directCamera->FinishEvent.Subscribe(this, &Player::ResumeAfterShow);
    if (!_thiefSpawner) return;
    if (_catcher) _catcher->CatchedEvent.Subscribe(this, &Player::DisableCatcherMode);
    ChangeTargetEvent.Subscribe(this, &Player::TellThiefSpawner);
    // The target is already the player, but assigning it again now that TellThiefSpawner listens
    // gives the spawner its first notification.
    SetNextTarget(&transform());
}

void Player::TellThiefSpawner() {
    if (_thiefSpawner) _thiefSpawner->RecalculateSpawnTimeWithAdditional();
}

void Player::EnableCatcherMode() {
    if (_catcher) _catcher->Show(true);
    if (_gatherer) _gatherer->TurnCatcher(true);
}

void Player::DisableCatcherMode() {
    if (_gatherer) _gatherer->Catch();
    if (_catcher) _catcher->Show(false);
}

bool Player::AvailableForCameraMove() {
    if (!_thiefSpawner) return true;
    const bool cameraBusy = _directCamera && _directCamera->InProcess();
    // The player itself stands for no guidance and must be excluded: its distance of 0 would count
    // as too close. The limit is inclusive and height counts, so with a limit of 5 a target
    // exactly 5 away still blocks the camera.
    const bool tooClose = _nextTarget && _nextTarget != &transform() &&
                          (_nextTarget->Position() - transform().Position()).Magnitude() <= _notAvailableDistance;
    const bool carOut = _thiefSpawner->CarInProcess();
    const bool thiefOut = _thiefSpawner->ThiefInProcess();
    // All four conditions are worked out before this test, so a refusal logs the full state and
    // not just the first obstacle.
    if (!cameraBusy && !tooClose && !carOut && !thiefOut) return true;
    auto said = [](bool value) { return value ? "True" : "False"; };
    engine::Debug::Log(std::string("camera in proc ") + said(cameraBusy));
    engine::Debug::Log(std::string("too close ") + said(tooClose));
    engine::Debug::Log(std::string("car in proc ") + said(carOut));
    engine::Debug::Log(std::string("thif in proc ") + said(thiefOut));
    return false;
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
    // Both the reported reason and the stored flag come from _isTransition, which starts false.
    // SetIsTransition(true) must therefore be called before the player is destroyed, or leaving is
    // recorded as closing the game.
    ReportLevelFinish(_isTransition ? "leave" : "game_closed");
    engine::Preferences().SetInt(PreferenceKeys::IsTransition, _isTransition ? 1 : 0);
}

void Player::ReportLevelStart() {
    if (Analizer* analytics = Analizer::Of(engine())) analytics->LevelVantraStart(scene().BuildIndex(), scene().Name());
}

void Player::ReportLevelFinish(const char* reason) {
    if (Analizer* analytics = Analizer::Of(engine()))
        analytics->LevelVantraFinish(reason, scene().BuildIndex(), scene().Name());
}

// There is no check for an unchanged value, so assigning the same target raises the event again;
// Awake relies on this.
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

// The follow camera goes off before the director starts, since its LateUpdate would pull the
// camera back every frame. Control returns only on FinishEvent, so targets queued during a show
// extend it. With the director's default timings and a target 20 units of flight away, the show
// takes 0.5 + 2 + 1.5 + 2 + 0.5 = 6.5 s.
void Player::WatchAnimation(engine::Transform* target) {
    if (_mover) _mover->SetEnabled(false);
    if (_followCamera) _followCamera->SetEnabled(false);
    if (_directCamera) _directCamera->AddTarget(target, true);
}
