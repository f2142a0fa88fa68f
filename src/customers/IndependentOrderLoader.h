// The self-service checkout: customers arrive with their goods picked, wait in
// the checkout's line (_queue), and are packed while a trader (the player or a
// cashier) stands at the checkout.
//
// A customer of this checkout's line stepping in gets the checkout's money
// pile and turns to the counter; as soon as one inside is ready and a trader
// is present, the trade routine packs every customer inside, in order: it
// recounts the customer's lines from zero, moves its carried goods one by one
// into its box (the customer pays when the last lands) and raises
// CompletedQuestEvent, which restarts the customer generator. A trader
// walking away does not stop packing that has begun, but when the last one
// has gone a customer still turning waits for the next trader; a further customer
// becoming ready restarts the routine over everybody inside, recounting the
// one being packed from the goods still on its stack. The checkout registers
// itself in AvailableOrderLoaders when created; every shelf that opens
// restarts spawning.
#pragma once

#include <cstddef>
#include <vector>

#include "customers/AvailableOrderLoaders.h"
#include "customers/Consumer.h"
#include "customers/AvailableShelfs.h"
#include "customers/OrderLoader.h"

class ConsumersQueue;
class ITrader;

class IndependentOrderLoader : public OrderLoader {
public:
    void Constructor(AvailableOrderLoaders* loaders, AvailableShelfs* shelfs);
    void Inject(engine::Container& container) override;
    void Fields(engine::FieldVisitor& v) override;

    void AddConsumerInQueue(Consumer* consumer);
    ConsumersQueue* Queue() const { return _queue; }
    std::size_t QueueLength() const;
    const std::vector<ITrader*>& Traders() const { return _traders; }

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

protected:
    void Awake() override;
    void Start() override {}
    void OnDestroy() override;

    engine::Routine Trade() override;
    // Runs after a customer's goods are all in its box.
    virtual void AfterPacking(Consumer&) {}
    // Whether the checkout has anything to do for it: a customer without
    // order lines has paid already.
    virtual bool Packable(const Consumer& consumer) const { return !consumer.Orders().empty(); }

    ConsumersQueue* _queue = nullptr;
    AvailableOrderLoaders* _loaders = nullptr;
    AvailableShelfs* _shelfs = nullptr;
    std::vector<ITrader*> _traders;

private:
    static engine::Routine PackRoutine(IndependentOrderLoader* self);
    void StartTrade();
    void OnShelfOpened(BaseStorage& shelf);
    ITrader* TraderOf(engine::Collider& other) const;
    std::vector<Consumer*> _snapshot;
};

// The cash desk of restaurant levels: the same checkout, which also closes
// the purchase of a customer whose goods are all packed.
class IndependentTableOrderLoader : public IndependentOrderLoader {
protected:
    void AfterPacking(Consumer& consumer) override;
    bool Packable(const Consumer& consumer) const override;
};
