// The carrier of a hired worker, and (through its subclasses) of the waiter
// and the thief.
//
// It fetches one kind at a time (ConsumableType; Null when idle, Money for
// the thief) and deals only with the storages its worker was given
// (AddStorage). Its events drive the worker: GatherLastItemEvent when the load
// is complete (NeededCount reached, the stack full, or the supplied fabric
// idle), PutLastItemEvent when the last item has been handed over, and
// PutNotLastItemEvent after any other give-away call. A source storage shares
// its load among the assistants that chose it by setting NeededCount.
#pragma once

#include <cstdint>
#include <vector>

#include "gatherers/HumanGatherer.h"
#include "gatherers/IFieldGatherer.h"
#include "platform/events/Event.h"

class BaseFabric;

class AssistantGatherer : public HumanGatherer, public IFieldGatherer {
public:
    engine::Event<> GatherLastItemEvent;
    engine::Event<> PutLastItemEvent;
    engine::Event<> PutNotLastItemEvent;

    void AddStorage(BaseStorage* storage);

    ::ConsumableType ConsumableType() const { return _consumableType; }
    void SetConsumableType(::ConsumableType type) { _consumableType = type; }
    BaseFabric* Fabric() const { return _fabric; }
    void SetFabric(BaseFabric* fabric) { _fabric = fabric; }
    std::int32_t NeededCount() const { return _neededCount; }
    void SetNeededCount(std::int32_t count) { _neededCount = count; }

    using HumanGatherer::Gather;
    // Harvests only its own kind, and only with room left.
    void Gather(BaseConsumableObject* crop) override;
    void Gather(BaseCarriedObject* item) override;
    BaseCarriedObject* Put(::ConsumableType kind) override;
    BaseCarriedObject* PutEndObject() override;
    // Only its own storages, only of its kind, and only with room unless unloading.
    bool IsAvailable(BaseStorage* storage, bool isLoadingToStorage) override;

protected:
    void Awake() override;
    const std::vector<BaseStorage*>& AvailableStorages() const { return _availableStorages; }
    bool Serves(const BaseStorage* storage) const;

private:
    void ReportPut(const BaseCarriedObject* given);

    std::vector<BaseStorage*> _availableStorages;
    ::ConsumableType _consumableType = ::ConsumableType::Null;
    BaseFabric* _fabric = nullptr;
    std::int32_t _neededCount = 0;
};
