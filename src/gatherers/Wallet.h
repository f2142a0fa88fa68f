// The player's wallet: the balance and its record, the bills banked and still
// flying home, the money reward bursts still owe (IUnbankedMoney), and the
// calls through which money comes and goes. The player's gatherer owns it and
// keeps Money, Pay, GiveMoney and MoneyChangedEvent as calls into it; the reward
// spawner, the money pile and the buy places reach it through the gatherer.
//
// It is no component of its own: its routines, trace lines and money-flow
// records are its owner's, its record is named after the owner's object alone
// (one balance across levels), and its flights end at the owner's stack.
//
// Saving: GiveMoney and Pay save at once; banked bills save once, after
// _timeBeforeSaveMoney of quiet following the last bill of a burst, together
// with the one MoneyChangedEvent of that burst. A save still waiting when the
// owner is switched off or the level closes is written then. Bills from a
// saved money pile are saved in the frame they are collected (SaveNow, asked
// by the pile after its own lowered count), and the record also counts the
// money reward bursts owe, so the files hold all the money at every frame's
// end, a kill included.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "frame/coroutines/CoroutineObject.h"
#include "frame/save/PlayerGathererModel.h"
#include "gatherers/IUnbankedMoney.h"
#include "items/BaseCarriedObject.h"
#include "items/CarriedMoney.h"
#include "items/IItemHolder.h"
#include "platform/events/Event.h"
#include "platform/routines/Routine.h"
#include "platform/tween/Ease.h"

namespace engine {
class Component;
class Text;
class Transform;
}  // namespace engine

class Wallet {
public:
    // The owner runs the wallet's routines and names its record; the bills
    // it gives and banks start and end at `stackStart`'s current position.
    Wallet(engine::Component& owner, std::function<engine::Transform*()> stackStart);
    ~Wallet();
    Wallet(const Wallet&) = delete;
    Wallet& operator=(const Wallet&) = delete;

    engine::Event<> MoneyChangedEvent;

    void Constructor(BaseCarriedObject::Factory<CarriedMoney> factory) { _factory = factory; }
    // The owner's creation step: the balance read and shown, the quiet-time save made.
    void Awake();
    // The owner switched off: a waiting save is written, bills in flight go back to their pool.
    void OnDisable();

    // The balance; reading it first loads (or creates) the record.
    std::int32_t Money();
    // The balance once loaded; nothing before (a check must not load the record).
    std::int64_t HeldBalance() const { return _modelLoaded ? _playerModel.Money() : 0; }
    // The banked bills still flying home.
    void VisitHeldItems(HeldItems& held) const;

    void Bank(BaseCarriedObject* bill);
    // The bill is banked and still flying home (it leaves whoever scattered it).
    bool IsBanking(const BaseCarriedObject* bill) const {
        return std::find(_flyingBills.begin(), _flyingBills.end(), bill) != _flyingBills.end();
    }
    BaseCarriedObject* GiveMoney(std::int32_t moneyValue);
    // A negative cost adds money (offline income is paid this way).
    void Pay(std::int32_t cost);
    // Money a purchase took too much of comes back: always, even while the
    // player is refusing trades, since it was the player's already.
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

private:
    friend class PlayerGatherer;  // lists the wallet's scene fields among its own
    friend struct GathererTesting;

    void LoadModel();
    void SaveModel();
    void SetMoney(std::int32_t money);
    void TraceMoney(std::string_view reason, std::int64_t amount);
    void CueBanked();
    void AddToBalance(std::int32_t amount, std::string_view reason);
    engine::Routine SaveAfterQuiet();
    engine::Routine FlyToStack(BaseCarriedObject* bill, float flightTime);
    void Land(BaseCarriedObject* bill);

    engine::Component& _owner;
    std::function<engine::Transform*()> _stackStart;

    engine::Text* _moneyText = nullptr;
    std::int32_t _initCost = 0;
    float _timeBeforeSaveMoney = 1.f;
    engine::AnimationCurve _curve;

    PlayerGathererModel _playerModel;
    bool _modelLoaded = false;
    // A banked balance not yet written: the quiet-time save is still waiting.
    bool _savePending = false;
    // Seconds (unscaled) between two banked bills of one burst.
    static constexpr double kBurstGap = 0.5;
    std::int32_t _bankRun = 0;
    double _lastBank = -1.0e9;
    BaseCarriedObject::Factory<CarriedMoney> _factory;
    std::unique_ptr<CoroutineWrapper::CoroutineObject> _saveCoroutine;
    // Bills banked and still flying: each is banked once, and none is left
    // stranded in the world if the player goes away mid-flight.
    std::vector<BaseCarriedObject*> _flyingBills;
    std::vector<IUnbankedMoney*> _unbanked;
};
