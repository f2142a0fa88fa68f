// The player character's carrier and wallet.
//
// As a HumanGatherer it harvests, takes and hands over goods. It owns the
// player's Wallet (the balance saved under the player object's name, the bills
// banked and flying home, the money reward bursts owe) and keeps the money
// calls as calls into it; it banks bills that fly to it or that it walks into,
// shows the "+N" notification after a pile of money is collected, and turns
// into the thief catcher on demand, refusing every transfer (and every payment
// or bill handed out) while it is one.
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
#include "gatherers/Wallet.h"
#include "items/CarriedMoney.h"
#include "platform/math/Vector.h"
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
    // First of the members: MoneyChangedEvent below is the wallet's.
    ::Wallet _wallet{*this, [this] { return _stack.StartPoint(); }};

public:
    PlayerGatherer();
    ~PlayerGatherer() override;

    engine::Event<>& MoneyChangedEvent = _wallet.MoneyChangedEvent;

    ::Wallet& Wallet() { return _wallet; }
    void Constructor(BaseCarriedObject::Factory<CarriedMoney> factory) { _wallet.Constructor(factory); }
    void Inject(engine::Container& c) override;
    void Fields(engine::FieldVisitor& v) override;
    // The wallet's record, named after the player's object alone: one balance across levels.
    std::vector<std::string> RecordFileNames() const override { return {gameObject().Name()}; }

    // The balance; reading it first loads (or creates) the record.
    std::int32_t Money() { return _wallet.Money(); }

    void Gather(BaseConsumableObject* crop) override;
    void Gather(BaseCarriedObject* item) override;
    BaseCarriedObject* Put(::ConsumableType kind) override;
    BaseCarriedObject* PutEndObject() override;
    bool IsAvailable(BaseStorage* storage, bool isLoadingToStorage) override;
    // The stack, and the banked bills still flying home.
    void VisitHeldItems(HeldItems& held) override;
    // The balance once loaded; nothing before (a check must not load the record).
    std::int64_t HeldBalance() override { return _wallet.HeldBalance(); }

    // Into the wallet, unless the bill is banked already (raises the gather event).
    void TakeMoney(BaseCarriedObject* bill, bool inWorldCoords);
    // Nothing while the player is the thief catcher.
    BaseCarriedObject* GiveMoney(std::int32_t moneyValue);
    // A negative cost adds money (offline income is paid this way). Nothing
    // while the player is the thief catcher.
    void Pay(std::int32_t cost);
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

    void ShowNotification();

    float _volumeIncreaseTime = 0.2f;
    float _volumeIncreaseValue = 1.2f;
    engine::Transform* _gatherMoneyPlace = nullptr;
    BaseProceduralAnimation* _uiNotificationAnimation = nullptr;
    float _durationMoneyNotificationFlyStart = 0.f;
    std::vector<MoneyNotification*> _moneyNotifications;
    engine::Vector3 _moneyNotificationFlyOffset{};
    float _moneyNotificationFlyTime = 0.5f;
    int _cathingAnimationLayerIndex = 2;
    engine::GameObject* _catchObject = nullptr;
    float _catchDuration = 1.f;

    bool _isAvailable = true;
    std::unique_ptr<CoroutineWrapper::Timer> _turnCatherTimer;
    std::unique_ptr<CoroutineWrapper::Timer> _notificationTimer;
    std::vector<std::unique_ptr<CoroutineWrapper::Timer>> _notificationOffTimers;
    std::int32_t _gatheredMoneyCount = 0;
};
