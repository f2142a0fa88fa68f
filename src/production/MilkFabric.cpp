/*
 * Runs the milk barn's cycle through three handlers that Awake hooks to the base fabric's events.
 * Arriving items collect in _arrivedObjects, production shrinks them away and turns the eating
 * display on, and the step after production turns it off and pushes out a new milk item.
 * AbandonCycle undoes a cycle dropped midway by despawning what is still listed and stopping the
 * eating.
 */
#include "production/MilkFabric.h"

#include "platform/animation/Animator.h"
#include "platform/container/Container.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/tween/TweenManager.h"

void MilkFabric::Inject(engine::Container& container) {
    BaseFabric::Inject(container);
    Constructor(ProductFactory<CarriedMilk>(container));
}

void MilkFabric::Fields(engine::FieldVisitor& v) {
    BaseFabric::Fields(v);
    v.Field("_scalingDuration", _scalingDuration);
    v.Field("_scalingValue", _scalingValue);
    v.Field("_eatingWheals", _eatingWheals);
    v.Field("_cowsAnimators", _cowsAnimators);
}

void MilkFabric::Awake() {
    BaseFabric::Awake();
    ArriveEvent.Subscribe(this, &MilkFabric::DoArriveAction);
    ProduceEvent.Subscribe(this, &MilkFabric::DoProduceAction);
    AfterProduceEvent.Subscribe(this, &MilkFabric::DoAfterProduceAction);
}

void MilkFabric::AbandonCycle() {
    DespawnAll(_arrivedObjects);
    SetEating(false);
}

void MilkFabric::DoArriveAction(std::int32_t currentStorageIndex) {
    // A null from JumpInFromInput is not stored, so the later loops can use each entry without a
    // check.
    if (BaseCarriedObject* item = JumpInFromInput(currentStorageIndex)) _arrivedObjects.push_back(item);
}

void MilkFabric::DoProduceAction() {
    for (BaseCarriedObject* item : _arrivedObjects) {
        // The callback captures the item pointer by value, so it does not depend on the list that
        // is cleared below.
        engine().Tweens().Scale(item->transform(), _scalingValue, _scalingDuration).OnComplete([item] { item->Despawn(); });
    }
    // From here the tween returns the items; left in the list, they would be despawned a second
    // time by AbandonCycle.
    _arrivedObjects.clear();
    SetEating(true);
}

void MilkFabric::DoAfterProduceAction(engine::Transform* endPosition) {
    SetEating(false);
    PushProduct(_carriedMilkFactory.Create(), endPosition);
}

void MilkFabric::SetEating(bool eating) {
    for (std::size_t i = 0; i < _eatingWheals.size(); ++i) {
        if (_eatingWheals[i]) _eatingWheals[i]->SetActive(eating);
        // With 3 feeds and 2 cows, feed 2 is still switched while the animator lookup is skipped.
        if (i < _cowsAnimators.size() && _cowsAnimators[i]) _cowsAnimators[i]->SetBool("IsEat", eating);
    }
}

void AddMilkFabricAuthoringRules(engine::ComponentRegistry& registry) {
    registry.AddRule<MilkFabric>("a milk barn has a cow for every feed", [](MilkFabric& barn,
                                                                           engine::AuthoringContext& context) {
        // Extra cows pass the check, though SetEating counts by feeds and leaves them alone.
        if (barn._cowsAnimators.size() >= barn._eatingWheals.size()) return;
        context.Error("_cowsAnimators", std::to_string(barn._cowsAnimators.size()) + " cows for " +
                                            std::to_string(barn._eatingWheals.size()) + " feeds");
    });
}
