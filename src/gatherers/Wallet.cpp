#include "gatherers/Wallet.h"

#include <algorithm>
#include <limits>
#include <string>

#include "frame/guards/MoneyFlow.h"
#include "frame/save/OwnerLoad.h"
#include "frame/save/RecordRepair.h"
#include "frame/save/Saver.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/SphereCollider.h"
#include "platform/random/Random.h"
#include "platform/trace/TraceLog.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Text.h"

namespace {

// The balance is a 32-bit count; a sum past its range sticks at the limit
// instead of wrapping into a debt (or a fortune).
std::int32_t SaturatingAdd(std::int32_t a, std::int64_t b) {
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

Wallet::Wallet(engine::Component& owner, std::function<engine::Transform*()> stackStart)
    : _owner(owner), _stackStart(std::move(stackStart)) {}

Wallet::~Wallet() = default;

void Wallet::Awake() {
    if (!_modelLoaded) LoadModel();
    SetMoney(_playerModel.Money());
    _saveCoroutine = std::make_unique<CoroutineWrapper::CoroutineObject>(_owner, [this] { return SaveAfterQuiet(); });
}

void Wallet::OnDisable() {
    // The quiet-time save dies with the component: bills banked in the last
    // moments before the level closes would otherwise never reach the file,
    // while the pile they came from has already saved itself without them.
    if (_savePending) SaveModel();
    // The flights stop with the component; their bills go back to the pool
    // rather than hang in the air forever. An unloading scene takes them anyway.
    std::vector<BaseCarriedObject*> flying;
    flying.swap(_flyingBills);
    if (!_owner.scene().IsUnloading()) {
        for (BaseCarriedObject* bill : flying) bill->Despawn();
    }
}

// ---- the record

// A missing or unreadable file, or one holding another record, starts a new
// wallet with the starting balance (an unreadable one is moved aside first).
void Wallet::LoadModel() {
    _modelLoaded = true;
    if (auto saved = SaveSystem::LoadForOwner<PlayerGathererModel>(_owner.gameObject().Name())) {
        _playerModel = std::move(*saved);
        _playerModel.SetMoney(SaveSystem::Repaired(_owner, _owner.gameObject().Name(), "_money", _playerModel.Money(), 0,
                                                   std::numeric_limits<std::int32_t>::max()));
        MoneyFlow::Record(_owner, MoneyFlow::Reason::Restore, _playerModel.Money());
        return;
    }
    _playerModel = PlayerGathererModel{};
    _playerModel.SetMoney(_initCost);
    MoneyFlow::Record(_owner, MoneyFlow::Reason::Restore, _playerModel.Money());
    SaveModel();
}

void Wallet::SaveModel() {
    _savePending = false;
    if (_unbanked.empty()) {
        (void)SaveSystem::Saver::SaveAsync(_owner, _playerModel, _owner.gameObject().Name());
        return;
    }
    std::int64_t owed = 0;
    for (const IUnbankedMoney* source : _unbanked) owed += source->UnbankedMoney();
    PlayerGathererModel record = _playerModel;
    record.SetMoney(SaturatingAdd(_playerModel.Money(), owed));
    (void)SaveSystem::Saver::SaveAsync(_owner, record, _owner.gameObject().Name());
}

// Never a balance not read yet: that would write over the saved one.
void Wallet::SaveNow() {
    if (!_modelLoaded) LoadModel();
    SaveModel();
}

void Wallet::AddUnbanked(IUnbankedMoney* source) {
    if (source && std::find(_unbanked.begin(), _unbanked.end(), source) == _unbanked.end()) _unbanked.push_back(source);
}

void Wallet::RemoveUnbanked(IUnbankedMoney* source) { std::erase(_unbanked, source); }

std::int32_t Wallet::Money() {
    if (!_modelLoaded) LoadModel();
    return _playerModel.Money();
}

void Wallet::SetMoney(std::int32_t money) {
    _playerModel.SetMoney(money);
    if (_moneyText) _moneyText->SetText("<sprite=0>" + std::to_string(money));
}

void Wallet::TraceMoney(std::string_view reason, std::int64_t amount) {
    engine::TraceLog& trace = _owner.engine().Trace();
    if (!trace.Enabled()) return;
    trace.Emit(engine::trace::Money,
               {{"gatherer", _owner.gameObject().Path()}, {"reason", reason}, {"amount", amount}, {"balance", Money()}});
}

// Bills banked close together are one burst, each coin a step above the last.
void Wallet::CueBanked() {
    const double now = _owner.engine().UnscaledTime();
    _bankRun = now - _lastBank <= kBurstGap ? _bankRun + 1 : 0;
    _lastBank = now;
    _owner.engine().Cues().Raise(engine::Cue::BillBanked, _owner.transform().Position(), _bankRun);
}

void Wallet::VisitHeldItems(HeldItems& held) const {
    for (const BaseCarriedObject* bill : _flyingBills) held.BankedBill(bill);
}

// ---- money in and out

void Wallet::Bank(BaseCarriedObject* bill) {
    SetMoney(SaturatingAdd(Money(), bill->Cost()));
    for (IUnbankedMoney* source : _unbanked) source->OnBanked(bill);
    TraceMoney("bank", bill->Cost());
    CueBanked();
    _savePending = true;
    _saveCoroutine->Start();
    // A player switched off runs no routine, so nothing would save it later.
    if (!_saveCoroutine->IsProcessing()) SaveModel();

    const auto& keys = _curve.Keys();
    const float baseTime = keys.empty() ? 0.f : keys.back().time;
    const float flightTime = baseTime + engine::Rng().Range(-baseTime / 2.f, baseTime / 2.f);
    _owner.engine().Tweens().Kill(&bill->transform());
    bill->transform().SetParent(nullptr, true);
    _flyingBills.push_back(bill);
    // Banked: its pickup volume, if it lay in the world, has done its work.
    if (auto* money = dynamic_cast<CarriedMoney*>(bill); money && money->Collider()) money->Collider()->SetEnabled(false);
    // A player switched off cannot run the flight: the bill is banked all the same.
    if (!_owner.StartCoroutine(FlyToStack(bill, flightTime))) Land(bill);
}

engine::Routine Wallet::SaveAfterQuiet() {
    co_await engine::WaitForSeconds{_timeBeforeSaveMoney};
    MoneyChangedEvent.Invoke();
    // Collections from a pile have been written already.
    if (_savePending) SaveModel();
}

engine::Routine Wallet::FlyToStack(BaseCarriedObject* bill, float flightTime) {
    const engine::Vector3 start = bill->transform().Position();
    float t = 0.f;
    while (true) {
        const float fraction = flightTime > 0.f ? std::clamp(t / flightTime, 0.f, 1.f) : 1.f;
        bill->transform().SetPosition(engine::Vector3::LerpUnclamped(start, _stackStart()->Position(), fraction));
        if (t > flightTime) break;
        t += _owner.engine().DeltaTime();
        co_await engine::WaitForFrame{};
    }
    Land(bill);
}

void Wallet::Land(BaseCarriedObject* bill) {
    auto it = std::find(_flyingBills.begin(), _flyingBills.end(), bill);
    if (it != _flyingBills.end()) _flyingBills.erase(it);
    bill->Despawn();
}

BaseCarriedObject* Wallet::GiveMoney(std::int32_t moneyValue) {
    CarriedMoney* bill = _factory.Create();
    // A level without a money pool gives nothing and charges nothing.
    if (!bill) return nullptr;
    bill->SetCost(moneyValue);
    bill->transform().SetPosition(_stackStart()->Position());
    SetMoney(SaturatingAdd(Money(), -static_cast<std::int64_t>(moneyValue)));
    TraceMoney("give", -static_cast<std::int64_t>(moneyValue));
    SaveModel();
    return bill;
}

void Wallet::Pay(std::int32_t cost) {
    const std::int32_t before = Money();
    SetMoney(SaturatingAdd(before, -static_cast<std::int64_t>(cost)));
    TraceMoney("pay", -static_cast<std::int64_t>(cost));
    MoneyFlow::Record(_owner, cost >= 0 ? MoneyFlow::Reason::Purchase : MoneyFlow::Reason::Income,
                      static_cast<std::int64_t>(Money()) - before);
    SaveModel();
    MoneyChangedEvent.Invoke();
}

void Wallet::GiveBack(std::int32_t amount) { AddToBalance(amount, "refund"); }

void Wallet::TakeChange(std::int32_t amount) { AddToBalance(amount, "change"); }

void Wallet::BankLeftBills(std::int32_t value) { AddToBalance(value, "bank"); }

void Wallet::AddToBalance(std::int32_t amount, std::string_view reason) {
    if (amount <= 0) return;
    SetMoney(SaturatingAdd(Money(), amount));
    TraceMoney(reason, amount);
    SaveModel();
    MoneyChangedEvent.Invoke();
}
