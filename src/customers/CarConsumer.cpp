/*
 * Runs a car's visit to the loading bay, from its order to its departure. StartQuest prices the
 * order and sends the camera to the car; once it arrives, WaitQuestComplete shows the panels and
 * starts the countdown. AddConsumable then counts the goods in until either all lines are complete
 * or Countdown runs out, and both ends pass through CompleteQuest. `_completed` tells the two
 * apart: it is true only between a full load and the payment, and GatherReward pays on nothing
 * else. GoToFinish puts the car back on its route.
 */
#include "customers/CarConsumer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "frame/ads/AdButton.h"
#include "frame/coroutines/CoroutineObject.h"
#include "gatherers/ConsumerGatherer.h"
#include "gatherers/PlayerGatherer.h"
#include "items/BaseCarriedObject.h"
#include "items/Order.h"
#include "movement/DirectCamera.h"
#include "movement/FollowCamera.h"
#include "movement/MoveTo.h"
#include "movement/NPCMover.h"
#include "movement/Player.h"
#include "movement/PlayerMover.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/trace/TraceEvents.h"
#include "platform/trace/TraceLog.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/ConsumerGathererView.h"
#include "presentation/OrderPanel.h"
#include "progression/IRewardSpawner.h"
#include "progression/IRewardSwitch.h"
#include "storages/CarLoader.h"

namespace {

// Scene references may be left unset, so a missing control is skipped here and not at the many
// places that switch one.
void ShowIfSet(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

void ClearAndHide(const std::vector<OrderPanel*>& panels) {
    for (OrderPanel* panel : panels) {
        if (!panel) continue;
        panel->SetText("");
        panel->Turn(false);
    }
}

}  // namespace

CarConsumer::CarConsumer() = default;
CarConsumer::~CarConsumer() = default;

void CarConsumer::Fields(engine::FieldVisitor& v) {
    Consumer::Fields(v);
    v.Field("_player", _player);
    v.Field("_directCamera", _directCamera);
    v.Field("_followCamera", _followCamera);
    v.Field("_deliveryButton", _deliveryButton);
    v.Field("_rewardMenu", _rewardMenu);
    v.Field("_rewardButton", _rewardButton);
    v.Field("_freeButton", _freeButton);
    v.Field("_collectButton", _collectButton);
    v.Field("_adRewardButton", _adRewardButton);
    v.Field("_adRewardModifier", _adRewardModifier, engine::Range{0, 100});
    v.Field("_rewardSpawner", _rewardSpawner);
    v.Field("_moveTo", _moveTo);
    v.Field("_addtionalPanels", _addtionalPanels);
    v.Field("_resourcePrices", _resourcePrices);
    v.Field("_rewardTotalCountText", _rewardTotalCountText);
    v.Field("_timeToFail", _timeToFail, engine::Range{0, 3600});
    v.Field("_timerObject", _timerObject);
    v.Field("_timerTexts", _timerTexts);
    v.Field("_switcher", _switcher);
    v.Field("_loader", _loader);
}

void CarConsumer::Awake() {
    Consumer::Awake();
    if (_directCamera) _directCamera->FinishEvent.Subscribe(this, &CarConsumer::ResumeAfterCamera);
    // A later entry for a kind replaces an earlier one.
    for (const ResourcePrice& price : _resourcePrices) _prices[price.ConsumableType()] = price.Price();
    // Only prepared here; WaitQuestComplete starts it. The elapsed time is a local of Countdown,
    // so a new run counts from zero.
    _failRoutine = std::make_unique<CoroutineWrapper::CoroutineObject>(*this, [this] { return Countdown(); });
    if (_collectButton) _collectButton->onClick.Subscribe(this, &CarConsumer::CollectPlain);
    if (AdButton* ad = AdButton::On(_adRewardButton)) ad->GrantedEvent.Subscribe(this, &CarConsumer::CollectMultiplied);
}

void CarConsumer::Start() {
    if (_loader && _player && _player->Gatherer()) _loader->Targets().push_back(_player->Gatherer());
}

// Undoes what MoveCamera switched off, once the direct camera reports that it has finished.
void CarConsumer::ResumeAfterCamera() {
    if (_followCamera) _followCamera->SetEnabled(true);
    if (_player && _player->Mover()) {
        _player->Mover()->SetEnabled(true);
        _player->Mover()->Enable();
    }
}

// A kind without a price is worth 0: it adds nothing to the reward, yet its order line must still
// be filled.
std::int32_t CarConsumer::PriceOf(::ConsumableType kind) const {
    auto it = _prices.find(kind);
    return it == _prices.end() ? 0 : it->second;
}

bool CarConsumer::IsCounting() const { return _failRoutine && _failRoutine->IsProcessing(); }

// Computes in double, which holds any 32-bit total exactly, and clamps before the cast because
// converting an out-of-range value is undefined. A total of 25 at 1.5 is 37.5 and pays 38; 35 at
// 1.5 is 52.5 and pays 52. A negative result pays 0.
std::int32_t CarConsumer::Reward(std::int32_t total, float modifier) {
    const double exact = static_cast<double>(total) * static_cast<double>(modifier);
    const double rounded = std::nearbyint(exact);  // the default rounding mode: halves to even
    return static_cast<std::int32_t>(std::clamp(rounded, 0.0, 2147483647.0));
}

// Fractions are cut, not rounded: 125.7 seconds reads 02:05. Negative time reads 00:00, which the
// last step of Countdown relies on, as it overshoots the limit.
std::string CarConsumer::CountdownText(float remaining) {
    remaining = std::max(remaining, 0.f);
    const int minutes = static_cast<int>(remaining / 60.f);
    const int seconds = static_cast<int>(std::fmod(remaining, 60.f));
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", minutes, seconds);
    return text;
}

// ---- the order

void CarConsumer::StartQuest(std::vector<Order*> orders, ::MoneyStorage* moneyStorage) {
    // Cleared first, so that a reward left uncollected from an earlier order can't be paid against
    // this one.
    _completed = false;
    Consumer::StartQuest(std::move(orders), moneyStorage);
    if (_gatherer && _gatherer->View()) _gatherer->View()->TurnPanels(false, {});
    // The route holds at the bay until the car is done.
    if (_mover && _moveTo) _mover->GoalAchievingEvent.Unsubscribe(_moveTo, &MoveTo::GoToNextTarget);
    _totalPrice = 0;
    std::string order;
    for (const Order* line : _orders) {
        // Three goods at 10 and two at 25 make 80. The total is kept in a member because the
        // orders are already cleared by the time the reward is paid.
        _totalPrice += line->Count() * PriceOf(line->ConsumableType());
        if (!order.empty()) order += ' ';
        order += std::string(ConsumableTypeName(line->ConsumableType())) + ":" + std::to_string(line->Count());
    }
    if (_rewardTotalCountText) _rewardTotalCountText->SetText(std::to_string(_totalPrice));
    engine().Cues().Raise(engine::Cue::CarHorn, transform().Position());
    engine::TraceLog& trace = engine().Trace();
    if (trace.Enabled()) trace.Emit(engine::trace::CarArrive, {{"car", Id()}, {"order", order}, {"price", _totalPrice}});
    MoveCamera();
    ShowIfSet(_rewardButton, false);
    ShowIfSet(_freeButton, false);
}

// Shows the player the car before the order opens. The follow camera and the player's mover are
// off meanwhile, and ResumeAfterCamera turns them on again. Without a direct camera the order
// opens at once, inside this call.
void CarConsumer::MoveCamera() {
    if (!_directCamera) {
        WaitQuestComplete();
        return;
    }
    _waitingForCamera = true;
    // Unsubscribing first keeps a single subscription if an earlier trip never reached its target.
    _directCamera->AchieveTargetEvent.Unsubscribe(this, &CarConsumer::WaitQuestComplete);
    _directCamera->AchieveTargetEvent.Subscribe(this, &CarConsumer::WaitQuestComplete);
    _directCamera->AddTarget(&transform(), true);
    if (_followCamera) _followCamera->SetEnabled(false);
    if (_player && _player->Mover()) _player->Mover()->SetEnabled(false);
}

void CarConsumer::WaitQuestComplete() {
    // The subscription serves one arrival only; otherwise a later camera target would open this
    // order again.
    if (_directCamera) _directCamera->AchieveTargetEvent.Unsubscribe(this, &CarConsumer::WaitQuestComplete);
    _waitingForCamera = false;
    // A camera that reached the car after it was gone opens nothing.
    if (_orders.empty()) return;
    if (_gatherer && _gatherer->View()) _gatherer->View()->TurnPanels(true, _orders);
    ShowIfSet(_deliveryButton, true);
    ShowIfSet(_timerObject, true);
    // Panel i belongs to order line i, the same index AddConsumable uses for its updates. Panels
    // beyond the last line are turned off.
    for (std::size_t i = 0; i < _addtionalPanels.size(); ++i) {
        OrderPanel* panel = _addtionalPanels[i];
        if (!panel) continue;
        const bool used = i < _orders.size();
        if (used) {
            panel->Show(*_orders[i]);
            if (panel->Slider()) panel->Slider()->SetFillAmount(0.f);
        }
        panel->Turn(used);
    }
    // The clock starts only now, so the camera's trip costs the player no time.
    if (_failRoutine) _failRoutine->Start();
}

void CarConsumer::ShowTimer(float remaining) {
    const std::string text = CountdownText(remaining);
    for (engine::Text* label : _timerTexts)
        if (label) label->SetText(text);
}

engine::Routine CarConsumer::Countdown() {
    float elapsed = 0.f;
    ShowTimer(_timeToFail);
    // The wait comes before the time is added, so even a limit of 0 lasts one frame.
    while (elapsed <= _timeToFail) {
        co_await engine::WaitForFrame{};
        elapsed += engine().DeltaTime();
        ShowTimer(_timeToFail - elapsed);
    }
    // Out of time: the car drives on without its goods' worth, and no reward
    // control may pay for it later.
    TraceLeave(false, 0);
    GoToFinish();
    // CompleteQuest also serves the successful end and shows the reward button, so hiding that
    // button and clearing `_completed` have to come after it.
    CompleteQuest();
    _completed = false;
    ShowIfSet(_rewardButton, false);
    TurnOfUI();
}

// Takes over one delivered item: it ends up in the loader or is despawned, and in both cases it
// counts towards its order line.
void CarConsumer::AddConsumable(BaseCarriedObject* item) {
    if (!item) return;
    if (_orders.empty() || !_loader) {
        // Nobody is waiting for it any more: back to its pool, never left hanging.
        item->Despawn();
        return;
    }
    // Read before the item is handed over or despawned, since it shouldn't be touched after that.
    const ::ConsumableType kind = item->ConsumableType();
    if (_loader->HasRoom()) {
        _loader->PushObject(item, _loader->JumpPower(), _loader->JumpTime());
    } else {
        // A full loader costs the player nothing: the item disappears but is still counted below.
        item->Despawn();
    }
    engine::TraceLog& trace = engine().Trace();
    if (trace.Enabled()) trace.Emit(engine::trace::CarLoad, {{"car", Id()}, {"kind", ConsumableTypeName(kind)}});
    auto line = std::find_if(_orders.begin(), _orders.end(), [kind](const Order* o) { return o->ConsumableType() == kind; });
    // Goods of a kind the car didn't order go into the loader without advancing any line.
    if (line == _orders.end()) return;
    Order& order = **line;
    order.Increment();
    const auto index = static_cast<std::size_t>(line - _orders.begin());
    const std::string text = std::to_string(order.CurrentCount()) + "/" + std::to_string(order.Count());
    if (_gatherer && _gatherer->View() && index < _gatherer->View()->Panels().size()) {
        if (OrderPanel* panel = _gatherer->View()->Panels()[index]) panel->SetText(text);
    }
    if (index < _addtionalPanels.size() && _addtionalPanels[index]) {
        OrderPanel* panel = _addtionalPanels[index];
        panel->SetText(text);
        // The count is checked because it is the divisor. Two of five loaded reads 2/5 and fills
        // the slider to 0.4.
        if (panel->Slider() && order.Count() > 0)
            panel->Slider()->SetFillAmount(static_cast<float>(order.CurrentCount()) / static_cast<float>(order.Count()));
    }
    if (std::all_of(_orders.begin(), _orders.end(), [](const Order* o) { return o->IsComplete(); })) {
        // Set before CompleteQuest shows the reward button, so a press on it finds the reward
        // payable.
        _completed = true;
        CompleteQuest();
    }
}

// Closes the order, loaded or not. With the orders cleared, AddConsumable despawns late arrivals,
// and a camera still on its way opens nothing. The caller decides through `_completed` whether the
// reward can be collected.
void CarConsumer::CompleteQuest() {
    if (_gatherer && _gatherer->View()) _gatherer->View()->TurnPanels(false, {});
    ClearOrders();
    // RotateToTrade is inherited, so the pointer to it has Consumer's type; the explicit template
    // argument makes `this` match it.
    if (_mover) _mover->GoalAchievingEvent.Unsubscribe<Consumer>(this, &CarConsumer::RotateToTrade);
    ClearAndHide(_addtionalPanels);
    ShowIfSet(_rewardButton, true);
    if (_failRoutine) _failRoutine->Stop();
}

// ---- the reward and the way out

void CarConsumer::GatherReward(float modifier) {
    // Paid once, and only for a car that was loaded in time.
    if (!_completed) return;
    // Cleared before anything is paid, so a second press, or the plain and the multiplied reward
    // together, can't pay twice.
    _completed = false;
    const std::int32_t reward = Reward(_totalPrice, modifier);
    TraceLeave(true, reward);
    if (_rewardSpawner) _rewardSpawner->SpawnRewardMoney(reward, 1.f);
    GoToFinish();
    TurnOfUI();
}

void CarConsumer::TraceLeave(bool paid, std::int32_t reward) {
    engine::TraceLog& trace = engine().Trace();
    if (trace.Enabled()) trace.Emit(engine::trace::CarLeave, {{"car", Id()}, {"paid", paid}, {"reward", reward}});
}

void CarConsumer::GoToFinish() {
    if (_mover && _moveTo) {
        // Restores the link StartQuest cut. Removing it first avoids a double subscription, which
        // would advance the route twice at one goal.
        _mover->GoalAchievingEvent.Unsubscribe(_moveTo, &MoveTo::GoToNextTarget);
        _mover->GoalAchievingEvent.Subscribe(_moveTo, &MoveTo::GoToNextTarget);
    }
    engine().Cues().Raise(engine::Cue::CarLeaves, transform().Position());
    ShowIfSet(_rewardMenu, false);
    if (_switcher) _switcher->TurnOff();
    // The subscription acts only when the next goal is reached, so the first step away from the
    // bay is made by hand.
    if (_moveTo) _moveTo->GoToNextTarget();
}

void CarConsumer::TurnOfUI() {
    if (_gatherer && _gatherer->View()) {
        // The texts are emptied as well as hidden, so the next order doesn't open with old counts.
        ClearAndHide(_gatherer->View()->Panels());
        _gatherer->View()->TurnPanels(false, {});
    }
    ClearAndHide(_addtionalPanels);
    ShowIfSet(_deliveryButton, false);
}

void CarConsumer::Despawn() {
    ShowIfSet(_timerObject, false);
    // The car is switched off here, not destroyed, so the subscription made in GoToFinish would
    // otherwise outlive this visit.
    if (_mover && _moveTo) _mover->GoalAchievingEvent.Unsubscribe(_moveTo, &MoveTo::GoToNextTarget);
    if (_loader) _loader->Clean();
    gameObject().SetActive(false);
}
