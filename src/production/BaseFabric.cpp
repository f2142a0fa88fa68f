/*
 * Runs production as one routine: take the inputs, wait for their flight, wait out the production
 * time, hand over to the event listeners, then try again. _isReady is the gate shared by all
 * steps: StartProduce refuses while it is false, and the end of a cycle or a deactivation in
 * mid-cycle opens it again. Inputs and output are touched only through their storages, and a
 * product that finds no place goes back to its pool.
 */
#include "production/BaseFabric.h"

#include <string>

#include "items/AvailableConsumables.h"
#include "items/BaseCarriedObject.h"
#include "items/CarriedObjectsStack.h"
#include "platform/container/Container.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/tween/TweenManager.h"
#include "storages/BaseStorage.h"

void InputStorageInfo::Fields(engine::FieldVisitor& v) {
    v.Field("_recourcesAmountFromInput", _recourcesAmountFromInput, engine::Range{1, 1000});
    v.Field("_inputStorage", _inputStorage);
    v.Field("_endPosition", _endPosition);
}

BaseFabric::BaseFabric() = default;
BaseFabric::~BaseFabric() = default;

void BaseFabric::Inject(engine::Container& container) {
    // The goods list is optional: without one the pointer stays null and Build() skips the
    // registration.
    Constructor(container.TryResolve<AvailableConsumables>());
}

void BaseFabric::Fields(engine::FieldVisitor& v) {
    v.Field("_produceTime", _produceTime);
    v.Field("_recourcesArrivalTime", _recourcesArrivalTime);
    v.Field("_recourcesJumpPower", _recourcesJumpPower);
    // A fabric makes its product out of its inputs; only a car-supplied one has none.
    v.Field("_inputStorageInfos", _inputStorageInfos, engine::Range{static_cast<double>(FewestInputs()), 16});
    v.Field("_outputStorage", _outputStorage);
}

// ---- life cycle

void BaseFabric::Awake() {
    _isReady = true;
    // The lambda calls the virtual Production(), so a subclass that overrides it gets its own
    // cycle run here.
    _productionCoroutine = std::make_unique<CoroutineWrapper::CoroutineObject>(*this, [this] { return Production(); });
    _arriveWaiter = engine::WaitForSeconds{_recourcesArrivalTime};
}

void BaseFabric::Start() { Build(); }

void BaseFabric::OnEnable() {
    // Only a cycle given up in OnDisable is retried here; the first activation and one after an
    // idle pause start nothing.
    if (!_cycleAbandoned) return;
    _cycleAbandoned = false;
    StartProduce();
}

void BaseFabric::OnDisable() {
    // The engine has just stopped the routine; left as it is, the fabric would
    // stay busy for ever, since only a finished cycle starts the next. Being
    // destroyed, it leaves the items to go with the scene.
    if (_isReady || IsDestroyed()) return;
    // The taken items are dropped before the fabric counts as ready, so no new cycle can begin
    // while the old one's items are still held.
    AbandonCycle();
    _isReady = true;
    _cycleAbandoned = true;
}

void BaseFabric::Build() {
    if (_allAvailableConsumables && _outputStorage) _allAvailableConsumables->AddConsumable(_outputStorage->ConsumableType());
}

// ---- the cycle

void BaseFabric::StartProduce() {
    // Room, not just the count: a product the output cannot lay out would be lost.
    if (!_isReady || !_outputStorage || !_outputStorage->HasRoom()) return;
    // The ready check above matters because Start() restarts the routine: without it, an item
    // loaded in mid-cycle would throw away the cycle under way.
    if (_productionCoroutine) _productionCoroutine->Start();
}

// Every input is checked before any item is taken, so a cycle never begins with part of its load.
// An empty list passes, which lets a fabric without inputs work; an input without a storage never
// does.
bool BaseFabric::InputsSuffice() const {
    for (const InputStorageInfo& info : _inputStorageInfos) {
        if (!info.InputStorage() || info.InputStorage()->GetCount() < info.RecourcesAmountFromInput()) return false;
    }
    return true;
}

engine::Routine BaseFabric::Production() {
    // Leaves while still ready, so the next call of StartProduce() can try again.
    if (!InputsSuffice()) co_return;
    _isReady = false;
    for (std::size_t index = 0; index < _inputStorageInfos.size(); ++index) {
        for (std::int32_t n = 0; n < _inputStorageInfos[index].RecourcesAmountFromInput(); ++n) {
            // With inputs asking for 2 and 1 items the event comes three times, with the indices
            // 0, 0 and 1.
            InvokeArriveEvent(static_cast<std::int32_t>(index));
        }
    }
    co_await _arriveWaiter;
    engine().Cues().Raise(engine::Cue::Working, transform().Position());
    InvokeProduceEvent();
    // Until a speed is set there is no production wait, and one frame stands in for it.
    if (_produceWaiter) {
        co_await *_produceWaiter;
    } else {
        co_await engine::WaitForFrame{};
    }
    InvokeAfterProduceEvent();
    // Must come before StartProduce(), which would otherwise return at once and end the chain of
    // cycles.
    _isReady = true;
    StartProduce();
}

engine::Transform* BaseFabric::EndPosition() const {
    return _inputStorageInfos.empty() ? nullptr : _inputStorageInfos.front().EndPosition();
}

// ---- upgrades

void BaseFabric::UpgradeSpeed(float newSpeedValue) {
    // Written as a negated comparison so that NaN is refused along with zero and negative speeds.
    // For example, a _produceTime of 1 s at speed 2 gives a wait of 0.5 s.
    if (!(newSpeedValue > 0.f)) return;
    _produceWaiter = engine::WaitForSeconds{_produceTime / newSpeedValue};
}

void BaseFabric::UpgradeCapacity(std::int32_t newCapacityValue) {
    if (_outputStorage) _outputStorage->UpgradeCapacity(newCapacityValue);
    for (const InputStorageInfo& info : _inputStorageInfos) {
        if (info.InputStorage()) info.InputStorage()->UpgradeCapacity(newCapacityValue);
    }
    // Larger storages may have made room in an output that was full, and no other call need follow
    // to notice it.
    StartProduce();
}

// ---- item flow

BaseCarriedObject* BaseFabric::JumpInFromInput(std::int32_t index) {
    // The sign is tested first, because a negative index cast to size_t would become a huge
    // number.
    if (index < 0 || static_cast<std::size_t>(index) >= _inputStorageInfos.size()) return nullptr;
    const InputStorageInfo& info = _inputStorageInfos[static_cast<std::size_t>(index)];
    BaseStorage* input = info.InputStorage();
    BaseCarriedObject* item = input ? input->GetObject() : nullptr;
    if (!item) return nullptr;
    const engine::Vector3 target = info.EndPosition() ? info.EndPosition()->Position() : transform().Position();
    // The flight lasts _recourcesArrivalTime, the same field the cycle's arrival wait is built
    // from, so the item lands about when that wait ends. The item is returned while still in the
    // air, and the caller has to keep it to despawn it later.
    engine().Tweens()
        .Jump(item->transform(), target, _recourcesJumpPower, 1, _recourcesArrivalTime)
        .SetEase(engine::Ease::InOutQuint);
    return item;
}

void BaseFabric::PushProduct(BaseCarriedObject* product, engine::Transform* at) {
    if (!product) return;
    product->transform().SetPosition(at ? at->Position() : transform().Position());
    // A product the output cannot hold would be left lying in the air, owned by
    // nobody: it goes back to its pool instead.
    const std::int32_t held = _outputStorage ? _outputStorage->GetCount() : 0;
    if (_outputStorage) _outputStorage->PushObject(product, _recourcesJumpPower, _recourcesArrivalTime);
    if (!_outputStorage || _outputStorage->GetCount() == held) {
        product->Despawn();
        return;
    }
    engine().Cues().Raise(engine::Cue::ProductOut, _outputStorage->transform().Position(), 0,
                          static_cast<std::int32_t>(product->ConsumableType()));
    engine().Trace().Emit(engine::trace::Produce, {{"fabric", gameObject().Path()}, {"kind", ConsumableTypeName(product->ConsumableType())}});
}

void BaseFabric::DespawnAll(std::vector<BaseCarriedObject*>& items) {
    std::vector<BaseCarriedObject*> leaving;
    // The caller's list is emptied before the first Despawn(), so code reached from there no
    // longer finds items that are on their way out. Entries must not be null.
    leaving.swap(items);
    for (BaseCarriedObject* item : leaving) item->Despawn();
}

// ---- authoring

void AddFabricAuthoringRules(engine::ComponentRegistry& registry) {
    registry.AddRule<BaseFabric>("a fabric names its output storage and the storage of every input",
                                 [](BaseFabric& fabric, engine::AuthoringContext& context) {
                                     if (!fabric._outputStorage) context.Error("_outputStorage", "no output storage");
                                     // The loop goes on after an error, so one check reports every
                                     // input that lacks a storage, each by its index from 0.
                                     for (std::size_t i = 0; i < fabric._inputStorageInfos.size(); ++i) {
                                         if (fabric._inputStorageInfos[i].InputStorage()) continue;
                                         context.Error("_inputStorageInfos",
                                                       "input " + std::to_string(i) + " has no _inputStorage");
                                     }
                                 });
}
