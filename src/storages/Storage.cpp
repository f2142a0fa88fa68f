/*
 * Hands stored items to the gatherers standing in the trigger volume. Entering and leaving keep
 * Targets() up to date and start or stop the put process. Awake subscribes the two handlers that
 * serve it: CheckingAvailability answers whether there is work, and OnSuccess carries out one
 * step. Apart from that, _targetedAssistants lists the assistants that chose this storage, and its
 * size decides how much each is told to carry.
 */
#include "storages/Storage.h"

#include <algorithm>
#include <cmath>

#include "gatherers/AssistantGatherer.h"
#include "gatherers/BaseGatherer.h"
#include "platform/scene/FieldVisitor.h"
#include "production/BaseFabric.h"
#include "storages/BodyComponent.h"

void Storage::Fields(engine::FieldVisitor& v) {
    BaseStorage::Fields(v);
    v.Field("_takingCoef", _takingCoef, engine::Range{0, 100});
}

void Storage::Awake() {
    BaseStorage::Awake();
    _targetedAssistants.clear();
    // Overwrites anything SetCurrentTakingCoef stored earlier, so a subclass has to set its own
    // coefficient after this Awake.
    _currentTakingCoef = _takingCoef;
    CheckingEvent.Subscribe(this, &Storage::CheckingAvailability);
    SuccessEvent.Subscribe(this, &Storage::OnSuccess);
}

void Storage::OnTriggerEnter(engine::Collider& other) {
    BaseGatherer* gatherer = BodyComponent<BaseGatherer>(other);
    if (!gatherer) return;
    Targets().push_back(gatherer);
    // The sort is stable, so among equal priorities the one that came first is served first.
    std::stable_sort(Targets().begin(), Targets().end(),
                     [](const BaseGatherer* a, const BaseGatherer* b) { return a->Priority() > b->Priority(); });
    StartPutProcess();
}

void Storage::OnTriggerExit(engine::Collider& other) {
    BaseGatherer* gatherer = BodyComponent<BaseGatherer>(other);
    if (!gatherer) return;
    auto& targets = Targets();
    if (auto it = std::find(targets.begin(), targets.end(), gatherer); it != targets.end()) targets.erase(it);
    if (targets.empty()) StopPutProcess();

    auto* assistant = dynamic_cast<AssistantGatherer*>(gatherer);
    if (assistant && assistant->IsAvailable(this, false)) {
        std::erase(_targetedAssistants, assistant);
        RecalculateShares();
    }
}

void Storage::AddTargetedAssistant(AssistantGatherer* assistant) {
    if (!assistant) return;
    if (std::find(_targetedAssistants.begin(), _targetedAssistants.end(), assistant) == _targetedAssistants.end()) {
        _targetedAssistants.push_back(assistant);
    }
    RecalculateShares();
}

// The division rounds down: a stack of 10 shared by 3 assistants gives each a needed count of 3,
// and 5 once one of them has gone.
void Storage::RecalculateShares() {
    if (_targetedAssistants.empty()) return;
    const auto sharing = static_cast<std::int32_t>(_targetedAssistants.size());
    for (AssistantGatherer* assistant : _targetedAssistants) {
        assistant->SetNeededCount(assistant->Stack().MaxSize() / sharing);
    }
}

bool Storage::CanTake(BaseGatherer& gatherer) { return gatherer.IsAvailable(this, false) && gatherer.Priority() >= 0; }

bool Storage::CheckingAvailability() {
    for (BaseGatherer* gatherer : Targets()) {
        if (CanTake(*gatherer)) return true;
    }
    return Fabric() && !Fabric()->IsReady();
}

void Storage::OnSuccess() {
    // Reuses the buffer between steps; a step nested inside a gather handler
    // gets a fresh one.
    std::vector<BaseGatherer*> takers;
    takers.swap(_snapshot);
    takers.clear();
    // The takers are copied out first because a handler run by a gather may change Targets() and
    // so invalidate a loop over it.
    for (BaseGatherer* gatherer : Targets()) {
        if (CanTake(*gatherer)) takers.push_back(gatherer);
    }
    for (BaseGatherer* gatherer : takers) {
        // The limit is worked out again for each item. With 10 items and a coefficient of 1 it is
        // 3, then 3 at 9 left, then 2 at 8 left, where step is 2 and the loop ends with two taken.
        for (std::int32_t step = 0;; ++step) {
            const auto left = static_cast<float>(std::max(Count(), 0));
            // Steps beyond the items left take nothing; capping there keeps a coefficient
            // out of all measure from overflowing the count.
            const float wanted = std::sqrt(left) * CurrentTakingCoef();
            const float most = static_cast<float>(step) + left;
            const auto limit = static_cast<std::int32_t>(wanted > 0.f ? std::min(wanted, most) : 0.f);
            if (step >= limit) break;
            // The step still counts, so a gatherer that fills up midway uses up its remaining
            // steps without taking.
            if (!gatherer->IsAvailable(this, false)) continue;
            if (BaseCarriedObject* item = GetObject()) {
                gatherer->Gather(item);
                GaheringEvent.Invoke(item);
            }
        }
    }
    _snapshot.swap(takers);
    if (Fabric()) Fabric()->StartProduce();
}
