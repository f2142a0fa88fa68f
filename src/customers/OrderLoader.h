// A counter where customers are served: customers and whoever serves stand in
// its trigger volume, and a trade routine moves goods into the customer's box
// one item every _durationBetweenTrade seconds.
//
// The base counter is served by a cashier: a customer stepping in gets a fresh
// order from _orderGenerator; a cashier with empty hands is sent to fetch it
// (MakeOrder), one with goods hands them, top item first, to the first
// customer inside. Anybody stepping out stops the trade between two items.
// Before its first frame the counter restarts its customer generator, and
// does again every time a kind becomes available.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "frame/coroutines/CoroutineObject.h"
#include "platform/core/Component.h"
#include "platform/events/Event.h"
#include "platform/routines/Routine.h"
#include "upgrades/IUpgradable.h"

class BaseConsumerGenerator;
class CashTableStorage;
class Consumer;
class HumanGatherer;
class ICashier;
class MoneyStorage;
class OrderGenerator;

class OrderLoader : public engine::Component, public IUpgradable {
public:
    OrderLoader();
    ~OrderLoader() override;

    engine::Event<> StartQuestEvent;
    engine::Event<> AddConsumableEvent;
    engine::Event<> CompletedQuestEvent;

    void Fields(engine::FieldVisitor& v) override;

    void UpgradeSpeed(float) override {}
    void UpgradeCapacity(std::int32_t value) override;
    virtual void BoostMoney(std::int32_t coefficient);

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    ::OrderGenerator* OrderGenerator() const { return _orderGenerator; }
    BaseConsumerGenerator* ConsumerGenerator() const { return _consumerGenerator; }
    ::MoneyStorage* MoneyStorage() const { return _moneyStorage; }
    ::CashTableStorage* CashTableStorage() const { return _cashTableStorage; }
    const std::vector<Consumer*>& Consumers() const { return _consumers; }
    const std::vector<HumanGatherer*>& Gatherers() const { return _gatherers; }
    std::int32_t BoostMoneyCoefficient() const { return _boostMoneyCoefficient; }
    bool IsTrading() const { return _trade && _trade->IsProcessing(); }

protected:
    friend struct CustomersTesting;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    virtual engine::Routine Trade();
    virtual void CustomerEntered(Consumer& consumer);
    virtual void CustomerLeft(Consumer& consumer);
    void InvokeStartQuestEvent() { StartQuestEvent.Invoke(); }
    void InvokeAddConsumableEvent() { AddConsumableEvent.Invoke(); }
    void InvokeCompleteQuestEvent() { CompletedQuestEvent.Invoke(); }
    void RestartTrade();
    void StartSpawning();

    float _durationBetweenTrade = 0.2f;
    ::OrderGenerator* _orderGenerator = nullptr;
    BaseConsumerGenerator* _consumerGenerator = nullptr;
    ::MoneyStorage* _moneyStorage = nullptr;
    ICashier* _cashier = nullptr;
    ::CashTableStorage* _cashTableStorage = nullptr;
    std::int32_t _boostMoneyCoefficient = 1;

    std::vector<Consumer*> _consumers;
    std::vector<HumanGatherer*> _gatherers;
    engine::WaitForSeconds _waiter{0.2f};
    std::unique_ptr<CoroutineWrapper::CoroutineObject> _trade;

private:
    static engine::Routine CashierTrade(OrderLoader* self);
    ICashier* CashierOf(engine::Collider& other) const;
    void OnSalesCounterPush();
    bool _spawnSubscribed = false;
};
