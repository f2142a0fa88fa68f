// Seats restaurant customers: every customer the generator spawns is, after
// _distributeDelay, sent to a free seat of the first table (in _tables order)
// that has one, or into _queue when every table is full. Each assignment then
// fills the free seats from the queue, front first. A table leaves the list
// of available tables when its last seat is taken and comes back when its
// group has left (its CompletedQuestEvent).
//
// Trace: `seat` for every customer sent to a seat.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/events/Event.h"
#include "platform/routines/Routine.h"

class Consumer;
class ConsumerGenerator;
class ConsumersQueue;
class TableOrderLoader;

class DistributeSystem final : public engine::Component {
public:
    void Constructor(ConsumerGenerator* consumerGenerator);
    void Inject(engine::Container& container) override;
    void Fields(engine::FieldVisitor& v) override;

    const std::vector<TableOrderLoader*>& Tables() const { return _tables; }
    const std::vector<TableOrderLoader*>& AvailableTables() const { return _availableTables; }
    ConsumersQueue* Queue() const { return _queue; }
    ::ConsumerGenerator* ConsumerGenerator() const { return _consumerGenerator; }

    // Seats the customer now, or queues it.
    void Assign(Consumer* consumer);

protected:
    void Awake() override;
    void Start() override;

private:
    void OnSpawned(Consumer* consumer);
    engine::Routine AssignLater(engine::Handle<Consumer> consumer);
    TableOrderLoader* FirstAvailable();
    void Seat(Consumer& consumer, TableOrderLoader& table);

    std::vector<TableOrderLoader*> _tables;
    ConsumersQueue* _queue = nullptr;
    float _distributeDelay = 0.f;
    std::vector<TableOrderLoader*> _availableTables;
    ::ConsumerGenerator* _consumerGenerator = nullptr;
    std::vector<engine::Connection> _tableConnections;
};
