// Customers enter a level through a generator.
//
// BaseConsumerGenerator keeps the pace: once StartSpawn() has run, every
// _deltaTime seconds it adds _deltaTime to the time gathered, and when that
// exceeds _spawnCooldown it calls Generate() and starts gathering from zero
// (a cooldown of 3 with the default tick tries at 4, 8, 12 s). StartSpawn()
// restarts the count from zero. A finished customer is sent out to an exit
// point (with two or more, never the last one) and returned to its pool on
// arrival; it stops counting under the cap the moment it starts walking.
//
// ConsumerGenerator spawns pooled customers: below MaxCount, with chance
// _probability, it takes one from the customer factory at StartPos and raises
// SpawnedConsumerEvent. With a quest, each finished step listed in
// _partWithChange raises the cap to its _changeValue and spaces attempts
// _spawnDelayOnPart further apart per index in that list (CalibrateSizeOnFinish,
// called with the step that finished, both while playing and when the quest
// re-applies steps finished in earlier runs); a quest that lists no steps
// gets the cap _defaultSpawnCount. Without a quest the level's MaxCount holds.
// In a level with an order generator no customer comes while nothing could be
// ordered (no kind on offer yet, or every kind on offer at its limit of
// unfinished lines): it would only stand where it came in, in the way.
#pragma once

#include <algorithm>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "customers/Consumer.h"
#include "customers/IQuestSteps.h"
#include "frame/coroutines/CoroutineObject.h"
#include "platform/core/Component.h"
#include "platform/events/Event.h"
#include "platform/routines/Routine.h"

namespace engine {
class Transform;
}  // namespace engine
class OrderGenerator;

class BaseConsumerGenerator : public engine::Component {
public:
    BaseConsumerGenerator();
    ~BaseConsumerGenerator() override;

    void Fields(engine::FieldVisitor& v) override;

    void StartSpawn();
    virtual void CompleteQuest(Consumer* consumer);
    virtual void RecalculateSpawnDelay() {}
    // Out of play without leaving (taken back to its pool): its place is free.
    void Forget(Consumer* consumer);

    engine::Transform* StartPos() const { return _startPos; }
    void SetStartPos(engine::Transform* pos) { _startPos = pos; }
    float SpawnCooldown() const { return _spawnCooldown; }
    void SetSpawnCooldown(float seconds) { _spawnCooldown = seconds; }
    const std::vector<Consumer*>& Consumers() const { return _consumers; }
    const std::vector<Consumer*>& ComplitedConsumers() const { return _complitedConsumers; }
    std::int32_t MaxCount() const { return _maxCount; }
    bool IsSpawning() const { return _spawnCoroutine && _spawnCoroutine->IsProcessing(); }

protected:
    friend struct CustomersTesting;

    void Awake() override;
    virtual void Generate() = 0;
    float Probability() const { return _probability; }
    void SetMaxCount(std::int32_t count) { _maxCount = count; }
    const std::vector<engine::Transform*>& AvailableTradingPoses() const { return _availableTradingPoses; }

    engine::Transform* _startPos = nullptr;
    std::vector<engine::Transform*> _tradingPoses;
    std::vector<engine::Transform*> _queuePoses;
    std::vector<engine::Transform*> _endPoses;
    float _probability = 1.f;
    float _spawnCooldown = 3.f;
    float _deltaTime = 1.f;
    static constexpr double kMostCustomers = 500;
    std::int32_t _maxCount = 0;
    std::vector<Consumer*> _consumers;
    std::vector<Consumer*> _complitedConsumers;
    std::vector<engine::Transform*> _availableTradingPoses;
    std::unique_ptr<CoroutineWrapper::CoroutineObject> _spawnCoroutine;

private:
    static engine::Routine SpawnRoutine(BaseConsumerGenerator* self);

    float _currentTime = 0.f;
};

class ConsumerGenerator : public BaseConsumerGenerator {
public:
    engine::Event<Consumer*> SpawnedConsumerEvent;

    // `orders`: the level's order generator, if it has one.
    void Constructor(Consumer::Factory factory, OrderGenerator* orders = nullptr) {
        _factory = factory;
        _orders = orders;
    }
    void Inject(engine::Container& container) override;
    void Fields(engine::FieldVisitor& v) override;

    // For a finished quest step listed in _partWithChange.
    void CalibrateSizeOnFinish(IQuestStep* part);
    // For a started step at index 2 or later: the cap of the step before it.
    void CalibrateSizeOnStart(IQuestStep* part);
    // The cap before any quest step raised it: the lowest it ever is.
    std::int32_t StartingCap() const {
        return _partWithChange.empty() ? std::max(_maxCount, _defaultSpawnCount) : _maxCount;
    }

protected:
    void Awake() override;
    void OnDestroy() override;
    void Generate() override;
    Consumer::Factory Factory() const { return _factory; }

    std::int32_t _defaultSpawnCount = 5;
    float _spawnDelayOnPart = 0.5f;
    IQuestSteps* _quest = nullptr;
    std::vector<IQuestStep*> _partWithChange;
    std::vector<std::int32_t> _changeValue;
    Consumer::Factory _factory;
    OrderGenerator* _orders = nullptr;
    float _mainDelay = 0.f;

private:
    void RaiseMaxCount(std::size_t index);

    // One handler per quest step, each knowing its step; each ends with its
    // step or is disconnected when the generator goes.
    std::vector<engine::Connection> _stepHandlers;
};
