/*
 * Sends one reused car object along its route and holds back a second trip until the first has
 * ended. _isActive is the guard: Generate raises it before the route starts, and FinishPath,
 * subscribed to the route's event in Awake, lowers it. _spawnCooldown is overwritten as the run
 * goes on, so the delays are worked out from the copy in _mainDelay.
 */
#include "customers/CarConsumerGenerator.h"

#include <algorithm>

#include "customers/CarConsumer.h"
#include "frame/save/PreferenceKeys.h"
#include "movement/MoveTo.h"
#include "movement/NPCMover.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/persistence/PreferenceStore.h"
#include "platform/scene/FieldVisitor.h"

void CarConsumerGenerator::Fields(engine::FieldVisitor& v) {
    BaseConsumerGenerator::Fields(v);
    v.Field("_car", _car);
    v.Field("_carConsumer", _carConsumer);
    v.Field("_moveTo", _moveTo);
    v.Field("_startDelay", _startDelay, engine::Range{0, 86400});
    v.Field("_additionalDelay", _additionalDelay, engine::Range{0, 86400});
}

void CarConsumerGenerator::Awake() {
    BaseConsumerGenerator::Awake();
    // Has to be taken before RecalculateSpawnDelay or Generate overwrites _spawnCooldown; taken
    // later, a one-off first delay would become the regular one.
    _mainDelay = _spawnCooldown;
    if (_moveTo) _moveTo->FinishPathEvent.Subscribe(this, &CarConsumerGenerator::FinishPath);
}

void CarConsumerGenerator::RecalculateSpawnDelay() {
    engine::PreferenceStore& preferences = engine::Preferences();
    // The flag is used up when the delay is worked out, not when the car sets off: a player who
    // quits during the wait gets the other branch next time, e.g. 60 + 30 = 90 seconds.
    if (preferences.GetInt(PreferenceKeys::IsFirstCar, 1) == 1) {
        preferences.SetInt(PreferenceKeys::IsFirstCar, 0);
        _spawnCooldown = _startDelay;
    } else {
        _spawnCooldown = _mainDelay + _additionalDelay;
    }
}

void CarConsumerGenerator::Generate() {
    if (_isActive.Value() || !_carConsumer) return;
    _spawnCooldown = _mainDelay;
    if (std::find(_consumers.begin(), _consumers.end(), _carConsumer) == _consumers.end())
        _consumers.push_back(_carConsumer);
    engine::Transform& car = _car ? *_car : _carConsumer->transform();
    if (_startPos) {
        car.SetPosition(_startPos->Position());
        car.SetRotation(_startPos->Rotation());
    }
    car.gameObject().SetActive(true);
    // The agent starts the trip where the car is put, not where the last one ended.
    if (NPCMover* mover = _carConsumer->Mover(); _startPos && mover && mover->Agent())
        mover->Agent()->Warp(_startPos->Position());
    // Raised before StartMove, so that a route ending within that call would still leave the flag
    // lowered.
    _isActive.SetValue(true);
    if (_moveTo) _moveTo->StartMove();
}

void CarConsumerGenerator::CompleteQuest(Consumer* consumer) {
    if (!consumer) return;
    if (NPCMover* mover = consumer->Mover(); mover && mover->Target()) {
        if (std::find(_availableTradingPoses.begin(), _availableTradingPoses.end(), mover->Target()) ==
            _availableTradingPoses.end())
            _availableTradingPoses.push_back(mover->Target());
    }
    Forget(consumer);
}

void CarConsumerGenerator::FinishPath() {
    _isActive.SetValue(false);
    if (_carConsumer) _carConsumer->Despawn();
}
