/*
 * Sleeps, rolls and calls Spawn in one coroutine, and hands each raid on through events and a
 * delay timer. Spawn puts the thief in place, sets him stealing, takes movement from the player
 * and turns the camera. The camera's arrival runs ShowPlayer, whose timer ends in GiveControlBack,
 * while a caught thief brings in ShowThief. Awake builds the coroutine and the timer that the
 * later steps start, and Start opens the gate for the schedule.
 */
#include "staff/ThiefSpawner.h"

#include <algorithm>

#include "customers/CarConsumerGenerator.h"
#include "frame/coroutines/Timer.h"
#include "gatherers/AssistantGatherer.h"
#include "movement/DirectCamera.h"
#include "movement/FollowCamera.h"
#include "movement/NPCMover.h"
#include "movement/Player.h"
#include "movement/PlayerMover.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/random/Random.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/trace/TraceEvents.h"
#include "platform/trace/TraceLog.h"
#include "staff/Thief.h"
#include "storages/MoneyStorage.h"

ThiefSpawner::ThiefSpawner() = default;
ThiefSpawner::~ThiefSpawner() = default;

void ThiefSpawner::Fields(engine::FieldVisitor& v) {
    v.Field("_thief", _thief);
    v.Field("_storages", _storages);
    v.Field("_loadPoints", _loadPoints);
    v.Field("_durationBetweenSpawn", _durationBetweenSpawn, engine::Range{0.01, 86400});
    v.Field("_showPlayerDelay", _showPlayerDelay, engine::Range{0, 3600});
    v.Field("_additionalSpawnDelay", _additionalSpawnDelay, engine::Range{0, 86400});
    v.Field("_probabilityToSpawn", _probabilityToSpawn, engine::Range{0, 1});
    v.Field("_player", _player);
    v.Field("_directCamera", _directCamera);
    v.Field("_followCamera", _followCamera);
    v.Field("_carGenerator", _carGenerator);
    v.Field("_distanceBetweenPlayerAndStorages", _distanceBetweenPlayerAndStorages);
    v.Field("_minimalMoneyCountForSpawn", _minimalMoneyCountForSpawn);
}

void ThiefSpawner::Awake() {
    _schedule = std::make_unique<CoroutineWrapper::CoroutineObject>(*this, [this] { return Schedule(); });
    _delayShowPlayerTimer =
        std::make_unique<CoroutineWrapper::Timer>(*this, [this] { GiveControlBack(); }, _showPlayerDelay, false);
    if (_thief) {
        if (_thief->Gatherer()) _thief->Gatherer()->SetConsumableType(::ConsumableType::Money);
        // The player is subscribed directly, so the end of a raid switches catcher mode off
        // without passing through this class.
        if (_player) _thief->DespawnEvent.Subscribe(_player, &Player::DisableCatcherMode);
        _thief->DropStealedEvent.Subscribe(this, &ThiefSpawner::ShowThief);
    }
    // Until SetNextTarget is called, NextTarget answers with the spawner's own transform rather
    // than null.
    _nextTarget = &transform();
}

void ThiefSpawner::RegisterPiles() {
    if (!_thief || !_thief->Gatherer()) return;
    for (MoneyStorage* pile : _storages)
        if (pile) _thief->Gatherer()->AddStorage(pile);
}

void ThiefSpawner::Start() {
    RegisterPiles();
    // Set before StartSchedule, which does nothing while the flag is still false.
    _started = true;
    StartSchedule();
}

// ---- the raid timer

float ThiefSpawner::Period() const {
    // With 60 between spawns and 30 additional, the first wait is 90 seconds and the later ones
    // 60.
    return _withAdditional ? _durationBetweenSpawn + _additionalSpawnDelay : _durationBetweenSpawn;
}

void ThiefSpawner::StartSchedule() {
    // Asked before the first frame (the player names its first target when it
    // is created), the timer starts with the first frame, on the longer period.
    if (_started && _schedule) _schedule->Start();
}

engine::Routine ThiefSpawner::Schedule() {
    while (true) {
        // Period is read anew on each turn, so a change of _withAdditional counts from the next
        // wait on.
        co_await engine::WaitForSeconds{Period()};
        // A chance of 0.3 against a draw of 0.5 skips the try. A skipped turn leaves
        // _withAdditional as it is, so the next wait is still the longer one.
        if (_probabilityToSpawn < engine::Rng().Value()) continue;
        _withAdditional = false;
        Spawn();
    }
}

void ThiefSpawner::RecalculateSpawnTimeWithAdditional() {
    engine::Debug::Log("recalcuate thief");
    // The running wait is thrown away, not lengthened: with periods of 60 and 30, a call 50
    // seconds into a wait puts the next roll 90 seconds from now.
    if (_schedule) _schedule->Stop();
    _withAdditional = true;
    StartSchedule();
}

bool ThiefSpawner::ThiefInProcess() const { return _thief && _thief->InProcess(); }

bool ThiefSpawner::CarInProcess() const { return _carGenerator && _carGenerator->IsActive().Value(); }

// ---- a raid

std::vector<MoneyStorage*> ThiefSpawner::Candidates() const {
    std::vector<MoneyStorage*> found;
    if (!_player) return found;
    const engine::Vector3 player = _player->transform().Position();
    for (MoneyStorage* pile : _storages) {
        // A pile holding exactly the minimum stays in.
        if (!pile || pile->Count() < _minimalMoneyCountForSpawn) continue;
        // Distance is measured in all three axes and the limit itself is allowed: with the player
        // at the origin and a limit of 5, a pile at (3, 0, 4) is 5 away and stays a candidate.
        if ((pile->transform().Position() - player).Magnitude() < _distanceBetweenPlayerAndStorages) continue;
        found.push_back(pile);
    }
    return found;
}

void ThiefSpawner::Spawn() {
    if (!_thief || !_player || !_player->AvailableForCameraMove() || _thief->InProcess()) {
        engine::Debug::Log("create thief fail");
        return;
    }
    engine::Debug::Log("create thief");
    const std::vector<MoneyStorage*> candidates = Candidates();
    // This return and the one above come before the schedule is stopped, so a try without a raid
    // leaves the timer running.
    if (candidates.empty()) return;
    engine::Debug::Log("suc create thief");
    const auto n = static_cast<std::int32_t>(candidates.size());
    // With three candidates the index is 0 or 1; with two it is 0.
    MoneyStorage* pile = candidates[static_cast<std::size_t>(n >= 2 ? engine::Rng().Range(0, n - 1) : 0)];

    // Load points go by the place in _storages, not in the filtered candidates, so the pile is
    // looked up again. Candidates come from _storages, so the search finds it. A list of load
    // points that is too short gives no entry, and the thief starts from where he was last.
    const auto slot = static_cast<std::size_t>(std::find(_storages.begin(), _storages.end(), pile) - _storages.begin());
    engine::Transform* entry = slot < _loadPoints.size() ? _loadPoints[slot] : nullptr;
    if (entry) {
        _thief->transform().SetPosition(entry->Position());
        _thief->transform().SetRotation(entry->Rotation());
    }
    _thief->gameObject().SetActive(true);
    // A thief parked from the start wakes only now, and his bag forgets the
    // piles it was given before: it is given them again, once.
    if (!_registeredAwake) {
        _registeredAwake = true;
        RegisterPiles();
    }
    // Setting the transform alone does not tell the navigation agent about the jump, so it is
    // warped to the same entry, after the thief has been switched on.
    if (NPCMover* mover = _thief->Mover(); entry && mover && mover->Agent()) mover->Agent()->Warp(entry->Position());
    engine::TraceLog& trace = engine().Trace();
    if (trace.Enabled()) trace.Emit(engine::trace::Raid, {{"pile", pile->gameObject().Path()}, {"bills", pile->Count()}});
    engine().Cues().Raise(engine::Cue::ThiefAlarm, _thief->transform().Position());
    _thief->Steal(pile);

    if (_followCamera) _followCamera->SetEnabled(false);
    if (_directCamera) _directCamera->SetEnabled(true);
    if (_player->Mover()) _player->Mover()->SetEnabled(false);
    if (_directCamera) {
        // Unsubscribing first keeps a single subscription, even if an earlier raid's camera flight
        // never reached its target.
        _directCamera->AchieveTargetEvent.Unsubscribe(this, &ThiefSpawner::ShowPlayer);
        _directCamera->AchieveTargetEvent.Subscribe(this, &ThiefSpawner::ShowPlayer);
        _directCamera->AddTarget(&_thief->transform(), true);
    } else {
        // Without a direct camera no arrival would come, and the player would stay unable to move,
        // so the delay starts at once.
        ShowPlayer();
    }
    ThiefSpawnedEvent.Invoke();
    // Only a raid that has really begun gets here. When the schedule made the call, this ends the
    // very loop that called Spawn.
    if (_schedule) _schedule->Stop();
}

void ThiefSpawner::ShowPlayer() {
    // Heard once per raid. ShowThief sends the same camera to a target too, and that arrival must
    // not start the delay again.
    if (_directCamera) _directCamera->AchieveTargetEvent.Unsubscribe(this, &ThiefSpawner::ShowPlayer);
    if (_delayShowPlayerTimer) _delayShowPlayerTimer->Start();
}

void ThiefSpawner::GiveControlBack() {
    if (!_player) return;
    if (PlayerMover* mover = _player->Mover()) {
        mover->SetEnabled(true);
        mover->Enable();
    }
    // A thief caught or gone before the camera let go needs no catcher any more.
    if (_thief && _thief->InProcess() && !_thief->Failed()) _player->EnableCatcherMode();
}

// Called from DropStealedEvent, which the thief raises before his despawn delay starts, so he is
// still active where he was caught when the camera is given its target.
void ThiefSpawner::ShowThief() {
    if (!_thief) return;
    if (_followCamera) _followCamera->SetEnabled(false);
    if (_player && _player->Mover()) _player->Mover()->SetEnabled(false);
    if (_directCamera) _directCamera->AddTarget(&_thief->transform(), true);
}
