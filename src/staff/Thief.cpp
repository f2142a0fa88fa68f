#include "staff/Thief.h"

#include <cmath>

#include "frame/coroutines/Timer.h"
#include "frame/guards/MoneyFlow.h"
#include "gatherers/AssistantGatherer.h"
#include "items/BaseCarriedObject.h"
#include "movement/NPCMover.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/random/Random.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/trace/TraceEvents.h"
#include "platform/trace/TraceLog.h"
#include "progression/IRewardSpawner.h"
#include "storages/MoneyStorage.h"

Thief::Thief() = default;
Thief::~Thief() = default;

void Thief::Fields(engine::FieldVisitor& v) {
    v.Field("_mover", _mover);
    v.Field("_gatherer", _gatherer);
    v.Field("_escapePoints", _escapePoints);
    v.Field("_rewardSpawner", _rewardSpawner);
    v.Field("_animator", _animator);
    v.Field("_runDelay", _runDelay, engine::Range{0, 3600});
    v.Field("_stealPercentage", _stealPercentage, engine::Range{0, 1});
    v.Field("_despawnCooldown", _despawnCooldown, engine::Range{0, 3600});
}

void Thief::Awake() {
    _runTimer = std::make_unique<CoroutineWrapper::Timer>(*this, [this] { Run(); }, _runDelay, false);
    _despawnTimer = std::make_unique<CoroutineWrapper::Timer>(*this, [this] { Despawn(); }, _despawnCooldown, false);
}

std::int32_t Thief::Loot() const { return _gatherer ? _gatherer->Stack().Count() : 0; }

// Every step of a raid listens for one thing at a time; a new step, or the
// end, forgets what the earlier one listened for.
void Thief::Forget() {
    if (_mover) {
        _mover->GoalAchievingEvent.Unsubscribe(this, &Thief::ArriveAtPile);
        _mover->GoalAchievingEvent.Unsubscribe(this, &Thief::Despawn);
    }
    if (_gatherer) _gatherer->GatherLastItemEvent.Unsubscribe(this, &Thief::BagFull);
    if (_runTimer) _runTimer->Stop();
}

void Thief::Steal(MoneyStorage* storage) {
    if (!storage || !_mover || !_gatherer) return;
    Forget();
    if (_animator) _animator->SetBool("IsRobberFail", false);
    _currentStorage = storage;
    _fail = false;
    _inProcess = true;
    _gatherer->Stack().UpgradeCapacity(0);
    _gatherer->SetNeededCount(0);
    engine::Transform* spot = storage->UsagePositions().empty() ? &storage->transform() : storage->UsagePositions().front();
    _mover->GoalAchievingEvent.Subscribe(this, &Thief::ArriveAtPile);
    _mover->MoveToTarget(spot);
}

void Thief::ArriveAtPile() {
    if (_mover) _mover->GoalAchievingEvent.Unsubscribe(this, &Thief::ArriveAtPile);
    if (!_currentStorage || !_gatherer) return;
    const auto share =
        static_cast<std::int32_t>(std::trunc(_stealPercentage * static_cast<float>(_currentStorage->Count())));
    _gatherer->Stack().UpgradeCapacity(share);
    _gatherer->SetNeededCount(share);
    // Nothing to carry: off at once rather than waiting on a pile that will never fill the bag.
    if (share <= 0) {
        BagFull();
        return;
    }
    _gatherer->GatherLastItemEvent.Subscribe(this, &Thief::BagFull);
    _currentStorage->StartPut();
}

void Thief::BagFull() {
    if (_gatherer) _gatherer->GatherLastItemEvent.Unsubscribe(this, &Thief::BagFull);
    // Not a bill more than the bag holds now.
    if (_gatherer) _gatherer->Stack().UpgradeCapacity(_gatherer->Stack().Count());
    if (_runTimer) _runTimer->Start();
}

void Thief::Run() {
    if (!_mover || _escapePoints.empty()) {
        Despawn();
        return;
    }
    const auto n = static_cast<std::int32_t>(_escapePoints.size());
    const std::int32_t index = n >= 2 ? engine::Rng().Range(0, n - 1) : 0;
    _mover->GoalAchievingEvent.Subscribe(this, &Thief::Despawn);
    _mover->MoveToTarget(_escapePoints[static_cast<std::size_t>(index)]);
}

void Thief::DropStealed() {
    if (!_inProcess || _fail) return;
    Forget();
    _fail = true;
    if (_gatherer) _gatherer->Stack().UpgradeCapacity(_gatherer->Stack().Count());
    if (_mover) _mover->StopMove();
    if (_animator) _animator->SetBool("IsRobberFail", true);
    engine().Cues().Raise(engine::Cue::ThiefCaught, transform().Position());
    DropStealedEvent.Invoke();
    if (_despawnTimer) _despawnTimer->Start();
}

void Thief::Despawn() {
    if (!_inProcess) return;
    Forget();
    if (_despawnTimer) _despawnTimer->Stop();
    const std::int32_t bills = Loot();
    std::int64_t worth = 0;
    if (_gatherer) {
        for (BaseCarriedObject* bill : _gatherer->Stack().ConsumableObjects()) {
            worth += bill->Cost();
            // Back in its pool it must not hang under the thief, who is put
            // away: the next burst or pile would hand it out there, switched off.
            bill->transform().SetParent(nullptr);
        }
    }
    // The bills of the bag leave the level; a caught thief's come back as a
    // burst of new ones, each recorded by the burst.
    MoneyFlow::Theft(*this, worth);
    if (_gatherer) _gatherer->Clear();
    if (_currentStorage) _currentStorage->ForgetCarriedOff(bills);
    engine::TraceLog& trace = engine().Trace();
    if (_fail) {
        if (trace.Enabled()) trace.Emit(engine::trace::ThiefCaught, {{"bills", bills}});
        if (auto* spawner = dynamic_cast<engine::Component*>(_rewardSpawner))
            spawner->transform().SetPosition(transform().Position());
        if (_rewardSpawner && bills > 0) _rewardSpawner->SpawnReward(bills, 1.f);
    } else if (trace.Enabled()) {
        trace.Emit(engine::trace::ThiefEscaped, {{"bills", bills}});
    }
    if (_gatherer) _gatherer->Stack().UpgradeCapacity(0);
    _inProcess = false;
    _currentStorage = nullptr;
    if (_mover) _mover->StopMove();
    DespawnEvent.Invoke();
    gameObject().SetActive(false);
}
