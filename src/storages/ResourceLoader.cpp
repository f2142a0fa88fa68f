/*
 * Moves goods from the gatherers in reach into the storage, one put step at a time. The first
 * gatherer to enter starts the put process and the last to leave stops it; in between,
 * CheckingAvailability decides whether a step may run and OnSuccess carries it out.
 */
#include "storages/ResourceLoader.h"

#include <algorithm>

#include "gatherers/BaseGatherer.h"
#include "production/BaseFabric.h"
#include "storages/BodyComponent.h"

void ResourceLoader::Awake() {
    BaseStorage::Awake();
    CheckingEvent.Subscribe(this, &ResourceLoader::CheckingAvailability);
    SuccessEvent.Subscribe(this, &ResourceLoader::OnSuccess);
}

void ResourceLoader::OnTriggerEnter(engine::Collider& other) {
    BaseGatherer* gatherer = BodyComponent<BaseGatherer>(other);
    if (!gatherer) return;
    if (Targets().empty()) StartPutProcess();
    Targets().push_back(gatherer);
}

void ResourceLoader::OnTriggerExit(engine::Collider& other) {
    BaseGatherer* gatherer = BodyComponent<BaseGatherer>(other);
    if (!gatherer) return;
    auto& targets = Targets();
    auto it = std::find(targets.begin(), targets.end(), gatherer);
    if (it == targets.end()) return;
    targets.erase(it);
    if (targets.empty()) StopPutProcess();
}

bool ResourceLoader::CheckingAvailability() {
    if (!HasRoom()) return false;
    return std::any_of(Targets().begin(), Targets().end(),
                       [this](BaseGatherer* gatherer) { return gatherer->IsAvailable(this, true); });
}

void ResourceLoader::OnSuccess() {
    // The member buffer is taken out for the step and given back at the end, which reuses its
    // memory and leaves a nested step an empty one. Looping over this copy keeps the loop valid if
    // a transfer changes Targets().
    std::vector<BaseGatherer*> loaders;
    loaders.swap(_snapshot);
    loaders.clear();
    for (BaseGatherer* gatherer : Targets()) {
        if (gatherer->IsAvailable(this, true)) loaders.push_back(gatherer);
    }
    for (BaseGatherer* gatherer : loaders) {
        // Asked again because earlier transfers count: with one place left and two loaders, the
        // second keeps its item, as Put is not reached.
        if (!gatherer->IsAvailable(this, true) || !HasRoom()) continue;
        BaseCarriedObject* item = gatherer->Put(ConsumableType());
        if (!item) continue;
        TracePut(*gatherer, *item);
        PushObject(item, JumpPower(), JumpTime());
        if (Fabric()) Fabric()->StartProduce();
        LoadingEvent.Invoke(item);
    }
    _snapshot.swap(loaders);
}
