// The root component of the player character. It ties together the player's
// gatherer (the wallet and the carried stack), its mover, the two cameras, and
// it records level entry and exit.
//
// Before its first frame it stores the level's build index under "PlayerLevel"
// (a normal start reopens the last level played) and asks the client for 60
// frames a second. When destroyed it stores under "IsTransition" whether the
// player left for another level (1) or the game was closed (0).
//
// WatchAnimation(t) is how buy places show what was just built: the mover and
// the follow camera go off and the camera director flies to t and back.
//
// In a level with a thief (_thiefSpawner), the player tells the spawner every
// change of its guidance target (raids resume then), turns into the catcher
// while the thief is out (EnableCatcherMode: the net _catcher shown, the wallet
// refusing every trade) and back when the net has caught him or he is gone
// (DisableCatcherMode). AvailableForCameraMove() tells the spawner whether the
// camera may be taken away now; when not, it logs why, in four lines.
#pragma once

#include <cstdint>

#include "customers/ITrader.h"
#include "items/IBillCatcher.h"
#include "platform/core/Component.h"
#include "platform/events/Event.h"
#include "upgrades/IUpgradable.h"

class DirectCamera;
class FollowCamera;
class ICatcher;
class IThiefSpawner;
class PlayerGatherer;
class PlayerMover;

class Player final : public engine::Component, public IUpgradable, public ITrader, public IBillCatcher {
public:
    // Raised whenever NextTarget is assigned, before the new value is stored.
    engine::Event<> ChangeTargetEvent;

    void Fields(engine::FieldVisitor& v) override;

    PlayerGatherer* Gatherer() const { return _gatherer; }
    PlayerMover* Mover() const { return _mover; }
    FollowCamera* GetFollowCamera() const { return _followCamera; }
    DirectCamera* GetDirectCamera() const { return _directCamera; }

    // The point the player is being guided to; the player itself when none.
    engine::Transform* NextTarget() const { return _nextTarget; }
    void SetNextTarget(engine::Transform* target);
    bool IsTransition() const { return _isTransition; }
    void SetIsTransition(bool leaving) { _isTransition = leaving; }

    // The carried stack's capacity, and the walking speed.
    void UpgradeCapacity(std::int32_t newValue) override;
    void UpgradeSpeed(float speedValue) override;
    // A bill walked into goes to the gatherer's wallet.
    void CatchBill(CarriedMoney* bill) override;
    void WatchAnimation(engine::Transform* target);
    void EnableCatcherMode();
    void DisableCatcherMode();
    // True without a thief in the level; else only while no camera show runs,
    // the player is not close to where it is guided, and neither the thief nor
    // the delivery car is out.
    bool AvailableForCameraMove();
    ICatcher* Catcher() const { return _catcher; }
    IThiefSpawner* ThiefSpawner() const { return _thiefSpawner; }
    // After a camera show: the mover and the follow camera back on. The level
    // has no quest controller to do it yet, so the player listens to the
    // director's FinishEvent itself.
    void ResumeAfterShow();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    friend struct PlayerTesting;  // tests wire the player without a scene file

    // Level start and finish go to the analytics facade, when the game has one.
    void ReportLevelStart();
    void ReportLevelFinish(const char* reason);
    void TellThiefSpawner();

    FollowCamera* _followCamera = nullptr;
    DirectCamera* _directCamera = nullptr;
    PlayerGatherer* _gatherer = nullptr;
    PlayerMover* _mover = nullptr;
    ICatcher* _catcher = nullptr;
    IThiefSpawner* _thiefSpawner = nullptr;
    float _notAvailableDistance = 0.f;
    engine::Transform* _nextTarget = nullptr;
    bool _isTransition = false;
};
