#include "progression/RewardSpawner.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "frame/guards/MoneyFlow.h"
#include "frame/save/OwnerLoad.h"
#include "frame/save/PlayerGathererModel.h"
#include "gatherers/PlayerGatherer.h"
#include "platform/container/Container.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/SphereCollider.h"
#include "platform/random/Random.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/trace/TraceEvents.h"
#include "platform/trace/TraceLog.h"
#include "platform/tween/TweenManager.h"

RewardSpawner::RewardSpawner() = default;
RewardSpawner::~RewardSpawner() = default;

void RewardSpawner::Fields(engine::FieldVisitor& v) {
    v.Field("_countPerFrame", _countPerFrame, engine::Range{1, 1000});
    v.Field("_spawnRadious", _spawnRadious, engine::Range{0, 1000});
    v.Field("_spawnOffset", _spawnOffset, engine::Range{0, 3600});
    v.Field("_finishSpawnTimeOffset", _finishSpawnTimeOffset, engine::Range{0, 3600});
    v.Field("_jumpTime", _jumpTime, engine::Range{0, 60});
    v.Field("_jumpPower", _jumpPower, engine::Range{-100, 100});
    v.Field("_gatherer", _gatherer);
}

void RewardSpawner::Inject(engine::Container& container) {
    Constructor(container.Resolve<BaseCarriedObject::Factory<CarriedMoney>>());
}

void RewardSpawner::Awake() {
    _spawnRoutine = std::make_unique<CoroutineWrapper::CoroutineObject>(*this, [this] { return Spawn(); });
}

bool RewardSpawner::HasWallet() const { return _gatherer && !_gatherer->IsDestroyed(); }

void RewardSpawner::OnEnable() {
    if (HasWallet()) _gatherer->Wallet().AddUnbanked(this);
}

std::int64_t RewardSpawner::UnbankedMoney() const {
    std::int64_t money = static_cast<std::int64_t>(_unspawned) * std::max<std::int32_t>(_billValue, 0);
    for (const CarriedMoney* bill : _moneyList) money += bill->Cost();
    return money;
}

void RewardSpawner::OnBanked(const BaseCarriedObject* bill) {
    if (auto it = std::find(_moneyList.begin(), _moneyList.end(), bill); it != _moneyList.end()) _moneyList.erase(it);
}

void RewardSpawner::SpawnReward(std::int32_t count, float modifier) {
    const float boosted = modifier * _adModifier;
    StartBurst(static_cast<float>(count) * boosted, boosted);
}


void RewardSpawner::SpawnRewardMoney(std::int32_t money, float modifier) {
    const float boosted = modifier * _adModifier;
    const float worth = static_cast<float>(money) * boosted;
    const std::int32_t whole = std::isfinite(worth) && worth >= 1.f && worth < 2e9f ? static_cast<std::int32_t>(worth) : 0;
    const std::int32_t value = BillValue();
    const std::int32_t bills = value > 0 ? whole / value : 0;
    StartBurst(static_cast<float>(bills), boosted);
    const std::int32_t change = whole - bills * std::max<std::int32_t>(value, 0);
    if (change > 0 && _gatherer && !_gatherer->IsDestroyed()) {
        MoneyFlow::Reward(*this, change);
        _gatherer->Wallet().TakeChange(change);
    }
}

std::int32_t RewardSpawner::BillValue() {
    if (_billValue < 0) {
        CarriedMoney* probe = _factory.Create();
        if (!probe) return 0;
        _billValue = probe->Cost();
        probe->Despawn();
    }
    return _billValue;
}

void RewardSpawner::StartBurst(float bills, float modifier) {
    BankLeftovers();
    // A product beyond what a burst can hold is no reward the game gives; it makes none rather than overflow.
    _spawnCount = std::isfinite(bills) && bills >= 1.f && bills < 1e7f ? static_cast<std::int32_t>(bills) : 0;
    engine().Cues().Raise(engine::Cue::RewardBurst, transform().Position(), _spawnCount);
    engine::TraceLog& trace = engine().Trace();
    if (trace.Enabled())
        trace.Emit(engine::trace::Reward,
                   {{"source", gameObject().Path()}, {"amount", _spawnCount}, {"modifier", static_cast<double>(modifier)}});
    _adModifier = 1.f;
    (void)BillValue();  // what the bills still to make are worth
    _unspawned = _spawnCount;
    if (!_spawnRoutine || !IsActiveAndEnabled()) {
        // A spawner switched off makes no bills; the reward is paid all the same.
        BankLeftovers();
        return;
    }
    _spawnRoutine->Start();
    // The reward is the player's from now on, bills made or not.
    if (_spawnCount > 0 && HasWallet()) _gatherer->Wallet().SaveNow();
}

engine::Routine RewardSpawner::Spawn() {
    _armed = false;
    const engine::Vector3 start = transform().Position();
    const std::int32_t batches = _spawnCount / _countPerFrame;
    for (std::int32_t batch = 0; batch < batches; ++batch) {
        co_await engine::WaitForFrame{};
        for (std::int32_t i = 0; i < _countPerFrame; ++i) CreateBill(start);
    }
    for (std::int32_t i = 0; i < _spawnCount % _countPerFrame; ++i) CreateBill(start);
    co_await engine::WaitForSeconds{_spawnOffset};
    for (CarriedMoney* bill : _moneyList) Arm(*bill);
    _armed = true;
    co_await engine::WaitForSeconds{_finishSpawnTimeOffset};
    FinishRewardEvent.Invoke();
}

void RewardSpawner::CreateBill(engine::Vector3 start) {
    if (_unspawned > 0) --_unspawned;
    CarriedMoney* bill = _factory.Create();
    if (!bill) {
        // The wallet's record counted this bill; it must not any more.
        if (HasWallet()) _gatherer->Wallet().SaveNow();
        return;
    }
    MoneyFlow::Reward(*this, bill->Cost());
    bill->transform().SetPosition(start);
    // A uniform point of the unit disc, drawn from the one seeded source.
    float x = 0.f, z = 0.f;
    engine::Random& rng = engine::Rng();
    do {
        x = rng.Range(-1.f, 1.f);
        z = rng.Range(-1.f, 1.f);
    } while (x * x + z * z > 1.f);
    const engine::Vector3 to{start.x + x * _spawnRadious, start.y, start.z + z * _spawnRadious};
    engine().Tweens().Jump(bill->transform(), to, _jumpPower, 1, _jumpTime).SetEase(engine::Ease::InOutQuint);
    _moneyList.push_back(bill);
}

void RewardSpawner::Arm(CarriedMoney& bill) const {
    if (engine::SphereCollider* volume = bill.Collider()) volume->SetEnabled(true);
}

// A bill the player walked over flies home on the wallet's side; it is no longer this burst's.
// (The wallet tells as it banks one; this catches a bill banked by a wallet this spawner is not registered with.)
void RewardSpawner::DropBanked() {
    if (!_armed || !HasWallet()) return;
    std::erase_if(_moneyList, [this](const CarriedMoney* bill) { return _gatherer->Wallet().IsBanking(bill); });
}

void RewardSpawner::Update() { DropBanked(); }

void RewardSpawner::BankLeftovers() {
    DropBanked();
    std::vector<CarriedMoney*> left;
    left.swap(_moneyList);
    _armed = false;
    // Bills never made are paid as money, recorded as the bills would have been.
    const std::int64_t unmade = static_cast<std::int64_t>(std::exchange(_unspawned, 0)) * std::max<std::int32_t>(_billValue, 0);
    if (left.empty() && unmade == 0) return;
    const bool hasWallet = HasWallet();
    if (!scene().IsUnloading()) {
        for (CarriedMoney* bill : left) {
            // Without a wallet the bills stay where they are, collectable.
            Arm(*bill);
            if (hasWallet) _gatherer->TakeMoney(bill, false);
        }
        if (hasWallet && unmade > 0) {
            MoneyFlow::Reward(*this, unmade);
            _gatherer->Wallet().BankLeftBills(static_cast<std::int32_t>(std::min<std::int64_t>(unmade, INT32_MAX)));
        }
        return;
    }
    // The level is closing: nothing may fly or start any more, and the scene
    // takes the bills back. Their value goes to the wallet. A wallet that went
    // first has them in its record already: every save of it counts what this
    // burst still owed, and nothing but banking lowers that.
    std::int64_t value = unmade;
    for (const CarriedMoney* bill : left) value += bill->Cost();
    if (unmade > 0) MoneyFlow::Reward(*this, unmade);
    if (hasWallet) {
        _gatherer->Wallet().BankLeftBills(static_cast<std::int32_t>(std::min<std::int64_t>(value, INT32_MAX)));
        return;
    }
    if (!_gatherer) return;
    // Traced as the wallet would have banked them: the trace's last balance is the one kept.
    engine::TraceLog& trace = engine().Trace();
    if (!trace.Enabled()) return;
    const PlayerGathererModel saved = SaveSystem::LoadForOwner<PlayerGathererModel>(_gatherer->RecordFileNames().front())
                                          .value_or(PlayerGathererModel{});
    trace.Emit(engine::trace::Money, {{"gatherer", _gatherer->gameObject().Path()},
                                      {"reason", "bank"},
                                      {"amount", value},
                                      {"balance", saved.Money()}});
}

void RewardSpawner::OnDisable() {
    if (_spawnRoutine) _spawnRoutine->Stop();
    BankLeftovers();
    if (HasWallet()) _gatherer->Wallet().RemoveUnbanked(this);
}

void RewardSpawner::OnDestroy() {
    if (HasWallet()) _gatherer->Wallet().RemoveUnbanked(this);
}

// Once armed, a bill lying in the world is a holder of its own (CarriedMoney).
void RewardSpawner::VisitHeldItems(HeldItems& held) {
    if (_armed) return;
    for (const CarriedMoney* bill : _moneyList) held.Item(bill, "reward");
}
