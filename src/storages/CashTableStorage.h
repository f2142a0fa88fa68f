// The sales counter: goods of several kinds laid out for the cashier to hand
// to queuing customers.
//
// The counter owns no trigger volume. Each kind has its own part
// (PartCashTableStorage) with a volume, a counter and a capacity; what a part
// loads it hands on to the counter, which places it on the shared layout. The
// counter's stacks are every place on the counter: its own, plus one for each
// part stack at a start point the counter does not have yet. A part's places
// are found again by their start points, and a kind's places fill evenly:
// with two places, first, second, first, second.
//
// Count is the number of items on the counter; MaxCount the sum of the parts'
// capacities after an upgrade. Taking goes through GetObjectOf(kind), which
// also uncounts the item on its part.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/events/Event.h"
#include "storages/BaseStorage.h"

class PartCashTableStorage;

class CashTableStorage : public BaseStorage {
public:
    // Raised after an item has been placed on the counter. (Hides the base
    // event of the same name, which still opens every base PushObject.)
    engine::Event<> PushEvent;

    void Fields(engine::FieldVisitor& v) override;

    const std::vector<PartCashTableStorage*>& PartsStorage() const { return _partsStorage; }

    // Places an item loaded by the part of its kind; nothing when that part is full.
    void PushObject(BaseCarriedObject* carriedObject, float jumpForce, float time) override;
    // The place for the item being pushed; leaves Count alone.
    CarriedObjectsStack* GetCurrentStackForPush() override;

    // The topmost item of that kind on the last place holding one, uncounted
    // here and on its part; nullptr (and nothing changed) when there is none.
    BaseCarriedObject* GetObjectOf(::ConsumableType type);
    bool HasItemOf(::ConsumableType type) const;
    std::int32_t GetCountOf(::ConsumableType type) const;
    bool IsEmpty() const override;

    // Every part gets the new capacity; MaxCount becomes their sum. A part's
    // places grow with it, so that a counted item always finds a place.
    void UpgradeCapacity(std::int32_t newValue) override;
    // The counter grows its places with the capacity.
    std::int32_t RoomForCapacity() override { return std::numeric_limits<std::int32_t>::max(); }
    void UpgradeSpeed(float speedValue) override;

protected:
    void Awake() override;
    void SetCounterText(std::string text) override;

private:
    PartCashTableStorage* PartOf(::ConsumableType type) const;
    bool IsPlaceOf(const PartCashTableStorage& part, const CarriedObjectsStack& stack) const;
    void OnPlaced(BaseCarriedObject* item);
    void GrowPlacesOf(const PartCashTableStorage& part);

    std::vector<PartCashTableStorage*> _partsStorage;
    PartCashTableStorage* _resourceStorage = nullptr;
    // The part whose PushEvent is being handled.
    PartCashTableStorage* _pushingPart = nullptr;
};
