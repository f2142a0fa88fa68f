// The player character's carrier and wallet.
//
// As a HumanGatherer it harvests, takes and hands over goods. It also holds the
// money balance (saved under the player object's name), banks bills that fly
// to it or that it walks into, pays for buy places and upgrades, shows the
// "+N" notification after a pile of money is collected, and turns into the
// thief catcher on demand, refusing every transfer while it is one.
//
// Saving: GiveMoney and Pay save at once; banked bills save once, after
// _timeBeforeSaveMoney of quiet following the last bill of a burst, together
// with the one MoneyChangedEvent of that burst. A save still waiting when the
// player is switched off or the level closes is written then. Bills from a
// saved money pile are saved in the frame they are collected (SaveNow, asked
// by the pile after its own lowered count), and the record also counts the
// money reward bursts owe (IUnbankedMoney), so the files hold all the money
// at every frame's end, a kill included.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "frame/coroutines/CoroutineObject.h"
#include "frame/coroutines/Timer.h"
#include "gatherers/HumanGatherer.h"
#include "gatherers/IFieldGatherer.h"
#include "gatherers/IMoneyGatherer.h"
#include "gatherers/IUnbankedMoney.h"
#include "frame/save/PlayerGathererModel.h"
#include "items/CarriedMoney.h"
#include "platform/math/Vector.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenManager.h"
#include "storages/ITrashcanThrowing.h"

namespace engine {
class Text;
}
class BaseProceduralAnimation;
class MoneyNotification;

class PlayerGatherer final : public HumanGatherer,
                             public IFieldGatherer,
                             public IMoneyGatherer,
                             public ITrashcanThrowing {
public:
    PlayerGatherer();
    ~PlayerGatherer() override;

    engine::Event<> MoneyChangedEvent;

    void Constructor(BaseCarriedObject::Factory<CarriedMoney> factory) { _factory = factory; }
    void Inject(engine::Container& c) override;
    void Fields(engine::FieldVisitor& v) override;
    // The wallet's record, named after the player's object alone: one balance across levels.
    std::vector<std::string> RecordFileNames() const override { return {gameObject().Name()}; }

    // The balance; reading it first loads (or creates) the record.
    std::int32_t Money();

    void Gather(BaseConsumableObject* crop) override;
    void Gather(BaseCarriedObject* item) override;
    BaseCarriedObject* Put(::ConsumableType kind) override;
    BaseCarriedObject* PutEndObject() override;
    bool IsAvailable(BaseStorage* storage, bool isLoadingToStorage) override;
    // The stack, and the banked bills still flying home.
    void VisitHeldItems(HeldItems& held) override;
    // The balance once loaded; nothing before (a check must not load the record).
    std::int64_t HeldBalance() override { return _modelLoaded ? _playerModel.Money() : 0; }

    void TakeMoney(BaseCarriedObject* bill, bool inWorldCoords);
    // The bill is banked and still flying home (it leaves whoever scattered it).
    bool IsBanking(const BaseCarriedObject* bill) const {
        return std::find(_flyingBills.begin(), _flyingBills.end(), bill) != _flyingBills.end();
    }
    BaseCarriedObject* GiveMoney(std::int32_t moneyValue);
    // A negative cost adds money (offline income is paid this way).
    void Pay(std::int32_t cost);
    // Money a purchase took too much of comes back: always, even while the
    // wallet is refusing trades, since it was the player's already.
    void GiveBack(std::int32_t amount);
    // The part of a customer's payment below one bill, which no pile can keep
    // (its record counts whole bills), goes straight into the balance.
    void TakeChange(std::int32_t amount);
    // Bills left lying when the level closes are banked by their value: no
    // bill may fly home any more, yet they were the player's to pick up.
    void BankLeftBills(std::int32_t value);
    // Writes the record now, whatever the quiet-time save waits for.
    void SaveNow();
    // A source of money owed to the player, counted in every save until it goes.
    void AddUnbanked(IUnbankedMoney* source);
    void RemoveUnbanked(IUnbankedMoney* source);
    void PushMoneyNotification();
    // The money of the pile just collected (the bills' worth, not their
    // number); set by the money pile before it asks for the notification,
    // back to 0 once the notification shows.
    std::int32_t GatheredMoneyCount() const { return _gatheredMoneyCount; }
    void SetGatheredMoneyCount(std::int32_t count) { _gatheredMoneyCount = count; }
    void ExitMoneyChangeZone() { MoneyChangedEvent.Invoke(); }

    void TurnCatcher(bool on);
    void Catch();
    float CatchingLayerWeight() const;
    void SetCatchingLayerWeight(float weight);

    BaseProceduralAnimation* UiNotificationAnimation() const { return _uiNotificationAnimation; }

protected:
    void Awake() override;
    void OnDisable() override;
    void OnSuccessGather(BaseCarriedObject* item) override;

private:
    friend struct GathererTesting;

    void LoadModel();
    void SaveModel();
    void SetMoney(std::int32_t money);
    void TraceMoney(std::string_view reason, std::int64_t amount);
    void AddToBalance(std::int32_t amount, std::string_view reason);
    void ShowNotification();
    engine::Routine SaveAfterQuiet();
    engine::Routine FlyToStack(BaseCarriedObject* bill, float flightTime);
    void Land(BaseCarriedObject* bill);

    float _volumeIncreaseTime = 0.2f;
    float _volumeIncreaseValue = 1.2f;
    engine::Text* _moneyText = nullptr;
    std::int32_t _initCost = 0;
    engine::Transform* _gatherMoneyPlace = nullptr;
    float _timeBeforeSaveMoney = 1.f;
    engine::AnimationCurve _curve;
    BaseProceduralAnimation* _uiNotificationAnimation = nullptr;
    float _durationMoneyNotificationFlyStart = 0.f;
    std::vector<MoneyNotification*> _moneyNotifications;
    engine::Vector3 _moneyNotificationFlyOffset{};
    float _moneyNotificationFlyTime = 0.5f;
    int _cathingAnimationLayerIndex = 2;
    engine::GameObject* _catchObject = nullptr;
    float _catchDuration = 1.f;

    PlayerGathererModel _playerModel;
    bool _modelLoaded = false;
    // A banked balance not yet written: the quiet-time save is still waiting.
    bool _savePending = false;
    BaseCarriedObject::Factory<CarriedMoney> _factory;
    std::unique_ptr<CoroutineWrapper::CoroutineObject> _saveCoroutine;
    bool _isAvailable = true;
    std::unique_ptr<CoroutineWrapper::Timer> _turnCatherTimer;
    std::unique_ptr<CoroutineWrapper::Timer> _notificationTimer;
    std::vector<std::unique_ptr<CoroutineWrapper::Timer>> _notificationOffTimers;
    // Bills banked and still flying: each is banked once, and none is left
    // stranded in the world if the player goes away mid-flight.
    std::vector<BaseCarriedObject*> _flyingBills;
    std::vector<IUnbankedMoney*> _unbanked;
    std::int32_t _gatheredMoneyCount = 0;
};
