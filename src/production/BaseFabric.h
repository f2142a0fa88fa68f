// A production building: it turns the items of its input loaders into one
// item of its output kind per cycle and drops it into its output storage.
//
// The cycle (the production routine): when every input holds enough items,
// take them (ArriveEvent once per item, with the input's index), wait
// _recourcesArrivalTime while they fly in, raise ProduceEvent, wait the
// production time (_produceTime / speed), raise AfterProduceEvent with
// EndPosition(), then become ready and try the next cycle at once.
//
// Nothing runs on a timer of its own: the input loaders call StartProduce()
// after every item loaded, the output storage after every take step, and the
// upgrader through UpgradeCapacity. StartProduce() starts a cycle only when
// none runs (IsReady) and the output has room. Until the upgrader has set the
// capacities, the storages hold nothing and the output counts as full.
//
// Subclasses show the cycle through the three hooks, which they subscribe to
// the three events in their creation step; BaseJumpFabric<T> is the standard
// one. The helpers JumpInFromInput and PushProduct are the item flow they share.
//
// A fabric whose object is deactivated in the middle of a cycle gives the
// cycle up: the items it had taken go back to their pools, it is ready again,
// and when it is active again it tries a new cycle at once.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "frame/coroutines/CoroutineObject.h"
#include "items/BaseCarriedObject.h"
#include "items/IItemHolder.h"
#include "platform/container/Container.h"
#include "platform/core/Component.h"
#include "platform/events/Event.h"
#include "platform/routines/Routine.h"
#include "production/InputStorageInfo.h"
#include "upgrades/IUpgradable.h"

namespace engine {
class ComponentRegistry;
class Container;
class Transform;
}  // namespace engine
class AvailableConsumables;
class BaseCarriedObject;
class BaseStorage;

class BaseFabric : public engine::Component, public IUpgradable, public IItemHolder {
public:
    // Inputs taken in for the cycle under way; subclasses that keep them name them.
    void VisitHeldItems(HeldItems&) override {}
    ~BaseFabric() override;

    // Once for every item to be taken, with the index of its input.
    engine::Event<std::int32_t> ArriveEvent;
    // When the production wait begins.
    engine::Event<> ProduceEvent;
    // When the production wait ends, with EndPosition().
    engine::Event<engine::Transform*> AfterProduceEvent;

    void Constructor(AvailableConsumables* availableConsumables) { _allAvailableConsumables = availableConsumables; }
    void Inject(engine::Container& container) override;

    // The level's factory of the product class T. A fabric in a level without
    // a pool of its product would work its cycle and make nothing: the level is
    // refused instead, naming the missing pool.
    template <class T>
    static BaseCarriedObject::Factory<T> ProductFactory(engine::Container& container) {
        if (auto* factory = container.TryResolve<BaseCarriedObject::Factory<T>>()) return *factory;
        throw std::runtime_error(std::string("the level has no pool of ") + T::ClassName +
                                 ", this fabric's product (give an item-pool installer its template)");
    }

    // True when no cycle is in progress.
    bool IsReady() const { return _isReady; }
    BaseStorage* OutputStorage() const { return _outputStorage; }
    // How long the production wait of the next cycle lasts; 0 until the speed is first set.
    float ProduceSeconds() const { return _produceWaiter ? _produceWaiter->seconds : 0.f; }
    // The object running the production routine; a subclass may put its own in.
    CoroutineWrapper::CoroutineObject* ProductionCoroutine() const { return _productionCoroutine.get(); }
    void SetProductionCoroutine(std::unique_ptr<CoroutineWrapper::CoroutineObject> coroutine) {
        _productionCoroutine = std::move(coroutine);
    }

    // ---- IUpgradable
    // Production time becomes _produceTime / newSpeedValue from the next cycle
    // on; a running wait is not shortened. A speed of 0 or less is refused.
    void UpgradeSpeed(float newSpeedValue) override;
    // The output, then every input, get the new capacity; then a cycle is tried.
    void UpgradeCapacity(std::int32_t newCapacityValue) override;

    // Registers the output's kind with the level's goods on offer.
    virtual void Build();
    // Starts (restarts) the production routine if ready and the output has room.
    virtual void StartProduce();

    void Fields(engine::FieldVisitor& v) override;

protected:
    friend struct FabricTesting;  // tests set scene fields without a scene file
    friend void AddFabricAuthoringRules(engine::ComponentRegistry& registry);
    friend class FabricUpgrader;  // checks its capacity table against the storages' room

    BaseFabric();

    // Inputs a scene must give the fabric.
    virtual std::size_t FewestInputs() const { return 1; }
    // Where the product is placed: the first input's end position.
    virtual engine::Transform* EndPosition() const;
    // The creation step: ready, the routine object and the arrival wait.
    void Awake() override;
    // Before the first frame: Build().
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // The three hooks; every fabric of the game overrides all three. They have
    // empty bodies so that a stand-in fabric (a storage test's) needs none.
    virtual void DoArriveAction(std::int32_t /*currentStorageIndex*/) {}
    virtual void DoProduceAction() {}
    virtual void DoAfterProduceAction(engine::Transform* /*endPosition*/) {}
    // Called when a cycle is given up by deactivation: drop what it had taken.
    virtual void AbandonCycle() {}
    // One cycle.
    virtual engine::Routine Production();

    void InvokeArriveEvent(std::int32_t index) { ArriveEvent.Invoke(index); }
    void InvokeProduceEvent() { ProduceEvent.Invoke(); }
    void InvokeAfterProduceEvent() { AfterProduceEvent.Invoke(EndPosition()); }

    float RecourcesArrivalTime() const { return _recourcesArrivalTime; }
    float RecourcesJumpPower() const { return _recourcesJumpPower; }
    const std::vector<InputStorageInfo>& InputStorageInfos() const { return _inputStorageInfos; }
    const engine::WaitForSeconds& ArriveWaiter() const { return _arriveWaiter; }
    // Empty until the speed is first set.
    const std::optional<engine::WaitForSeconds>& ProduceWaiter() const { return _produceWaiter; }
    void SetIsReady(bool isReady) { _isReady = isReady; }

    // Takes one item from input `index` and jumps it (world space, in-out
    // quintic) to that input's end position; nullptr when the input is empty.
    BaseCarriedObject* JumpInFromInput(std::int32_t index);
    // Places the product at `at` (the fabric itself when empty), pushes it into
    // the output storage with the flight of the inputs and records it in the
    // run trace. A missing product (no pool for it in the level) does nothing.
    void PushProduct(BaseCarriedObject* product, engine::Transform* at);
    // Returns items to their pools and empties the list.
    static void DespawnAll(std::vector<BaseCarriedObject*>& items);

    float _produceTime = 1.f;
    float _recourcesArrivalTime = 0.5f;
    float _recourcesJumpPower = 1.f;
    std::vector<InputStorageInfo> _inputStorageInfos;
    BaseStorage* _outputStorage = nullptr;
    AvailableConsumables* _allAvailableConsumables = nullptr;

private:
    bool InputsSuffice() const;

    std::unique_ptr<CoroutineWrapper::CoroutineObject> _productionCoroutine;
    engine::WaitForSeconds _arriveWaiter{0.5f};
    std::optional<engine::WaitForSeconds> _produceWaiter;
    bool _isReady = true;
    bool _cycleAbandoned = false;
};

// Scene-file checks of the fabrics' fields.
void AddFabricAuthoringRules(engine::ComponentRegistry& registry);
