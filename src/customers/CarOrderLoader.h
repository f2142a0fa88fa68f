// The delivery car's loading bay: a trigger volume where the car stops and the
// player loads it.
//
// The car generator is armed by the level's order generator: the first time a
// kind becomes available there, the generator's first delay is worked out
// (CarConsumerGenerator::RecalculateSpawnDelay) and a second later its spawn
// routine starts. A car entering gets its order from this bay's own
// _orderGenerator. While the car and the player are both in, the trade routine
// walks the kinds that could be ordered, in the order they became available,
// and moves items of each from the player's stack into the car, one every
// _durationBetweenTrade seconds, as long as the car still needs that kind:
// extra items stay with the player. A car that is complete is handed back to
// its generator and leaves the bay's list.
#pragma once

#include <memory>

#include "customers/OrderLoader.h"
#include "items/ConsumableType.h"

namespace engine {
class AuthoringContext;
class ComponentRegistry;
}  // namespace engine
namespace CoroutineWrapper {
class Timer;
}
class BaseGatherer;
class CarConsumer;
class Player;

class CarOrderLoader final : public OrderLoader {
public:
    CarOrderLoader();
    ~CarOrderLoader() override;

    void Constructor(::OrderGenerator* orderGenerator, ::Player* player) {
        _tempOrderGenerato = orderGenerator;
        _player = player;
    }
    void Inject(engine::Container& container) override;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    // Arms the car generator; runs once, on the first kind made available.
    void StartSpawn();
    bool Armed() const { return _armed; }

    // `validate` refuses a bay whose car has no price for a kind it may be asked for.
    static void AddAuthoringRules(engine::ComponentRegistry& registry);

protected:
    void Awake() override;
    void Start() override {}
    engine::Routine Trade() override;
    void CustomerEntered(Consumer& consumer) override;
    void CustomerLeft(Consumer& consumer) override;

private:
    static engine::Routine CarTrade(CarOrderLoader* self);
    static engine::Routine Distribute(CarOrderLoader* self, BaseGatherer* carrier, ::ConsumableType kind);
    bool AtTheBay(const BaseGatherer* carrier) const;
    static bool WaitsFor(const Consumer& customer, ::ConsumableType kind);
    static void CheckPrices(CarOrderLoader& bay, engine::AuthoringContext& context);

    ::OrderGenerator* _tempOrderGenerato = nullptr;
    ::Player* _player = nullptr;
    std::unique_ptr<CoroutineWrapper::Timer> _startTimer;
    bool _armed = false;
};
