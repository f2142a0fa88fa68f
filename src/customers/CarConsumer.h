// The delivery car: one customer object of its own, never pooled, that drives
// its route to the loading bay, asks for a bulk order against a countdown and
// pays a reward once it is loaded.
//
//   at the bay   StartQuest(orders, pile): the route holds at the bay, the
//                order's total price is summed (Count x _resourcePrices of the
//                line's kind), the camera flies to the car and the player stands
//                still meanwhile;
//   open order   once the camera is there the order panels, the delivery
//                button and the countdown ("mm:ss", truncated) show; each item
//                the bay hands over (AddConsumable) goes into the car's CarLoader
//                and counts for the first line of its kind;
//   complete     panels hidden, the reward button shown, the countdown stopped;
//                GatherReward(m) pays the total x m, rounded half to even, as a
//                reward burst, and the car drives on;
//   ran out      the countdown over: the car drives on and pays nothing;
//   path end     Despawn(): the car and its countdown hidden, the bay emptied.
//
// The reward controls: _collectButton pays once (x1); _adRewardButton, an
// AdButton, pays x _adRewardModifier once its advertisement has played, and
// shows only while an advertisement is on offer.
//
// Trace: `car_arrive` with the order, `car_load` per item loaded, `car_leave`
// with whether it paid and the reward.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "customers/Consumer.h"
#include "customers/ResourcePrice.h"
#include "progression/ICarCustomer.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine
namespace CoroutineWrapper {
class CoroutineObject;
}
class CarLoader;
class DirectCamera;
class FollowCamera;
class IRewardSpawner;
class IRewardSwitch;
class MoveTo;
class OrderPanel;
class Player;

class CarConsumer final : public Consumer, public ICarCustomer {
public:
    CarConsumer();
    ~CarConsumer() override;

    void Fields(engine::FieldVisitor& v) override;

    // Count x price per line; a kind without a price counts 0.
    std::int32_t TotalPrice() const { return _totalPrice; }
    std::int32_t PriceOf(::ConsumableType kind) const;
    bool HasPrice(::ConsumableType kind) const { return _prices.count(kind) > 0; }
    float TimeToFail() const { return _timeToFail; }
    bool IsCounting() const;
    bool IsOpen() const { return !_orders.empty(); }
    bool IsCompleted() const { return _completed; }
    ::MoveTo* Route() const { return _moveTo; }
    CarLoader* Loader() const { return _loader; }
    engine::GameObject* TimerObject() const { return _timerObject; }
    const std::vector<ResourcePrice>& ResourcePrices() const { return _resourcePrices; }
    engine::GameObject* RewardButton() const { return _rewardButton; }
    engine::GameObject* DeliveryButton() const { return _deliveryButton; }
    engine::Button* CollectButton() const { return _collectButton; }
    engine::GameObject* AdRewardButton() const { return _adRewardButton; }

    void StartQuest(std::vector<Order*> orders, ::MoneyStorage* moneyStorage) override;
    using Consumer::StartQuest;
    void AddConsumable(BaseCarriedObject* item) override;
    void CompleteQuest() override;
    void Despawn() override;

    void GatherReward(float modifier);
    void OpenRewardMenu() {}
    void MoveCamera();
    void WaitQuestComplete();

    // The reward of a complete car: total x modifier to the nearest whole
    // number, halves to the even one (151.5 gives 152, 100.5 gives 100).
    static std::int32_t Reward(std::int32_t total, float modifier);
    // What the countdown shows with `remaining` seconds left: "mm:ss", each truncated.
    static std::string CountdownText(float remaining);

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Routine Countdown();
    void GoToFinish();
    void TurnOfUI();
    void ResumeAfterCamera();
    void TraceLeave(bool paid, std::int32_t reward);
    void CollectPlain() { GatherReward(1.f); }
    void CollectMultiplied() { GatherReward(_adRewardModifier); }
    void ShowTimer(float remaining);

    ::Player* _player = nullptr;
    DirectCamera* _directCamera = nullptr;
    FollowCamera* _followCamera = nullptr;
    engine::GameObject* _deliveryButton = nullptr;
    engine::GameObject* _rewardMenu = nullptr;
    engine::GameObject* _rewardButton = nullptr;
    engine::GameObject* _freeButton = nullptr;
    engine::Button* _collectButton = nullptr;
    engine::GameObject* _adRewardButton = nullptr;
    float _adRewardModifier = 2.f;
    IRewardSpawner* _rewardSpawner = nullptr;
    ::MoveTo* _moveTo = nullptr;
    std::vector<OrderPanel*> _addtionalPanels;
    std::vector<ResourcePrice> _resourcePrices;
    engine::Text* _rewardTotalCountText = nullptr;
    float _timeToFail = 60.f;
    engine::GameObject* _timerObject = nullptr;
    std::vector<engine::Text*> _timerTexts;
    IRewardSwitch* _switcher = nullptr;
    CarLoader* _loader = nullptr;

    std::int32_t _totalPrice = 0;
    std::map<::ConsumableType, std::int32_t> _prices;
    std::unique_ptr<CoroutineWrapper::CoroutineObject> _failRoutine;
    bool _completed = false;
    bool _waitingForCamera = false;
};
