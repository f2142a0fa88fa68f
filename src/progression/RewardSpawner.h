// A reward burst: money bills jump out of the spawner's spot and scatter on a
// circle around it; after _spawnOffset they become collectable (walking over
// one banks it) and _finishSpawnTimeOffset later FinishRewardEvent is raised.
//
//   spawner.Boost(2.f);            // the next burst only is doubled
//   spawner.SpawnReward(40, 1.f);  // 80 bills, _countPerFrame of them per frame
//   spawner.SpawnRewardMoney(45, 1.f);  // with bills of 10: 4 bills, 5 into the balance
//
// A quest's reward is money, while a burst counts bills: SpawnRewardMoney
// scatters what an amount is worth in whole bills of the level's money pool and
// pays the rest, below one bill, straight into the wallet (as a customer's
// payment does), so the player gets what the pop-up promised.
//
// Every bill of a burst is money entering the level, recorded as a reward when
// it is made (frame/guards/MoneyFlow.h). A new burst first banks what is left of
// the previous one into the player's wallet: the collectable bills as the
// rules say, and the ones still jumping too, so that no reward is ever lost
// to a second burst. Leaving the level banks what is left the same way, and
// so does a burst cut short: the bills it had still to make are paid as money.
//
// From the moment a burst starts, its whole worth is owed to the player
// (IUnbankedMoney): the wallet's record counts it and is written at once, so a
// kill before the bills are walked over loses none of it, and a bill banked
// moves its worth from the debt to the balance with the record unchanged.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "frame/coroutines/CoroutineObject.h"
#include "gatherers/IUnbankedMoney.h"
#include "items/BaseCarriedObject.h"
#include "items/CarriedMoney.h"
#include "items/IItemHolder.h"
#include "platform/core/Component.h"
#include "platform/events/Event.h"
#include "progression/IRewardSpawner.h"

class PlayerGatherer;

class RewardSpawner final : public engine::Component, public IRewardSpawner, public IItemHolder, public IUnbankedMoney {
public:
    engine::Event<> FinishRewardEvent;

    RewardSpawner();
    ~RewardSpawner() override;

    void Fields(engine::FieldVisitor& v) override;
    void Constructor(BaseCarriedObject::Factory<CarriedMoney> factory) { _factory = factory; }
    void Inject(engine::Container& container) override;

    void SpawnReward(std::int32_t count, float modifier) override;
    void SpawnRewardMoney(std::int32_t money, float modifier) override;
    void Boost(float modifier) { _adModifier = modifier; }

    PlayerGatherer* Gatherer() const { return _gatherer; }
    const std::vector<CarriedMoney*>& MoneyList() const { return _moneyList; }
    std::int32_t SpawnCount() const { return _spawnCount; }
    float AdModifier() const { return _adModifier; }
    bool IsSpawning() const { return _spawnRoutine && _spawnRoutine->IsProcessing(); }

    void VisitHeldItems(HeldItems& held) override;

    // The burst's bills not banked yet, out or still to be made.
    std::int64_t UnbankedMoney() const override;
    void OnBanked(const BaseCarriedObject* bill) override;

protected:
    void Awake() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void StartBurst(float bills, float modifier);
    std::int32_t BillValue();
    engine::Routine Spawn();
    void CreateBill(engine::Vector3 start);
    void Arm(CarriedMoney& bill) const;
    void BankLeftovers();
    bool HasWallet() const;
    void DropBanked();

    std::int32_t _countPerFrame = 1;
    float _spawnRadious = 1.f;
    float _spawnOffset = 0.f;
    float _finishSpawnTimeOffset = 0.f;
    float _jumpTime = 0.5f;
    float _jumpPower = 1.f;
    PlayerGatherer* _gatherer = nullptr;
    BaseCarriedObject::Factory<CarriedMoney> _factory;

    std::vector<CarriedMoney*> _moneyList;
    std::int32_t _spawnCount = 0;
    // Bills of the burst not made yet.
    std::int32_t _unspawned = 0;
    float _adModifier = 1.f;
    // What one bill of the level's money pool is worth; read off the first one asked for.
    std::int32_t _billValue = -1;
    // The bills of _moneyList have been switched on: from then on the player
    // may bank one by walking over it, and it leaves the list when it does.
    bool _armed = false;
    std::unique_ptr<CoroutineWrapper::CoroutineObject> _spawnRoutine;
};
