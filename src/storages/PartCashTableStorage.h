// One kind's share of the sales counter: a loader with its own trigger
// volume, counter and capacity, into which the player and assistants lay
// goods of its kind, one item per carrier per step.
//
// The part keeps only the books. Every item it loads is handed on through
// PushEvent to the counter (CashTableStorage), which places it on the shared
// layout; taking an item out goes through the counter too, which then lowers
// the part's count with GetObject().
#pragma once

#include "platform/events/Event.h"
#include "storages/ResourceLoader.h"

class PartCashTableStorage : public ResourceLoader {
public:
    // Raised for every item loaded, before it is counted; the counter places it.
    // (Hides BaseStorage::PushEvent, which the part never raises.)
    engine::Event<BaseCarriedObject*, float, float> PushEvent;

    void PushObject(BaseCarriedObject* carriedObject, float jumpForce, float time) override;
    // Uncounts one item; the item itself is handed out by the counter.
    BaseCarriedObject* GetObject() override;
    bool IsFull() const override { return Count() >= MaxCount(); }
    // The counter lays the items out and grows its places with the capacity.
    bool HasRoom() const override { return !IsFull(); }
    // The counter's stacks hold the items this part counts.
    bool CountsItsStacks() const override { return false; }
};
