#include "customers/ConsumerGenerator.h"

#include <algorithm>

#include "customers/OrderGenerator.h"
#include "movement/NPCMover.h"
#include "platform/container/Container.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/random/Random.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/trace/TraceEvents.h"
#include "platform/trace/TraceLog.h"

BaseConsumerGenerator::BaseConsumerGenerator() = default;
BaseConsumerGenerator::~BaseConsumerGenerator() = default;

void BaseConsumerGenerator::Fields(engine::FieldVisitor& v) {
    v.Field("_startPos", _startPos);
    v.Field("_tradingPoses", _tradingPoses);
    v.Field("_queuePoses", _queuePoses);
    v.Field("_endPoses", _endPoses);
    v.Field("_probability", _probability);
    v.Field("_spawnCooldown", _spawnCooldown);
    v.Field("_deltaTime", _deltaTime);
    // Room for this many customers is reserved when the level loads.
    v.Field("_maxCount", _maxCount, engine::Range{0, kMostCustomers});
}

void BaseConsumerGenerator::Awake() {
    // Only builds the coroutine; nothing spawns until StartSpawn, which does nothing before this
    // point.
    _spawnCoroutine = std::make_unique<CoroutineWrapper::CoroutineObject>(*this, [this] { return SpawnRoutine(this); });
    _availableTradingPoses = _tradingPoses;
    _consumers.reserve(static_cast<std::size_t>(std::max(_maxCount, 0)));
}

void BaseConsumerGenerator::StartSpawn() {
    if (_spawnCoroutine) _spawnCoroutine->Start();
}

engine::Routine BaseConsumerGenerator::SpawnRoutine(BaseConsumerGenerator* self) {
    self->_currentTime = 0.f;
    // Ticks are kept on a schedule from the start, so that waits ending on the
    // frame after their time do not add up over a long run.
    double nextTick = self->engine().Time();
    while (true) {
        nextTick += self->_deltaTime;
        // Waits for what is left until the scheduled tick: with a step of 1, waking at 1.02 gives
        // a next wait of 0.98.
        co_await engine::WaitForSeconds{static_cast<float>(nextTick - self->engine().Time())};
        // Adds the nominal step, not the time really passed. The cooldown must be exceeded, not
        // just reached: with steps of 0.5 and a cooldown of 2, the fifth tick triggers, at 2.5.
        self->_currentTime += self->_deltaTime;
        // A negative cooldown would never be passed for good; level data keeps it at 0 or above.
        while (self->_currentTime > self->_spawnCooldown) {
            self->Generate();
            // Restarts even if Generate created nobody, so a full level or a failed roll costs a
            // whole cooldown.
            self->_currentTime = 0.f;
            if (self->_spawnCooldown < 0.f) break;
        }
    }
}

// Also called for customers that CompleteQuest has already removed, so a missing one is ignored.
void BaseConsumerGenerator::Forget(Consumer* consumer) {
    if (auto it = std::find(_consumers.begin(), _consumers.end(), consumer); it != _consumers.end()) _consumers.erase(it);
}

void BaseConsumerGenerator::CompleteQuest(Consumer* consumer) {
    if (!consumer) return;
    consumer->CompletedQuestEvent.Unsubscribe(this, &BaseConsumerGenerator::CompleteQuest);
    auto it = std::find(_consumers.begin(), _consumers.end(), consumer);
    if (it != _consumers.end()) _consumers.erase(it);
    NPCMover* mover = consumer->Mover();
    // With no way to walk or nowhere to go, the customer returns to the pool at once.
    if (!mover || _endPoses.empty()) {
        consumer->Despawn();
        return;
    }
    const std::int32_t n = static_cast<std::int32_t>(_endPoses.size());
    const std::int32_t index = n >= 2 ? engine::Rng().Range(0, n - 1) : 0;
    mover->SetTarget(_endPoses[static_cast<std::size_t>(index)]);
    // Attached before the walk starts, so even an immediate arrival is noticed. The customer
    // removes this handler itself when it despawns.
    mover->GoalAchievingEvent.Subscribe<Consumer>(consumer, &Consumer::Despawn);
    mover->MoveToTarget();
}

void ConsumerGenerator::Inject(engine::Container& container) {
    if (auto* factory = container.TryResolve<Consumer::Factory>()) Constructor(*factory, container.TryResolve<OrderGenerator>());
}

void ConsumerGenerator::Fields(engine::FieldVisitor& v) {
    BaseConsumerGenerator::Fields(v);
    v.Field("_defaultSpawnCount", _defaultSpawnCount, engine::Range{0, kMostCustomers});
    v.Field("_spawnDelayOnPart", _spawnDelayOnPart);
    v.Field("_quest", _quest);
    v.Field("_partWithChange", _partWithChange);
    v.Field("_changeValue", _changeValue);
}

void ConsumerGenerator::Awake() {
    BaseConsumerGenerator::Awake();
    _mainDelay = _spawnCooldown;
    if (!_quest) return;
    // The step that finished, not the successor its event carries, so that
    // playing a step and re-applying it at the next load give one cap.
    for (std::size_t i = 0; i < _quest->StepCount(); ++i) {
        IQuestStep* part = _quest->Step(i);
        if (!part) continue;
        _stepHandlers.push_back(part->ConnectFinished([this, part] { CalibrateSizeOnFinish(part); }));
    }
    if (_quest->Progress() >= 1.f && _quest->StepCount() > 0) CalibrateSizeOnFinish(_quest->Step(_quest->StepCount() - 1));
    if (_partWithChange.empty()) _maxCount = std::max(_maxCount, _defaultSpawnCount);
}

// The handlers call into this generator: they go with it, whether or not their steps still stand.
void ConsumerGenerator::OnDestroy() {
    for (engine::Connection& handler : _stepHandlers) handler.Disconnect();
    _stepHandlers.clear();
}

// An index past the end takes the last value, and the cap never drops: from 5 with values 3 and 8,
// index 0 keeps 5 and index 1 or 4 gives 8. The empty check also keeps size() - 1 from wrapping
// around.
void ConsumerGenerator::RaiseMaxCount(std::size_t index) {
    if (_changeValue.empty()) return;
    index = std::min(index, _changeValue.size() - 1);
    _maxCount = std::max(_maxCount, _changeValue[index]);
}

void ConsumerGenerator::CalibrateSizeOnFinish(IQuestStep* part) {
    auto it = std::find(_partWithChange.begin(), _partWithChange.end(), part);
    if (it == _partWithChange.end()) return;
    const auto index = static_cast<std::size_t>(it - _partWithChange.begin());
    RaiseMaxCount(index);
    _spawnCooldown = _mainDelay + _spawnDelayOnPart * static_cast<float>(index);
}

void ConsumerGenerator::CalibrateSizeOnStart(IQuestStep* part) {
    auto it = std::find(_partWithChange.begin(), _partWithChange.end(), part);
    if (it == _partWithChange.end()) return;
    const auto index = static_cast<std::size_t>(it - _partWithChange.begin());
    if (index >= 2) RaiseMaxCount(index - 1);
}

void ConsumerGenerator::Generate() {
    if (static_cast<std::int32_t>(_consumers.size()) >= _maxCount) return;
    // Nothing could be ordered now: a customer let in would only stand where
    // it came in, all of them on one spot, and a crowd there keeps the
    // shoppers who come in after them from ever walking out of it.
    if (_orders && !_orders->CanDraw()) return;
    if (engine::Rng().Value() > _probability) return;
    Consumer* consumer = _factory.Create();
    if (!consumer) return;
    consumer->CompletedQuestEvent.Subscribe<BaseConsumerGenerator>(this, &BaseConsumerGenerator::CompleteQuest);
    consumer->TakenBackEvent.Subscribe<BaseConsumerGenerator>(this, &BaseConsumerGenerator::Forget);
    if (_startPos && consumer->Mover() && consumer->Mover()->Agent()) {
        consumer->Mover()->Agent()->Warp(_startPos->Position());
    } else if (_startPos) {
        consumer->transform().SetPosition(_startPos->Position());
    }
    _consumers.push_back(consumer);
    engine::TraceLog& trace = engine().Trace();
    if (trace.Enabled()) {
        trace.Emit(engine::trace::Customer, {{"customer", consumer->Id()}, {"generator", gameObject().Path()}});
    }
    SpawnedConsumerEvent.Invoke(consumer);
}
