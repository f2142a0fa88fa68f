/*
 * Matches spawned customers to tables through one working list, _availableTables. Awake copies it
 * from _tables, Seat drops a table once it is full, and the table's CompletedQuestEvent puts it
 * back. A spawn travels from OnSpawned through the delayed AssignLater to Assign, which either
 * seats the customer or hands it to _queue. The queue is drained only inside Assign, so a table
 * coming free does not call anybody by itself.
 */
#include "customers/DistributeSystem.h"

#include <algorithm>

#include "customers/Consumer.h"
#include "customers/ConsumerGenerator.h"
#include "customers/ConsumersQueue.h"
#include "customers/TableOrderLoader.h"
#include "movement/NPCMover.h"
#include "platform/container/Container.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/trace/TraceEvents.h"
#include "storages/TableStorage.h"

void DistributeSystem::Constructor(::ConsumerGenerator* consumerGenerator) { _consumerGenerator = consumerGenerator; }

void DistributeSystem::Inject(engine::Container& container) {
    Constructor(&container.Resolve<::ConsumerGenerator>());
}

void DistributeSystem::Fields(engine::FieldVisitor& v) {
    v.Field("_tables", _tables, engine::Required{});
    v.Field("_queue", _queue, engine::Required{});
    v.Field("_distributeDelay", _distributeDelay, engine::Range{0, 60});
}

void DistributeSystem::Awake() {
    _availableTables = _tables;
    for (TableOrderLoader* table : _tables) {
        // A table can finish while it still has a free seat and so is still listed, hence the
        // search before adding. A returning table goes to the end of the list and is then tried
        // after the others.
        _tableConnections.push_back(table->CompletedQuestEvent.Connect([this, table] {
            if (std::find(_availableTables.begin(), _availableTables.end(), table) == _availableTables.end())
                _availableTables.push_back(table);
        }));
    }
}

void DistributeSystem::Start() {
    if (!_consumerGenerator) return;
    // Subscribes before spawning starts, so a customer spawned during StartSpawn itself is not
    // missed.
    _consumerGenerator->SpawnedConsumerEvent.Subscribe(this, &DistributeSystem::OnSpawned);
    _consumerGenerator->StartSpawn();
}

void DistributeSystem::OnSpawned(Consumer* consumer) {
    if (!consumer) return;
    engine().Routines().Start(*this, AssignLater(engine::Handle<Consumer>(consumer)));
}

engine::Routine DistributeSystem::AssignLater(engine::Handle<Consumer> consumer) {
    co_await engine::WaitForSeconds{_distributeDelay};
    // Gone meanwhile (its pool took it back): nobody to seat.
    if (Consumer* live = consumer.Get()) Assign(live);
}

TableOrderLoader* DistributeSystem::FirstAvailable() {
    for (TableOrderLoader* table : _availableTables) {
        // Being listed is not enough: a table with a seat left may still refuse customers for
        // reasons of its own.
        if (table->IsAvailable()) return table;
    }
    return nullptr;
}

void DistributeSystem::Assign(Consumer* consumer) {
    if (!consumer) return;
    TableOrderLoader* table = FirstAvailable();
    if (!table) {
        if (_queue) _queue->Add(consumer);
        return;
    }
    // The newcomer is seated before the queue is looked at. The loop then asks for a free table
    // first and takes a customer from the queue only when there is one to give.
    Seat(*consumer, *table);
    while (_queue && !_queue->IsEmpty()) {
        TableOrderLoader* free = FirstAvailable();
        if (!free) break;
        Consumer* front = _queue->GetConsumer();
        if (!front) break;
        Seat(*front, *free);
    }
}

void DistributeSystem::Seat(Consumer& consumer, TableOrderLoader& table) {
    TableStorage* top = table.Storage();
    engine::Transform* seat = top ? top->GetPosition() : nullptr;
    if (seat && consumer.Mover()) consumer.Mover()->MoveToTarget(seat);
    table.AddConsumer(&consumer);
    if (table.IsVip()) consumer.ConvertToVipConsumer();
    engine::Engine& engine = this->engine();
    if (seat) engine.Cues().Raise(engine::Cue::Seat, seat->Position());
    if (engine.Trace().Enabled()) {
        engine.Trace().Emit(engine::trace::Seat, {{"customer", consumer.Id()}, {"table", table.gameObject().Path()}});
    }
    // Asked last, once this customer has its place, so the table that just gave away its last seat
    // is dropped at once. A table without storage stays listed.
    if (top && !top->HasAvailableUsagePosition()) std::erase(_availableTables, &table);
}
