/*
 * Brings the car, the player's carried items and the car generator together at one trigger volume.
 * Two lists, _consumers and _gatherers, record who is inside; the trigger callbacks edit them and
 * start the trade once both have an entry. CarTrade and Distribute are coroutines over those
 * lists, which may change during a co_await, so they check again after waiting. Spawning takes a
 * separate path: an event of _tempOrderGenerato leads through StartSpawn and a timer to the
 * generator.
 */
#include "customers/CarOrderLoader.h"

#include <algorithm>
#include <string>
#include <vector>

#include "customers/CarConsumer.h"
#include "customers/CarConsumerGenerator.h"
#include "customers/OrderGenerator.h"
#include "frame/ads/AdButton.h"
#include "frame/coroutines/Timer.h"
#include "gatherers/BaseGatherer.h"
#include "gatherers/PlayerGatherer.h"
#include "items/Order.h"
#include "movement/Player.h"
#include "platform/container/Container.h"
#include "platform/core/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "storages/BodyComponent.h"

CarOrderLoader::CarOrderLoader() = default;
CarOrderLoader::~CarOrderLoader() = default;

void CarOrderLoader::Inject(engine::Container& container) {
    OrderLoader::Inject(container);
    Constructor(container.TryResolve<::OrderGenerator>(), container.TryResolve<::Player>());
}

void CarOrderLoader::Awake() {
    OrderLoader::Awake();
    _startTimer = std::make_unique<CoroutineWrapper::Timer>(
        *this, [this] { if (_consumerGenerator) _consumerGenerator->StartSpawn(); }, 1.f, false);
    // _tempOrderGenerato serves only as the signal to arm the generator; the car's order comes
    // from _orderGenerator.
    if (_tempOrderGenerato) _tempOrderGenerato->FinishAddConsumableEvent.Subscribe(this, &CarOrderLoader::StartSpawn);
}

void CarOrderLoader::StartSpawn() {
    if (_tempOrderGenerato) _tempOrderGenerato->FinishAddConsumableEvent.Unsubscribe(this, &CarOrderLoader::StartSpawn);
    // StartSpawn is public, so unsubscribing alone would not stop a direct second call. That call
    // would find the first-car flag used up and replace the first delay with the longer one.
    if (_armed) return;
    _armed = true;
    if (_consumerGenerator) _consumerGenerator->RecalculateSpawnDelay();
    _startTimer->Start();
}

// ---- who is at the bay

void CarOrderLoader::OnTriggerEnter(engine::Collider& other) {
    if (CarConsumer* car = BodyComponent<CarConsumer>(other)) {
        CustomerEntered(*car);
        return;
    }
    ::Player* player = BodyComponent<::Player>(other);
    if (!player || !player->Gatherer()) return;
    HumanGatherer* hands = player->Gatherer();
    // Listed once even if the trigger reports the player twice: the exit erases a single entry,
    // and a leftover one would keep AtTheBay true after the player has gone.
    if (std::find(_gatherers.begin(), _gatherers.end(), hands) == _gatherers.end()) _gatherers.push_back(hands);
    // Whoever comes second starts the trade: the player here, the car in CustomerEntered.
    if (!_consumers.empty()) RestartTrade();
}

void CarOrderLoader::OnTriggerExit(engine::Collider& other) {
    if (CarConsumer* car = BodyComponent<CarConsumer>(other)) {
        CustomerLeft(*car);
        return;
    }
    ::Player* player = BodyComponent<::Player>(other);
    if (!player || !player->Gatherer()) return;
    HumanGatherer* hands = player->Gatherer();
    // The running trade is not stopped here; Distribute notices the missing entry through AtTheBay
    // before it takes the next item.
    if (auto it = std::find(_gatherers.begin(), _gatherers.end(), hands); it != _gatherers.end()) _gatherers.erase(it);
}

void CarOrderLoader::CustomerEntered(Consumer& consumer) {
    // A repeated enter must not reach StartQuest, which would replace the order being filled.
    if (std::find(_consumers.begin(), _consumers.end(), &consumer) != _consumers.end()) return;
    _consumers.push_back(&consumer);
    consumer.StartQuest(_orderGenerator ? _orderGenerator->Generate() : std::vector<Order*>{}, _moneyStorage);
    InvokeStartQuestEvent();
    if (!_gatherers.empty()) RestartTrade();
}

void CarOrderLoader::CustomerLeft(Consumer& consumer) {
    if (auto it = std::find(_consumers.begin(), _consumers.end(), &consumer); it != _consumers.end()) _consumers.erase(it);
}

bool CarOrderLoader::AtTheBay(const BaseGatherer* carrier) const {
    return std::find(_gatherers.begin(), _gatherers.end(), carrier) != _gatherers.end();
}

// ---- loading

engine::Routine CarOrderLoader::Trade() { return CarTrade(this); }

engine::Routine CarOrderLoader::CarTrade(CarOrderLoader* self) {
    if (!self->_orderGenerator) co_return;
    // A kind made available meanwhile waits for the next round.
    const std::vector<::ConsumableType> kinds = self->_orderGenerator->AvailableConsumables();
    for (::ConsumableType kind : kinds) {
        // Walked by index because a player may enter or leave while Distribute waits, which would
        // invalidate iterators.
        for (std::size_t i = 0; i < self->_gatherers.size(); ++i) {
            co_await Distribute(self, self->_gatherers[i], kind);
        }
    }
}

// An unfinished line of `kind` in the customer's order.
bool CarOrderLoader::WaitsFor(const Consumer& customer, ::ConsumableType kind) {
    const std::vector<Order*>& orders = customer.Orders();
    return std::any_of(orders.begin(), orders.end(),
                       [kind](const Order* o) { return o->ConsumableType() == kind && !o->IsComplete(); });
}

// Hands over items of one kind from one carrier until the carrier leaves, has none left, or no
// customer waits for that kind. With an open line for 3 and 5 items carried, three are handed over
// and two stay on the stack.
engine::Routine CarOrderLoader::Distribute(CarOrderLoader* self, BaseGatherer* carrier, ::ConsumableType kind) {
    while (true) {
        // A carrier who walked off takes the rest along.
        if (!self->AtTheBay(carrier) || !carrier->Stack().HasItemOfType(kind)) co_return;
        bool someNeeded = false;
        for (std::size_t c = 0; c < self->_consumers.size(); ++c) {
            Consumer* customer = self->_consumers[c];
            if (!WaitsFor(*customer, kind)) continue;
            someNeeded = true;
            while (self->AtTheBay(carrier) && carrier->Stack().HasItemOfType(kind) && WaitsFor(*customer, kind) &&
                   customer->NeedConsumableOfType(kind)) {
                BaseCarriedObject* item = carrier->Put(kind);
                // A carrier refusing trades now (the player catching the thief) keeps it.
                if (!item) break;
                // The item belongs to the customer from here on and may already have gone back to
                // its pool, so it is not touched again.
                customer->AddConsumable(item);
                self->InvokeAddConsumableEvent();
                co_await self->_waiter;
                // The car may have left during the wait. The slot is compared with the remembered
                // pointer before the customer is used again, since it may be gone or hold someone
                // else.
                if (c >= self->_consumers.size() || self->_consumers[c] != customer) break;
                // An emptied order list is the sign of a finished quest; fulfilled lines still in
                // the list do not count as one.
                if (customer->Orders().empty()) {
                    if (self->_consumerGenerator) self->_consumerGenerator->CompleteQuest(customer);
                    self->_consumers.erase(self->_consumers.begin() + static_cast<std::ptrdiff_t>(c));
                    // Makes up for the erased entry so that the next customer is not skipped. At c
                    // = 0 the unsigned value wraps round to its maximum, and the loop's ++c brings
                    // it back to 0.
                    --c;
                    self->InvokeCompleteQuestEvent();
                    co_await self->_waiter;
                    break;
                }
            }
        }
        if (!someNeeded) co_return;
        // When Put refuses, someNeeded stays true and nothing above has waited; without this pause
        // the loop would spin inside a single frame. The hand-over is tried again on the next one.
        co_await engine::WaitForFrame{};
    }
}

// ---- authoring

void CarOrderLoader::CheckPrices(CarOrderLoader& bay, engine::AuthoringContext& context) {
    // Bays with another kind of generator, or with no car set, pass without a check.
    auto* generator = dynamic_cast<CarConsumerGenerator*>(bay._consumerGenerator);
    CarConsumer* car = generator ? generator->Car() : nullptr;
    if (!car || !bay._orderGenerator) return;
    for (const ResourceProbability& kind : bay._orderGenerator->ResourceProbabilities()) {
        const auto& prices = car->ResourcePrices();
        // Only the presence of an entry counts here, not its amount: a price of 0 passes.
        const bool priced = std::any_of(prices.begin(), prices.end(), [&](const ResourcePrice& p) {
            return p.ConsumableType() == kind.ConsumableType();
        });
        if (!priced) {
            context.Error("_orderGenerator", std::string("the car ") + car->gameObject().Name() + " has no price for " +
                                                 std::string(ConsumableTypeName(kind.ConsumableType())) +
                                                 ", which it may be asked for");
        }
    }
}

void CarOrderLoader::AddAuthoringRules(engine::ComponentRegistry& registry) {
    registry.AddRule<CarOrderLoader>("the car has a price for every kind it may be asked for", &CarOrderLoader::CheckPrices);
    registry.AddRule<CarConsumer>("the car's multiplied reward pays with an advertisement",
                                  [](CarConsumer& car, engine::AuthoringContext& context) {
                                      ::AdButton::Require(context, "_adRewardButton", car.AdRewardButton());
                                  });
}
