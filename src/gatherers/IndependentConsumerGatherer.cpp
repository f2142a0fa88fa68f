/*
 * Extends the counter customer with an optional storage of its own that mirrors the carried stack.
 * Gather puts an item in both places and PutEndObject removes from both, so the two must change
 * together. StartQuest shows the storage, and CompleteQuest hides it, also when the last item
 * leaves. Without a storage the stack alone is used and the arms start lowered.
 */
#include "gatherers/IndependentConsumerGatherer.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/tween/TweenManager.h"
#include "storages/CartStorage.h"

void IndependentConsumerGatherer::Fields(engine::FieldVisitor& v) {
    ConsumerGatherer::Fields(v);
    v.Field("_storage", _storage);
}

void IndependentConsumerGatherer::Awake() {
    ConsumerGatherer::Awake();
    _stack.PlaceOnPosisitionEvent.Subscribe<IndependentConsumerGatherer>(this, &IndependentConsumerGatherer::InvokeGaherEventWrapper);
    if (!_storage) {
        // The base Awake has just raised the arms, which suits only a customer with a storage to
        // hold.
        TurnOffHandUpAnimation();
        return;
    }
    for (auto& stack : _storage->Stacks()) {
        // Items landing in the storage's stacks raise GatherEvent as those landing on the
        // customer's own stack do.
        stack->PlaceOnPosisitionEvent.Subscribe<IndependentConsumerGatherer>(this, &IndependentConsumerGatherer::InvokeGaherEventWrapper);
    }
    TurnOnHandUpAnimation(1.f);
}

void IndependentConsumerGatherer::StartQuest() {
    if (_storage) _storage->gameObject().SetActive(true);
}

void IndependentConsumerGatherer::CompleteQuest() {
    if (_storage) _storage->gameObject().SetActive(false);
}

void IndependentConsumerGatherer::OnSpawned() {
    if (_storage) TurnOnHandUpAnimation(1.f);
    else TurnOffHandUpAnimation();
}

void IndependentConsumerGatherer::Gather(BaseCarriedObject* item) {
    if (!item) return;
    Push(item);
    if (_storage) {
        engine().Tweens().Kill(&item->transform());
        _storage->PushObject(item, _jumpPower, _jumpTime);
    }
    CountIn(*item);
}

BaseCarriedObject* IndependentConsumerGatherer::PutEndObject() {
    // The result is dropped on purpose: this only keeps the storage in step, and the item handed
    // out is the one popped from the stack.
    if (_storage) _storage->GetObject();
    BaseCarriedObject* item = _stack.Pop();
    if (!item) return nullptr;
    if (_stack.IsEmpty()) {
        CompleteQuest();
        TurnOffHandUpAnimation();
    }
    return item;
}

void IndependentConsumerGatherer::VisitHeldItems(HeldItems& held) {
    for (const BaseCarriedObject* item : _stack.ConsumableObjects()) {
        // One item can be in both the stack and the storage, so those the storage shows are
        // skipped here.
        if (!_storage || !_storage->Shows(item)) held.Item(item, "stack");
    }
}
