// The carrier of a self-service customer, who may push a shopping cart.
//
// With a cart, whatever the customer receives sits both in its own stack and
// in the cart, where it is shown; a give-away takes one out of each. Without
// one the customer carries everything in its arms. Each landing on its own
// stack raises GatherEvent(Null) twice, and each landing in the cart once.
#pragma once

#include "gatherers/ConsumerGatherer.h"

class CartStorage;

class IndependentConsumerGatherer : public ConsumerGatherer {
public:
    void Fields(engine::FieldVisitor& v) override;

    CartStorage* Cart() const { return _storage; }

    using ConsumerGatherer::Gather;
    void Gather(BaseCarriedObject* item) override;
    BaseCarriedObject* PutEndObject() override;

    // Shows the cart.
    void StartQuest() override;
    // Hides the cart.
    void CompleteQuest() override;
    void OnSpawned() override;
    // What the cart shows is the cart's to name; the arms hold the rest.
    void VisitHeldItems(HeldItems& held) override;

protected:
    void Awake() override;

    CartStorage* _storage = nullptr;
};
