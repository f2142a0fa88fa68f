/*
 * Narrows the humanoid carrier to one item kind and a list of its own storages, and reports
 * progress through events. IsAvailable decides which storage may deal with it, the Gather
 * overloads announce a finished load, and both give-away methods pass their result to ReportPut.
 * The kind, needed count and fabric are set from outside and read afresh on each call.
 */
#include "gatherers/AssistantGatherer.h"

#include <algorithm>

#include "items/BaseConsumableObject.h"
#include "production/BaseFabric.h"
#include "storages/BaseStorage.h"

void AssistantGatherer::Awake() {
    HumanGatherer::Awake();
    // Storages added before this step are dropped, so AddStorage has to come after it.
    _availableStorages.clear();
}

void AssistantGatherer::AddStorage(BaseStorage* storage) { _availableStorages.push_back(storage); }

bool AssistantGatherer::Serves(const BaseStorage* storage) const {
    return std::find(_availableStorages.begin(), _availableStorages.end(), storage) != _availableStorages.end();
}

void AssistantGatherer::Gather(BaseConsumableObject* crop) {
    if (!crop || !crop->IsHarvestable()) return;
    if (crop->ConsumableType() == _consumableType && !_stack.IsFull()) {
        HumanGatherer::Gather(crop);
        if (_stack.IsFull()) GatherLastItemEvent.Invoke();
        return;
    }
    // Reached for a crop of another kind or with a full stack; the arms go down only when nothing
    // is carried.
    if (_stack.IsEmpty()) TurnOffHandUpAnimation();
}

void AssistantGatherer::Gather(BaseCarriedObject* item) {
    if (!item) return;
    HumanGatherer::Gather(item);
    // The count is tested after the push. With 3 needed, the third item completes the load; with
    // the initial 0, any item does.
    if (_stack.Count() >= _neededCount || _stack.IsFull() || (_fabric && _fabric->IsReady())) {
        GatherLastItemEvent.Invoke();
    }
}

BaseCarriedObject* AssistantGatherer::Put(::ConsumableType kind) {
    BaseCarriedObject* item = HumanGatherer::Put(kind);
    ReportPut(item);
    return item;
}

BaseCarriedObject* AssistantGatherer::PutEndObject() {
    BaseCarriedObject* item = HumanGatherer::PutEndObject();
    ReportPut(item);
    return item;
}

void AssistantGatherer::ReportPut(const BaseCarriedObject* given) {
    // A call that found nothing takes the other branch, so an already empty stack does not report
    // its last item again.
    if (given && _stack.IsEmpty()) PutLastItemEvent.Invoke();
    else PutNotLastItemEvent.Invoke();
}

bool AssistantGatherer::IsAvailable(BaseStorage* storage, bool isLoadingToStorage) {
    if (!storage) return false;
    const bool room = _stack.Count() < _stack.MaxSize() || isLoadingToStorage;
    const bool notFull = !_stack.IsFull() || isLoadingToStorage;
    return room && storage->ConsumableType() == _consumableType && notFull && Serves(storage);
}
