// Everything that carries a stack through the level: the player, workers,
// customers, the thief and the delivery cars.
//
// A gatherer decides nothing by itself. Storages keep the gatherers standing in
// their volume and, on their own timers, ask IsAvailable and then pull with
// Put / PutEndObject or hand over with Gather(item); field crops are harvested
// through Gather(crop). Every gather call raises GatherEvent, taken or not.
//
// Set-up: the creation step (Awake) initialises the stack and subscribes the
// tilt of newly pushed items, so subclasses that override Awake call this one.
#pragma once

#include <cstdint>
#include <string>

#include "items/BaseCarriedObject.h"
#include "items/ConsumableType.h"
#include "items/GathererObjectsStack.h"
#include "items/IItemHolder.h"
#include "platform/core/Component.h"
#include "platform/events/Event.h"

class BaseConsumableObject;
class BaseStorage;

class BaseGatherer : public engine::Component, public IItemHolder {
public:
    engine::Event<::ConsumableType> GatherEvent;

    // Harvests one item from a crop when the stack has room.
    virtual void Gather(BaseConsumableObject* crop);
    // Receives an existing item; a full stack silently refuses it.
    virtual void Gather(BaseCarriedObject* item);
    // The topmost item of that kind, or nullptr.
    virtual BaseCarriedObject* Put(::ConsumableType kind);
    // The top item, or nullptr.
    virtual BaseCarriedObject* PutEndObject();
    // Every carried item back to its pool.
    virtual void Clear();
    // A full gatherer can still be unloaded (isLoadingToStorage), never loaded.
    virtual bool IsAvailable(BaseStorage* storage, bool isLoadingToStorage);
    // The items of the stack.
    void VisitHeldItems(HeldItems& held) override;

    GathererObjectsStack& Stack() { return _stack; }
    const GathererObjectsStack& Stack() const { return _stack; }
    std::int32_t Priority() const { return _priority; }
    float JumpPower() const { return _jumpPower; }
    float JumpTime() const { return _jumpTime; }

    void Fields(engine::FieldVisitor& v) override;

protected:
    friend struct GathererTesting;  // tests configure gatherers without a scene file

    void Awake() override;
    // Runs on every successful push onto the stack: tilts the new item.
    virtual void OnSuccessGather(BaseCarriedObject* item);
    void InvokeGaherEvent(::ConsumableType kind);
    // One trace line per gather call: what came, from which object, and
    // whether the stack took it.
    // `source`: "crop" (harvested), "storage" (handed over by one) or "ground"
    // (an item lying free, a bill of a reward burst say).
    void TraceGather(::ConsumableType kind, const std::string& from, const char* source, bool taken);
    void CueGather(::ConsumableType kind, bool harvested, bool taken);

    std::int32_t _priority = 0;
    GathererObjectsStack _stack;
    float _jumpPower = 1.f;
    float _jumpTime = 0.2f;
};
