/*
 * Sorts what reaches the player into goods, which go onto the stack through HumanGatherer, and
 * money, which goes to the wallet. The _isAvailable flag gates the transfers: TurnCatcher clears
 * it while catcher mode is on and sets it again afterwards. Timers built in Awake drive the
 * delayed steps, namely leaving catcher mode, showing the collected sum and hiding each label, so
 * Awake has to run before Catch or PushMoneyNotification.
 */
#include "gatherers/PlayerGatherer.h"

#include <algorithm>
#include <string>

#include "items/BaseConsumableObject.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/container/Container.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/Text.h"
#include "presentation/BaseProceduralAnimation.h"
#include "presentation/MoneyNotification.h"
#include "storages/BaseStorage.h"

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
    // The text, starting balance, save delay and flight curve belong to the wallet but are visited
    // as the player's own fields, so they are set on this component.
    v.Field("_moneyText", _wallet._moneyText);
    v.Field("_initCost", _wallet._initCost);
    v.Field("_gatherMoneyPlace", _gatherMoneyPlace);
    v.Field("_timeBeforeSaveMoney", _wallet._timeBeforeSaveMoney);
    engine::AnimationCurveField(v, "_curve", _wallet._curve);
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
    // Loads the balance and creates the save coroutine, which Bank dereferences without a check;
    // no bill may be banked before this.
    _wallet.Awake();
    HumanGatherer::Awake();
    _turnCatherTimer = std::make_unique<CoroutineWrapper::Timer>(*this, [this] { TurnCatcher(false); }, _catchDuration, false);
    _notificationTimer = std::make_unique<CoroutineWrapper::Timer>(
        *this, [this] { ShowNotification(); }, _durationMoneyNotificationFlyStart, false);
    _notificationOffTimers.clear();
    for (MoneyNotification* notification : _moneyNotifications) {
        // One timer for each label, in the same order: ShowNotification uses a single index for
        // both lists, so they must stay the same length.
        _notificationOffTimers.push_back(std::make_unique<CoroutineWrapper::Timer>(
            *this, [notification] { notification->Turn(false); }, _volumeIncreaseTime, false));
    }
    _isAvailable = true;
}

void PlayerGatherer::OnDisable() { _wallet.OnDisable(); }


// ---- transfers

void PlayerGatherer::VisitHeldItems(HeldItems& held) {
    HumanGatherer::VisitHeldItems(held);
    _wallet.VisitHeldItems(held);
}

void PlayerGatherer::Gather(BaseConsumableObject* crop) {
    if (!_isAvailable) return;
    HumanGatherer::Gather(crop);
}

void PlayerGatherer::Gather(BaseCarriedObject* item) {
    if (!_isAvailable || !item) return;
    // Bills branch off here and do not reach the stack; the wallet takes them whatever the player
    // is carrying.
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
    // Money skips the base check because it takes no place on the stack.
    if (storage && storage->ConsumableType() == ::ConsumableType::Money) return true;
    return HumanGatherer::IsAvailable(storage, isLoadingToStorage);
}

void PlayerGatherer::OnSuccessGather(BaseCarriedObject* item) {
    engine::Transform& t = item->transform();
    // Read before the growth tween starts, so the item returns to its own size and not to the
    // enlarged one. With the default values it grows to 1.2 over 0.2 s, then shrinks back over the
    // jump time.
    const engine::Vector3 scale = t.LocalScale();
    HumanGatherer::OnSuccessGather(item);
    auto& tweens = engine().Tweens();
    tweens.Scale(t, _volumeIncreaseValue, _volumeIncreaseTime);
    // The lambda captures nothing and takes its values as parameters, because a coroutine copies
    // parameters into its frame, while captures would vanish with the temporary lambda at the
    // first suspension.
    StartCoroutine([](PlayerGatherer* self, engine::Transform* target, engine::Vector3 back, float wait) -> engine::Routine {
        co_await engine::WaitForSeconds{wait};
        self->engine().Tweens().Scale(*target, back, self->JumpTime());
    }(this, &t, scale, _volumeIncreaseTime));
}

// ---- money

void PlayerGatherer::TakeMoney(BaseCarriedObject* bill, bool) {
    // A bill already flying home can be touched again; without IsBanking its worth would be added
    // twice.
    if (!bill || _wallet.IsBanking(bill)) return;
    // Raised ahead of Bank, so listeners still read the balance without this bill.
    InvokeGaherEvent(bill->ConsumableType());
    _wallet.Bank(bill);
}

BaseCarriedObject* PlayerGatherer::GiveMoney(std::int32_t moneyValue) {
    if (!_isAvailable) return nullptr;
    return _wallet.GiveMoney(moneyValue);
}

void PlayerGatherer::Pay(std::int32_t cost) {
    if (!_isAvailable) return;
    _wallet.Pay(cost);
}

void PlayerGatherer::PushMoneyNotification() { _notificationTimer->Start(); }

void PlayerGatherer::ShowNotification() {
    if (!_moneyNotifications.empty()) {
        // The first idle label wins: with labels 0 and 1 busy, index becomes 2. If all are busy it
        // stays 0, and the first label is reused.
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
        engine().Tweens().MoveY(label, transform().Position().y + _moneyNotificationFlyOffset.y, _moneyNotificationFlyTime);
        _notificationOffTimers[index]->Start();
    }
    // Outside the branch above, so the count is reset and the event raised even in a scene without
    // labels.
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
    // Set before the visuals change, so transfers are refused from the start of catcher mode and
    // allowed again from its end.
    _isAvailable = !on;
    TweenLayerWeight(_cathingAnimationLayerIndex, on ? 1.f : 0.f, _jumpTime);
    if (_catchObject) _catchObject->SetActive(on);
    // Only the pile is hidden, never the player itself when the scene anchors the pile on it.
    engine::Transform* pile = _stack.StartPoint();
    if (pile && pile != &transform() && !transform().IsChildOf(*pile)) pile->gameObject().SetActive(!on);
    if (on) {
        // A raise or lower still running would overwrite the zero weight set next, so it is
        // stopped first.
        StopLayerWeightTween(_gatheringAnimationLayerIndex);
        SetGatheringLayerWeight(0.f);
    } else {
        // Catcher mode dropped the arms at once, so they are raised again if goods are still on
        // the stack.
        if (!_stack.IsEmpty()) TurnOnHandUpAnimation(_stack.ConsumableObjects().front()->HandSpace());
        if (_animator) _animator->SetBool("IsCatch", false);
    }
}

// Starts the catch animation; when the timer runs out, TurnCatcher(false) clears the flag and
// makes the player available again.
void PlayerGatherer::Catch() {
    if (_animator) _animator->SetBool("IsCatch", true);
    _turnCatherTimer->Start();
}
