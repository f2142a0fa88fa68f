// Sends the level's one delivery car on its way.
//
// The spawn routine of BaseConsumerGenerator ticks as for customers (no chance,
// no cap): each time it passes the cooldown, Generate() sends the car from
// StartPos along its route, unless it is still out. The very first car of the
// game waits _startDelay; on later runs the first car waits _mainDelay +
// _additionalDelay (RecalculateSpawnDelay, armed by the car's loading bay); every
// car after the first of a run waits _mainDelay (the level's _spawnCooldown).
// The ticks go on while the car is out, so the next car may come as soon as the
// one out has finished its route.
//
// IsActive is true from the car's start until its route ends; the car is the
// same object every trip, shown when it sets off and hidden at the route's end.
#pragma once

#include "customers/ConsumerGenerator.h"
#include "platform/events/Observable.h"

namespace engine {
class Transform;
}
class CarConsumer;
class MoveTo;

class CarConsumerGenerator final : public BaseConsumerGenerator {
public:
    void Fields(engine::FieldVisitor& v) override;

    engine::Observable<bool>& IsActive() { return _isActive; }
    const engine::Observable<bool>& IsActive() const { return _isActive; }
    CarConsumer* Car() const { return _carConsumer; }
    float StartDelay() const { return _startDelay; }
    float AdditionalDelay() const { return _additionalDelay; }
    float MainDelay() const { return _mainDelay; }

    void RecalculateSpawnDelay() override;
    void CompleteQuest(Consumer* consumer) override;

protected:
    friend struct CustomersTesting;

    void Awake() override;
    void Generate() override;

private:
    void FinishPath();

    engine::Transform* _car = nullptr;
    CarConsumer* _carConsumer = nullptr;
    MoveTo* _moveTo = nullptr;
    float _startDelay = 0.f;
    float _additionalDelay = 0.f;
    float _mainDelay = 0.f;
    engine::Observable<bool> _isActive{false};
};
