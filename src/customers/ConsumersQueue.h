// The waiting line in front of a shelf, a counter or the table dispatcher:
// customers on numbered positions (_queuePoses, front first).
//
// A customer added is sent to the position of its index in the line and stops
// there; when somebody leaves the line, everybody behind walks up one
// position. ConsumersTradingQueue puts the front customer on its trading
// position instead; NotMovableConsumersQueue never moves anybody up.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/Component.h"

namespace engine {
class Transform;
}
class Consumer;

class ConsumersQueue : public engine::Component {
public:
    void Fields(engine::FieldVisitor& v) override;

    // A customer in the line already changes nothing.
    virtual void Add(Consumer* consumer);
    // Takes the customer at the front out of the line; nullptr when empty.
    virtual Consumer* GetConsumer();
    // Out of the line wherever it stands (it has picked up its box).
    virtual void CompleteQuest(Consumer* consumer);
    virtual void MoveQueue();
    virtual void SendToTarget(std::size_t index);

    // Fewer customers than positions.
    bool HasPlace() const { return _consumers.size() != _queuePoses.size(); }
    bool IsEmpty() const { return _consumers.empty(); }
    bool Contains(const Consumer* consumer) const;
    const std::vector<Consumer*>& Consumers() const { return _consumers; }
    const std::vector<engine::Transform*>& QueuePoses() const { return _queuePoses; }
    void SetQueuePoses(std::vector<engine::Transform*> poses) { _queuePoses = std::move(poses); }

protected:
    // Walks customer `index` to `place` and makes it stop there.
    void Send(std::size_t index, engine::Transform* place);
    // Out of the line without moving anybody; false when it was not in it.
    bool Remove(Consumer* consumer);

    std::vector<engine::Transform*> _queuePoses;
    std::vector<Consumer*> _consumers;
};

// Built for one trading position: the front customer stands there, customer
// i >= 1 on queue position i - 1. The capacity is still the number of queue
// positions.
class ConsumersTradingQueue : public ConsumersQueue {
public:
    void Fields(engine::FieldVisitor& v) override;
    void SendToTarget(std::size_t index) override;

protected:
    void Awake() override;

    std::vector<engine::Transform*> _tradingPoses;
    std::vector<engine::Transform*> _availableTradingPoses;
};

// Nobody moves up: a newcomer walks to the position matching the length of
// the line, and leaving moves nobody.
class NotMovableConsumersQueue : public ConsumersQueue {
public:
    void Add(Consumer* consumer) override;
    Consumer* GetConsumer() override;
    void CompleteQuest(Consumer* consumer) override;
};
