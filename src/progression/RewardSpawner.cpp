#include "progression/RewardSpawner.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "frame/guards/MoneyFlow.h"
#include "frame/save/OwnerLoad.h"
#include "frame/save/PlayerGathererModel.h"
#include "frame/save/Saver.h"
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
        _gatherer->TakeChange(change);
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
    engine::TraceLog& trace = engine().Trace();
    if (trace.Enabled())
        trace.Emit(engine::trace::Reward,
                   {{"source", gameObject().Path()}, {"amount", _spawnCount}, {"modifier", static_cast<double>(modifier)}});
    _adModifier = 1.f;
    if (_spawnRoutine) _spawnRoutine->Start();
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
    CarriedMoney* bill = _factory.Create();
    if (!bill) return;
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
void RewardSpawner::DropBanked() {
    if (!_armed || !_gatherer || _gatherer->IsDestroyed()) return;
    std::erase_if(_moneyList, [this](const CarriedMoney* bill) { return _gatherer->IsBanking(bill); });
}

void RewardSpawner::Update() { DropBanked(); }

void RewardSpawner::BankLeftovers() {
    DropBanked();
    std::vector<CarriedMoney*> left;
    left.swap(_moneyList);
    _armed = false;
    if (left.empty()) return;
    const bool hasWallet = _gatherer && !_gatherer->IsDestroyed();
    if (!scene().IsUnloading()) {
        for (CarriedMoney* bill : left) {
            // Without a wallet the bills stay where they are, collectable.
            Arm(*bill);
            if (hasWallet) _gatherer->TakeMoney(bill, false);
        }
        return;
    }
    // The level is closing: nothing may fly or start any more, and the scene
    // takes the bills back. Their value goes to the wallet, or to its record
    // when the wallet went first.
    std::int64_t value = 0;
    for (const CarriedMoney* bill : left) value += bill->Cost();
    if (hasWallet) {
        _gatherer->BankLeftBills(static_cast<std::int32_t>(std::min<std::int64_t>(value, INT32_MAX)));
        return;
    }
    if (!_gatherer) return;
    const std::string wallet = _gatherer->RecordFileNames().front();
    PlayerGathererModel model = SaveSystem::LoadForOwner<PlayerGathererModel>(wallet).value_or(PlayerGathererModel{});
    const std::int64_t money = std::min<std::int64_t>(model.Money() + value, INT32_MAX);
    model.SetMoney(static_cast<std::int32_t>(money));
    (void)SaveSystem::Saver::SaveAsync(model, wallet);
    // Traced as the wallet would have: the trace's last balance is the one kept.
    engine::TraceLog& trace = engine().Trace();
    if (trace.Enabled())
        trace.Emit(engine::trace::Money, {{"gatherer", _gatherer->gameObject().Path()},
                                          {"reason", "bank"},
                                          {"amount", value},
                                          {"balance", model.Money()}});
}

void RewardSpawner::OnDisable() {
    if (_spawnRoutine) _spawnRoutine->Stop();
    BankLeftovers();
}

// Once armed, a bill lying in the world is a holder of its own (CarriedMoney).
void RewardSpawner::VisitHeldItems(HeldItems& held) {
    if (_armed) return;
    for (const CarriedMoney* bill : _moneyList) held.Item(bill, "reward");
}
