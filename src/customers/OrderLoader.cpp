/*
 * Keeps lists of the customers and serving hands inside the trigger volume, and starts and stops
 * one trade routine as they come and go. A body is tried as a Consumer first and as an ICashier
 * only after that. The routine is built in Awake around the virtual Trade(), so a derived counter
 * can replace the steps while starting and stopping stay shared. Customers and goods can change
 * during each wait, so the base routine looks at both again before it moves an item.
 */
#include "customers/OrderLoader.h"

#include <algorithm>

#include "customers/Consumer.h"
#include "customers/ConsumerGenerator.h"
#include "customers/ICashier.h"
#include "customers/OrderGenerator.h"
#include "gatherers/HumanGatherer.h"
#include "platform/scene/FieldVisitor.h"
#include "storages/BodyComponent.h"
#include "storages/CashTableStorage.h"
#include "storages/MoneyStorage.h"

OrderLoader::OrderLoader() = default;
OrderLoader::~OrderLoader() = default;

void OrderLoader::Fields(engine::FieldVisitor& v) {
    v.Field("_durationBetweenTrade", _durationBetweenTrade);
    v.Field("_orderGenerator", _orderGenerator);
    v.Field("_consumerGenerator", _consumerGenerator);
    v.Field("_moneyStorage", _moneyStorage);
    v.Field("_cashier", _cashier);
    v.Field("_cashTableStorage", _cashTableStorage);
    v.Field("_boostMoneyCoefficient", _boostMoneyCoefficient);
}

void OrderLoader::Awake() {
    _waiter = engine::WaitForSeconds{_durationBetweenTrade};
    // The lambda calls Trade() through the object, so a derived counter's override is what runs.
    // Until this line has run, RestartTrade() does nothing.
    _trade = std::make_unique<CoroutineWrapper::CoroutineObject>(*this, [this] { return Trade(); });
    if (_cashTableStorage) _cashTableStorage->PushEvent.Subscribe(this, &OrderLoader::OnSalesCounterPush);
}

void OrderLoader::StartSpawning() {
    if (_consumerGenerator) _consumerGenerator->StartSpawn();
}

void OrderLoader::Start() {
    if (!_consumerGenerator) return;
    if (_orderGenerator) {
        _orderGenerator->FinishAddConsumableEvent.Subscribe(this, &OrderLoader::StartSpawning);
        // Start() can return before subscribing, so OnDestroy() needs this flag to know whether
        // there is a subscription to end.
        _spawnSubscribed = true;
    }
    _consumerGenerator->StartSpawn();
}

void OrderLoader::OnDestroy() {
    if (_spawnSubscribed && _orderGenerator) {
        _orderGenerator->FinishAddConsumableEvent.Unsubscribe(this, &OrderLoader::StartSpawning);
    }
}

void OrderLoader::UpgradeCapacity(std::int32_t value) {
    if (_cashTableStorage) _cashTableStorage->UpgradeCapacity(value);
}

void OrderLoader::BoostMoney(std::int32_t coefficient) {
    _boostMoneyCoefficient = coefficient;
    // Customers already inside change over at once; later ones receive the stored coefficient in
    // CustomerEntered().
    for (Consumer* consumer : _consumers) consumer->SetMoneyBost(static_cast<float>(coefficient));
}

void OrderLoader::RestartTrade() {
    if (_trade) _trade->Start();
}

ICashier* OrderLoader::CashierOf(engine::Collider& other) const { return BodyComponent<ICashier>(other); }

// The cashier who serves here now hears of goods laid out for it.
void OrderLoader::OnSalesCounterPush() {
    if (_cashier) _cashier->WaitTryGather();
}

void OrderLoader::OnTriggerEnter(engine::Collider& other) {
    if (Consumer* consumer = BodyComponent<Consumer>(other)) {
        CustomerEntered(*consumer);
        return;
    }
    ICashier* cashier = CashierOf(other);
    // A cashier whose WithGathering() is true is passed over here and on exit alike, so the two
    // handlers agree on whom they track.
    if (!cashier || cashier->WithGathering() || !cashier->Hands()) return;
    _gatherers.push_back(cashier->Hands());
    _cashier = cashier;
    if (!_consumers.empty()) RestartTrade();
}

void OrderLoader::OnTriggerExit(engine::Collider& other) {
    if (Consumer* consumer = BodyComponent<Consumer>(other)) {
        CustomerLeft(*consumer);
        return;
    }
    ICashier* cashier = CashierOf(other);
    if (!cashier || cashier->WithGathering()) return;
    if (auto it = std::find(_gatherers.begin(), _gatherers.end(), cashier->Hands()); it != _gatherers.end()) {
        _gatherers.erase(it);
    }
    // _cashier still points at whoever served last; CustomerEntered() tests _gatherers first, so a
    // customer arriving now starts no trade.
    if (_trade) _trade->Stop();
}

void OrderLoader::CustomerEntered(Consumer& consumer) {
    consumer.SetMoneyBost(static_cast<float>(_boostMoneyCoefficient));
    _consumers.push_back(&consumer);
    consumer.StartQuest(_orderGenerator ? _orderGenerator->Generate() : std::vector<Order*>{}, _moneyStorage);
    InvokeStartQuestEvent();
    if (_gatherers.empty() || !_cashier || !_cashier->Hands()) return;
    // With an empty stack the routine would end at its first check, so the cashier is told what to
    // fetch instead.
    if (_cashier->Hands()->Stack().IsEmpty()) {
        _cashier->MakeOrder(consumer.Orders());
        return;
    }
    RestartTrade();
}

void OrderLoader::CustomerLeft(Consumer& consumer) {
    consumer.SetMoneyBost(1.f);
    if (auto it = std::find(_consumers.begin(), _consumers.end(), &consumer); it != _consumers.end()) {
        _consumers.erase(it);
    }
    if (_trade) _trade->Stop();
}

engine::Routine OrderLoader::Trade() { return CashierTrade(this); }

engine::Routine OrderLoader::CashierTrade(OrderLoader* self) {
    while (true) {
        HumanGatherer* hands = self->_cashier ? self->_cashier->Hands() : nullptr;
        if (!hands || hands->Stack().IsEmpty()) co_return;
        // The wait comes before each item, the first included: at 0.2 seconds, three items take
        // about 0.6.
        co_await self->_waiter;
        if (self->_consumers.empty()) co_return;
        // A customer who has paid takes nothing more; an item handed to it
        // would be held by nobody.
        if (self->_consumers.front()->Orders().empty()) co_return;
        // The item leaves the hands only after the checks above, so one taken off the stack has a
        // customer to go to.
        BaseCarriedObject* item = hands->PutEndObject();
        if (!item) co_return;
        self->_consumers.front()->AddConsumable(item);
    }
}
