// Decides when and where the thief raids, and shows him.
//
// The raid timer: every _durationBetweenSpawn seconds, with chance
// _probabilityToSpawn, a raid is tried. A try fails (log "create thief fail")
// while the player may not lose the camera (Player::AvailableForCameraMove: a
// camera show running, the player close to where he is being guided, the
// thief or the delivery car out) or a raid runs. Otherwise ("create thief")
// the candidates are the piles of _storages with at least
// _minimalMoneyCountForSpawn bills and at least _distanceBetweenPlayerAndStorages
// from the player; none, nothing happens. One is chosen ("suc create thief") by
// an index drawn in [0, n-1): of several the last is never chosen, of one that
// one. The thief is put at the chosen pile's load point (same index as the
// pile), the camera flies to him and, _showPlayerDelay after it got there, the
// player walks again in catcher mode.
//
// A raid stops the timer for good; only the player's next change of target
// (RecalculateSpawnTimeWithAdditional, "recalcuate thief") starts it again,
// first with a period of _durationBetweenSpawn + _additionalSpawnDelay, then,
// once a try has been made, with the regular period.
//
// Trace: `raid` with the pile and the bills on it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "frame/coroutines/CoroutineObject.h"
#include "movement/IThiefSpawner.h"
#include "platform/core/Component.h"
#include "platform/events/Event.h"

namespace engine {
class Transform;
}
namespace CoroutineWrapper {
class Timer;
}
class CarConsumerGenerator;
class DirectCamera;
class FollowCamera;
class MoneyStorage;
class Player;
class Thief;

class ThiefSpawner final : public engine::Component, public IThiefSpawner {
public:
    ThiefSpawner();
    ~ThiefSpawner() override;

    engine::Event<> ThiefSpawnedEvent;

    void Fields(engine::FieldVisitor& v) override;

    ::Thief* Thief() const { return _thief; }
    engine::Transform* NextTarget() const { return _nextTarget; }
    void SetNextTarget(engine::Transform* target) { _nextTarget = target; }
    bool TimerRunning() const { return _schedule && _schedule->IsProcessing(); }
    // The period the raid timer runs on now.
    float Period() const;

    // A raid attempt, as the timer makes one.
    void Spawn();
    // The candidate piles now, in list order.
    std::vector<MoneyStorage*> Candidates() const;

    void RecalculateSpawnTimeWithAdditional() override;
    bool ThiefInProcess() const override;
    bool CarInProcess() const override;

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Routine Schedule();
    void StartSchedule();
    void ShowPlayer();
    void GiveControlBack();
    void ShowThief();
    void RegisterPiles();

    ::Thief* _thief = nullptr;
    std::vector<MoneyStorage*> _storages;
    std::vector<engine::Transform*> _loadPoints;
    float _durationBetweenSpawn = 60.f;
    float _showPlayerDelay = 1.f;
    float _additionalSpawnDelay = 0.f;
    float _probabilityToSpawn = 1.f;
    ::Player* _player = nullptr;
    DirectCamera* _directCamera = nullptr;
    FollowCamera* _followCamera = nullptr;
    CarConsumerGenerator* _carGenerator = nullptr;
    float _distanceBetweenPlayerAndStorages = 5.f;
    std::int32_t _minimalMoneyCountForSpawn = 1;

    engine::Transform* _nextTarget = nullptr;
    std::unique_ptr<CoroutineWrapper::CoroutineObject> _schedule;
    std::unique_ptr<CoroutineWrapper::Timer> _delayShowPlayerTimer;
    // The timer runs on the longer first period until a try has been made.
    bool _withAdditional = false;
    bool _started = false;
    bool _registeredAwake = false;
};
