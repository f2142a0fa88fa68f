// The standard fabric: taken input items jump into the building and shrink
// away; the product, a new T from the level's pool, jumps out into the
// output storage. How the building looks while it works is TurnAnimaion's,
// switched on as the inputs are taken and off as the product comes out.
//
// The shrinking items go back to their pools _scalingDuration after the
// production wait begins. Should the next cycle's items start shrinking
// before that, the earlier ones go at once, so no item is ever left behind.
#pragma once

#include <memory>
#include <vector>

#include "frame/coroutines/Timer.h"
#include "items/BaseCarriedObject.h"
#include "platform/container/Container.h"
#include "platform/core/Engine.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/tween/TweenManager.h"
#include "production/BaseFabric.h"

template <class T>
class BaseJumpFabric : public BaseFabric {
public:
    using BaseFabric::Constructor;
    void Constructor(BaseCarriedObject::Factory<T> factory) { _factory = factory; }
    void Inject(engine::Container& container) override {
        BaseFabric::Inject(container);
        Constructor(ProductFactory<T>(container));
    }

    void Fields(engine::FieldVisitor& v) override {
        BaseFabric::Fields(v);
        v.Field("_scalingDuration", _scalingDuration);
        v.Field("_scalingValue", _scalingValue);
    }

    // The input items taken in the current cycle.
    const std::vector<BaseCarriedObject*>& ArrivedObjects() const { return _arrivedObjects; }
    void VisitHeldItems(HeldItems& held) override {
        for (const BaseCarriedObject* item : _arrivedObjects) held.Item(item, "input taken in");
        for (const BaseCarriedObject* item : _shrinkingObjects) held.Item(item, "input used up");
    }

protected:
    friend struct FabricTesting;

    const BaseCarriedObject::Factory<T>& Factory() const { return _factory; }

    void Awake() override {
        BaseFabric::Awake();
        _scalingTimer = std::make_unique<CoroutineWrapper::Timer>(
            *this, [this] { DespawnAll(_shrinkingObjects); }, _scalingDuration, false);
        // Virtual: a subclass's own hooks are the ones called.
        ArriveEvent.Subscribe(this, &BaseJumpFabric::DoArriveAction);
        ProduceEvent.Subscribe(this, &BaseJumpFabric::DoProduceAction);
        AfterProduceEvent.Subscribe(this, &BaseJumpFabric::DoAfterProduceAction);
        TurnAnimaion(false);
    }

    void OnDisable() override {
        BaseFabric::OnDisable();
        if (!IsDestroyed()) DespawnAll(_shrinkingObjects);  // their timer has just been stopped
    }

    void AbandonCycle() override {
        DespawnAll(_arrivedObjects);
        TurnAnimaion(false);
    }

    void DoArriveAction(std::int32_t currentStorageIndex) override {
        if (BaseCarriedObject* item = JumpInFromInput(currentStorageIndex)) _arrivedObjects.push_back(item);
        TurnAnimaion(true);
    }

    void DoProduceAction() override {
        if (_scalingTimer->IsProcessing()) DespawnAll(_shrinkingObjects);
        _shrinkingObjects.swap(_arrivedObjects);
        _arrivedObjects.clear();
        for (BaseCarriedObject* item : _shrinkingObjects) {
            engine().Tweens().Scale(item->transform(), _scalingValue, _scalingDuration);
        }
        _scalingTimer->Start();
    }

    void DoAfterProduceAction(engine::Transform* endPosition) override {
        PushProduct(Spawn(), endPosition);
        TurnAnimaion(false);
    }

    // A new product from the factory; nullptr when the level has no pool of T.
    virtual T* Spawn() { return _factory.Create(); }
    virtual void TurnAnimaion(bool state) = 0;

    float _scalingDuration = 0.2f;
    float _scalingValue = 0.f;

private:
    BaseCarriedObject::Factory<T> _factory;
    std::vector<BaseCarriedObject*> _arrivedObjects;
    std::vector<BaseCarriedObject*> _shrinkingObjects;
    std::unique_ptr<CoroutineWrapper::Timer> _scalingTimer;
};
