// The milk barn: the cows eat the feed brought in and give milk. The input
// items fly in as at every fabric; while the cows eat, feed i is shown and
// cow i's animator has "IsEat" set; then the milk jumps out into the output.
//
// Each arrived item goes back to its pool as soon as its own shrinking ends.
// _cowsAnimators must list at least as many cows as _eatingWheals has feeds
// (a scene-file check); a feed without a cow is shown all the same.
#pragma once

#include <vector>

#include "items/BaseCarriedObject.h"
#include "items/CarriedGoods.h"
#include "production/BaseFabric.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

class MilkFabric final : public BaseFabric {
public:
    using BaseFabric::Constructor;
    void Constructor(BaseCarriedObject::Factory<CarriedMilk> factory) { _carriedMilkFactory = factory; }
    void Inject(engine::Container& container) override;

    void Fields(engine::FieldVisitor& v) override;

    const std::vector<BaseCarriedObject*>& ArrivedObjects() const { return _arrivedObjects; }
    // The feed taken in; feed being eaten is held by its shrinking tween alone.
    void VisitHeldItems(HeldItems& held) override {
        for (const BaseCarriedObject* item : _arrivedObjects) held.Item(item, "input taken in");
    }

protected:
    friend struct FabricTesting;
    friend void AddMilkFabricAuthoringRules(engine::ComponentRegistry& registry);

    void Awake() override;
    void AbandonCycle() override;
    void DoArriveAction(std::int32_t currentStorageIndex) override;
    void DoProduceAction() override;
    void DoAfterProduceAction(engine::Transform* endPosition) override;

private:
    void SetEating(bool eating);

    float _scalingDuration = 0.2f;
    float _scalingValue = 0.f;
    std::vector<engine::GameObject*> _eatingWheals;
    std::vector<engine::Animator*> _cowsAnimators;
    BaseCarriedObject::Factory<CarriedMilk> _carriedMilkFactory;
    std::vector<BaseCarriedObject*> _arrivedObjects;
};

void AddMilkFabricAuthoringRules(engine::ComponentRegistry& registry);
