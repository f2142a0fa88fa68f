/*
 * Keeps the player's balance and lets bills, purchases and refunds change it. A bill counts in
 * full as soon as TakeMoney accepts it; its flight through FlyToStack to Land is only for show.
 * SetMoney changes the balance in memory, and SaveModel writes it, either at once or when
 * SaveAfterQuiet runs out. While _isAvailable is false, in catcher mode, goods, payments and
 * handed-out bills are refused. Awake must run before TakeMoney, Catch or PushMoneyNotification,
 * as it makes the routine and timers they start.
 */
#include "gatherers/PlayerGatherer.h"

#include <algorithm>
#include <limits>
#include <string>

#include "frame/save/OwnerLoad.h"
#include "frame/save/Saver.h"
#include "items/BaseConsumableObject.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/random/Random.h"
#include "platform/container/Container.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/physics/SphereCollider.h"
#include "platform/trace/TraceLog.h"
#include "frame/guards/MoneyFlow.h"
#include "platform/ui/Text.h"
#include "presentation/BaseProceduralAnimation.h"
#include "presentation/MoneyNotification.h"
#include "storages/BaseStorage.h"

namespace {

// The balance is a 32-bit count; a sum past its range sticks at the limit
// instead of wrapping into a debt (or a fortune).
std::int32_t SaturatingAdd(std::int32_t a, std::int64_t b) {
    // Added in 64 bits, so the sum itself cannot wrap before the clamp: 2147483000 + 1000 gives
    // 2147484000, which is cut to 2147483647.
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

PlayerGatherer::PlayerGatherer() = default;
PlayerGatherer::~PlayerGatherer() = default;

void PlayerGatherer::Inject(engine::Container& c) {
    HumanGatherer::Inject(c);
    Constructor(c.Resolve<BaseCarriedObject::Factory<CarriedMoney>>());
}

void PlayerGatherer::Fields(engine::FieldVisitor& v) {
    HumanGatherer::Fields(v);
    v.Field("_volumeIncreaseTime", _volumeIncreaseTime);
    v.Field("_volumeIncreaseValue", _volumeIncreaseValue);
    v.Field("_moneyText", _moneyText);
    v.Field("_initCost", _initCost);
    v.Field("_gatherMoneyPlace", _gatherMoneyPlace);
    v.Field("_timeBeforeSaveMoney", _timeBeforeSaveMoney);
    engine::AnimationCurveField(v, "_curve", _curve);
    v.Field("_uiNotificationAnimation", _uiNotificationAnimation);
    v.Field("_durationMoneyNotificationFlyStart", _durationMoneyNotificationFlyStart);
    v.Field("_moneyNotifications", _moneyNotifications, engine::Required{});
    v.Field("_moneyNotificationFlyOffset", _moneyNotificationFlyOffset);
    v.Field("_moneyNotificationFlyTime", _moneyNotificationFlyTime);
    v.Field("_cathingAnimationLayerIndex", _cathingAnimationLayerIndex, engine::Range{0, engine::kMostAnimatorLayers - 1});
    v.Field("_catchObject", _catchObject);
    v.Field("_catchDuration", _catchDuration);
}

void PlayerGatherer::Awake() {
    // Money() may have loaded the record before Awake; loading again would throw away any change
    // made since.
    if (!_modelLoaded) LoadModel();
    // The balance stays the same; this fills the label, which LoadModel does not touch.
    SetMoney(_playerModel.Money());
    HumanGatherer::Awake();
    _saveCoroutine = std::make_unique<CoroutineWrapper::CoroutineObject>(*this, [this] { return SaveAfterQuiet(); });
    _turnCatherTimer = std::make_unique<CoroutineWrapper::Timer>(*this, [this] { TurnCatcher(false); }, _catchDuration, false);
    _notificationTimer = std::make_unique<CoroutineWrapper::Timer>(
        *this, [this] { ShowNotification(); }, _durationMoneyNotificationFlyStart, false);
    // One timer per label in the same order, because ShowNotification uses one index for both
    // lists.
    _notificationOffTimers.clear();
    for (MoneyNotification* notification : _moneyNotifications) {
        _notificationOffTimers.push_back(std::make_unique<CoroutineWrapper::Timer>(
            *this, [notification] { notification->Turn(false); }, _volumeIncreaseTime, false));
    }
    _isAvailable = true;
}

void PlayerGatherer::OnDisable() {
    // The quiet-time save dies with the component: bills banked in the last
    // moments before the level closes would otherwise never reach the file,
    // while the pile they came from has already saved itself without them.
    if (_savePending) SaveModel();
    // The flights stop with the component; their bills go back to the pool
    // rather than hang in the air forever. An unloading scene takes them anyway.
    std::vector<BaseCarriedObject*> flying;
    // The list is emptied before any bill is despawned, so IsBanking no longer claims them and the
    // loop walks a list nothing else can change.
    flying.swap(_flyingBills);
    if (!scene().IsUnloading()) {
        for (BaseCarriedObject* bill : flying) bill->Despawn();
    }
}


// ---- the record

// A missing or unreadable file, or one holding another record, starts a new
// wallet with the starting balance (an unreadable one is moved aside first).
void PlayerGatherer::LoadModel() {
    // Set before the load, so a Money() call made during it returns the model instead of loading
    // again.
    _modelLoaded = true;
    if (auto saved = SaveSystem::LoadForOwner<PlayerGathererModel>(gameObject().Name())) {
        _playerModel = std::move(*saved);
        MoneyFlow::Record(*this, MoneyFlow::Reason::Restore, _playerModel.Money());
        return;
    }
    _playerModel = PlayerGathererModel{};
    _playerModel.SetMoney(_initCost);
    MoneyFlow::Record(*this, MoneyFlow::Reason::Restore, _playerModel.Money());
    SaveModel();
}

// Clears _savePending whoever calls it, so a quiet-time wait still running raises its event but
// does not write a second time.
void PlayerGatherer::SaveModel() {
    _savePending = false;
    if (_unbanked.empty()) {
        (void)SaveSystem::Saver::SaveAsync(_playerModel, gameObject().Name());
        return;
    }
    // With a balance of 100 and sources owing 30 and 20, the file gets 150 while the balance in
    // memory stays 100.
    std::int64_t owed = 0;
    for (const IUnbankedMoney* source : _unbanked) owed += source->UnbankedMoney();
    // The debt is added to a copy. Added to _playerModel itself, it would be counted again at each
    // save: 150, then 200.
    PlayerGathererModel record = _playerModel;
    record.SetMoney(SaturatingAdd(_playerModel.Money(), owed));
    (void)SaveSystem::Saver::SaveAsync(record, gameObject().Name());
}

// Never a balance not read yet: that would write over the saved one.
void PlayerGatherer::SaveNow() {
    if (!_modelLoaded) LoadModel();
    SaveModel();
}

void PlayerGatherer::AddUnbanked(IUnbankedMoney* source) {
    // A source listed twice would have its debt saved twice. The list does not own its sources,
    // and SaveModel calls through these pointers, so a source must be removed before it is
    // destroyed.
    if (source && std::find(_unbanked.begin(), _unbanked.end(), source) == _unbanked.end()) _unbanked.push_back(source);
}

void PlayerGatherer::RemoveUnbanked(IUnbankedMoney* source) { std::erase(_unbanked, source); }

std::int32_t PlayerGatherer::Money() {
    if (!_modelLoaded) LoadModel();
    return _playerModel.Money();
}

// Changes only the model and the label; saving, tracing and raising MoneyChangedEvent are left to
// the caller.
void PlayerGatherer::SetMoney(std::int32_t money) {
    _playerModel.SetMoney(money);
    if (_moneyText) _moneyText->SetText("<sprite=0>" + std::to_string(money));
}

// The amount is negative for money going out. Call it after SetMoney, since the balance traced is
// the one read here.
void PlayerGatherer::TraceMoney(std::string_view reason, std::int64_t amount) {
    engine::TraceLog& trace = engine().Trace();
    if (!trace.Enabled()) return;
    trace.Emit(engine::trace::Money, {{"gatherer", gameObject().Path()}, {"reason", reason}, {"amount", amount}, {"balance", Money()}});
}

// ---- transfers

void PlayerGatherer::VisitHeldItems(HeldItems& held) {
    HumanGatherer::VisitHeldItems(held);
    // Reported as banked because their worth is already in the balance; counting them as goods too
    // would double it.
    for (const BaseCarriedObject* bill : _flyingBills) held.BankedBill(bill);
}

void PlayerGatherer::Gather(BaseConsumableObject* crop) {
    if (!_isAvailable) return;
    HumanGatherer::Gather(crop);
}

void PlayerGatherer::Gather(BaseCarriedObject* item) {
    if (!_isAvailable || !item) return;
    // Bills go to the balance and never reach the base class's stack handling.
    if (dynamic_cast<CarriedMoney*>(item)) {
        TakeMoney(item, false);
        return;
    }
    HumanGatherer::Gather(item);
}

BaseCarriedObject* PlayerGatherer::Put(::ConsumableType kind) {
    if (!_isAvailable) return nullptr;
    return HumanGatherer::Put(kind);
}

BaseCarriedObject* PlayerGatherer::PutEndObject() {
    if (!_isAvailable) return nullptr;
    return HumanGatherer::PutEndObject();
}

bool PlayerGatherer::IsAvailable(BaseStorage* storage, bool isLoadingToStorage) {
    if (!_isAvailable) return false;
    // Bills take no room on the stack, so a money storage skips the base class's check.
    if (storage && storage->ConsumableType() == ::ConsumableType::Money) return true;
    return HumanGatherer::IsAvailable(storage, isLoadingToStorage);
}

void PlayerGatherer::OnSuccessGather(BaseCarriedObject* item) {
    engine::Transform& t = item->transform();
    // Read before the base class and the tween touch the item, since this is the size it shrinks
    // back to after _volumeIncreaseTime.
    const engine::Vector3 scale = t.LocalScale();
    HumanGatherer::OnSuccessGather(item);
    auto& tweens = engine().Tweens();
    tweens.Scale(t, _volumeIncreaseValue, _volumeIncreaseTime);
    // The values go in as parameters because a coroutine keeps copies of those; captures would die
    // with the temporary lambda before the wait ends.
    StartCoroutine([](PlayerGatherer* self, engine::Transform* target, engine::Vector3 back, float wait) -> engine::Routine {
        co_await engine::WaitForSeconds{wait};
        self->engine().Tweens().Scale(*target, back, self->JumpTime());
    }(this, &t, scale, _volumeIncreaseTime));
}

// ---- money

void PlayerGatherer::TakeMoney(BaseCarriedObject* bill, bool) {
    if (!bill) return;
    // A bill already in flight has been paid in; taking it again would count it twice.
    if (std::find(_flyingBills.begin(), _flyingBills.end(), bill) != _flyingBills.end()) return;
    InvokeGaherEvent(bill->ConsumableType());
    SetMoney(SaturatingAdd(Money(), bill->Cost()));
    // Sources hear of the bill before any save below, so one that lowers its debt here does not
    // have the same bill saved as both debt and balance.
    for (IUnbankedMoney* source : _unbanked) source->OnBanked(bill);
    TraceMoney("bank", bill->Cost());
    _savePending = true;
    _saveCoroutine->Start();
    // A player switched off runs no routine, so nothing would save it later.
    if (!_saveCoroutine->IsProcessing()) SaveModel();

    const auto& keys = _curve.Keys();
    // Only the time of the curve's last key is used, not its shape. A last key at 1 s gives
    // flights of 0.5 to 1.5 s, so bills taken together land apart; an empty curve gives 0.
    const float baseTime = keys.empty() ? 0.f : keys.back().time;
    const float flightTime = baseTime + engine::Rng().Range(-baseTime / 2.f, baseTime / 2.f);
    // An earlier tween would fight the flight over the bill's position.
    engine().Tweens().Kill(&bill->transform());
    bill->transform().SetParent(nullptr, true);
    _flyingBills.push_back(bill);
    // Banked: its pickup volume, if it lay in the world, has done its work.
    if (auto* money = dynamic_cast<CarriedMoney*>(bill); money && money->Collider()) money->Collider()->SetEnabled(false);
    // A player switched off cannot run the flight: the bill is banked all the same.
    if (!StartCoroutine(FlyToStack(bill, flightTime))) Land(bill);
}

engine::Routine PlayerGatherer::SaveAfterQuiet() {
    co_await engine::WaitForSeconds{_timeBeforeSaveMoney};
    // Listeners run before the save: one that calls Pay writes the record itself and clears
    // _savePending, so the check below skips a second write.
    MoneyChangedEvent.Invoke();
    // Collections from a pile have been written already.
    if (_savePending) SaveModel();
}

engine::Routine PlayerGatherer::FlyToStack(BaseCarriedObject* bill, float flightTime) {
    const engine::Vector3 start = bill->transform().Position();
    float t = 0.f;
    while (true) {
        const float fraction = flightTime > 0.f ? std::clamp(t / flightTime, 0.f, 1.f) : 1.f;
        // The target is read anew each frame, so the bill follows a moving player; 0.25 s into a
        // 0.5 s flight it is halfway between its start and wherever the stack is now.
        bill->transform().SetPosition(engine::Vector3::LerpUnclamped(start, _stack.StartPoint()->Position(), fraction));
        // Tested after the move, so the bill is drawn at the stack before it lands. A flight time
        // of 0 puts it there at once and lands it on a later frame.
        if (t > flightTime) break;
        t += engine().DeltaTime();
        co_await engine::WaitForFrame{};
    }
    Land(bill);
}

// Ends the flight without touching the balance, which TakeMoney has already raised.
void PlayerGatherer::Land(BaseCarriedObject* bill) {
    auto it = std::find(_flyingBills.begin(), _flyingBills.end(), bill);
    if (it != _flyingBills.end()) _flyingBills.erase(it);
    bill->Despawn();
}

// The balance is not compared with moneyValue: giving 50 out of 30 leaves -20. MoneyChangedEvent
// is not raised here.
BaseCarriedObject* PlayerGatherer::GiveMoney(std::int32_t moneyValue) {
    if (!_isAvailable) return nullptr;
    CarriedMoney* bill = _factory.Create();
    // A level without a money pool gives nothing and charges nothing.
    if (!bill) return nullptr;
    // A pooled bill arrives with its template's cost, so its worth must be set each time.
    bill->SetCost(moneyValue);
    bill->transform().SetPosition(_stack.StartPoint()->Position());
    // Widened before the minus sign, because the lowest 32-bit value has no positive counterpart.
    SetMoney(SaturatingAdd(Money(), -static_cast<std::int64_t>(moneyValue)));
    TraceMoney("give", -static_cast<std::int64_t>(moneyValue));
    SaveModel();
    return bill;
}

void PlayerGatherer::Pay(std::int32_t cost) {
    if (!_isAvailable) return;
    const std::int32_t before = Money();
    SetMoney(SaturatingAdd(before, -static_cast<std::int64_t>(cost)));
    TraceMoney("pay", -static_cast<std::int64_t>(cost));
    // Records the real change, not the cost asked: at 2147483600, a cost of -100 stops at the
    // limit and records 47. A cost of 0 counts as a purchase.
    MoneyFlow::Record(*this, cost >= 0 ? MoneyFlow::Reason::Purchase : MoneyFlow::Reason::Income,
                      static_cast<std::int64_t>(Money()) - before);
    SaveModel();
    MoneyChangedEvent.Invoke();
}

void PlayerGatherer::GiveBack(std::int32_t amount) { AddToBalance(amount, "refund"); }

void PlayerGatherer::TakeChange(std::int32_t amount) { AddToBalance(amount, "change"); }

void PlayerGatherer::BankLeftBills(std::int32_t value) { AddToBalance(value, "bank"); }

// Ignores zero and negative amounts and does not ask _isAvailable, so this money arrives in
// catcher mode too. The save is requested before listeners hear of the change.
void PlayerGatherer::AddToBalance(std::int32_t amount, std::string_view reason) {
    if (amount <= 0) return;
    SetMoney(SaturatingAdd(Money(), amount));
    TraceMoney(reason, amount);
    SaveModel();
    MoneyChangedEvent.Invoke();
}

// The count is read when the timer fires, not here.
void PlayerGatherer::PushMoneyNotification() { _notificationTimer->Start(); }

void PlayerGatherer::ShowNotification() {
    if (!_moneyNotifications.empty()) {
        // Takes the first idle label; if all are busy the index stays 0 and the first one is
        // reused.
        std::size_t index = 0;
        for (std::size_t i = 0; i < _moneyNotifications.size(); ++i) {
            if (!_moneyNotifications[i]->InProcess()) {
                index = i;
                break;
            }
        }
        MoneyNotification* notification = _moneyNotifications[index];
        engine::Transform& label = notification->transform();
        if (_gatherMoneyPlace) label.SetPosition(_gatherMoneyPlace->Position());
        notification->Turn(true);
        if (engine::Text* text = notification->MoneyCounter()) text->SetText("+" + std::to_string(_gatheredMoneyCount));
        // The goal is measured from the player's height, not the label's: player at 1 and offset 2
        // end at 3.
        engine().Tweens().MoveY(label, transform().Position().y + _moneyNotificationFlyOffset.y, _moneyNotificationFlyTime);
        _notificationOffTimers[index]->Start();
    }
    // Reset even without labels, and before the event, so listeners already read 0.
    _gatheredMoneyCount = 0;
    MoneyChangedEvent.Invoke();
}

// ---- catcher mode

float PlayerGatherer::CatchingLayerWeight() const {
    return _animator ? _animator->GetLayerWeight(_cathingAnimationLayerIndex) : 0.f;
}

void PlayerGatherer::SetCatchingLayerWeight(float weight) {
    if (_animator) _animator->SetLayerWeight(_cathingAnimationLayerIndex, weight);
}

void PlayerGatherer::TurnCatcher(bool on) {
    _isAvailable = !on;
    TweenLayerWeight(_cathingAnimationLayerIndex, on ? 1.f : 0.f, _jumpTime);
    if (_catchObject) _catchObject->SetActive(on);
    // Only the pile is hidden, never the player itself when the scene anchors the pile on it.
    engine::Transform* pile = _stack.StartPoint();
    if (pile && pile != &transform() && !transform().IsChildOf(*pile)) pile->gameObject().SetActive(!on);
    if (on) {
        // Stopped first, or a running tween would raise the weight again after it is set to 0.
        StopLayerWeightTween(_gatheringAnimationLayerIndex);
        SetGatheringLayerWeight(0.f);
    } else {
        // Goods kept through catcher mode need the hands raised again, spaced for the first item;
        // an empty stack leaves them alone.
        if (!_stack.IsEmpty()) TurnOnHandUpAnimation(_stack.ConsumableObjects().front()->HandSpace());
        if (_animator) _animator->SetBool("IsCatch", false);
    }
}

// Does not enter catcher mode itself. It starts the countdown that, after _catchDuration, calls
// TurnCatcher(false), which reopens transfers and clears IsCatch.
void PlayerGatherer::Catch() {
    if (_animator) _animator->SetBool("IsCatch", true);
    _turnCatherTimer->Start();
}
