// A customer: a pooled NPC that walks in, wants a few goods, has them packed
// into its box at a counter, pays and walks out.
//
// It drives three collaborators on its own object: an NPCMover (walking), a
// ConsumerGatherer (its carried stack, its copy of the orders, the bubble) and
// a CarriedBox (where packed goods vanish). Life cycle:
//   spawned      handlers of an earlier life are gone, box hidden at its place,
//                one ordinary model shown, Cost 0, MoneyBost 1;
//   walking      somebody sets the mover's target; StartQuest(orders, pile)
//                makes the next arrival turn it to the target's rotation over
//                _rotationDuration, and then it is ready (PrepareForTradeEvent);
//   packing      each AddConsumable adds MoneyBost x price (truncated) to Cost,
//                throws the item into the box and counts it; when the customer's
//                own stack is empty after an item, GoingPayEvent is raised and
//                payment waits for that last item to land in the box;
//   paying       orders back to their pool, Cost paid as bills onto the pile,
//                the lid closes; once shut the box goes onto the customer's
//                stack, which raises CompletedQuestEvent exactly once;
//   leaving      whoever holds the customer sends it out; Despawn() on arrival.
//
// Trace: `customer` on spawn by a generator, `order` per line adopted, `pay`
// with the amount and the pile, `leave` when done. Each customer is named by
// Id(): its pool object's name and its index in that pool, stable from run to
// run.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "items/ConsumableType.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/events/Event.h"
#include "platform/math/Vector.h"
#include "platform/pool/ObjectPool.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine
namespace CoroutineWrapper {
class Timer;
}
class BaseCarriedObject;
class CarriedBox;
class ConsumerGatherer;
class MoneyStorage;
class NPCMover;
class Order;

class Consumer : public engine::Component, public engine::IPoolable {
public:
    // Hands out spawned customers from the level's pool of them.
    class Factory {
    public:
        Factory() = default;
        explicit Factory(engine::ObjectPool& pool) : pool_(&pool) {}
        Consumer* Create() const;
        engine::ObjectPool* Pool() const { return pool_; }

    private:
        engine::ObjectPool* pool_ = nullptr;
    };

    Consumer();
    ~Consumer() override;

    engine::Event<Consumer*> GoingPayEvent;
    engine::Event<Consumer*> CompletedQuestEvent;
    engine::Event<> PrepareForTradeEvent;
    // Raised when its pool takes it back (the level going, or a reuse) before
    // it has left: whoever still holds it (a line, its generator) forgets it.
    engine::Event<Consumer*> TakenBackEvent;

    void Fields(engine::FieldVisitor& v) override;

    NPCMover* Mover() const { return _mover; }
    ConsumerGatherer* Gatherer() const { return _gatherer; }
    CarriedBox* Box() const { return _box; }
    // Where its bills go; nullptr once that pile is gone.
    ::MoneyStorage* MoneyStorage() const { return _moneyStorage.Get(); }
    const std::vector<Order*>& Orders() const { return _orders; }
    engine::ObjectPool* Pool() const { return _pool; }
    engine::GameObject* CurrentModel() const { return _currentModel; }
    bool IsReady() const { return _isReady; }
    std::int32_t Cost() const { return _cost; }
    float MoneyBost() const { return _moneyBost; }
    void SetMoneyBost(float value) { _moneyBost = value; }
    // Pool object name + "#" + index in the pool; the object's name outside a pool.
    const std::string& Id() const { return _id; }

    virtual void StartQuest(std::vector<Order*> orders, ::MoneyStorage* moneyStorage);
    virtual void StartQuest(std::vector<Order*> orders);
    bool IsComplete() const;
    bool NeedConsumableOfType(::ConsumableType kind) const;
    virtual void AddConsumable(BaseCarriedObject* item);
    virtual void CompleteQuest();
    void ConvertToVipConsumer();
    virtual void Despawn();

    void OnSpawned(engine::ObjectPool& pool) override;
    void OnDespawned() override;

protected:
    friend struct CustomersTesting;

    void Awake() override;

    void RotateToTrade();
    virtual void PrepareForTrade();
    virtual void GatherBox();
    void InvokeCompleteQuestEvent(::ConsumableType kind);
    void InvokeGoingPayEvent();
    void ClearOrders();
    void SetCustomerModel(engine::GameObject* model);
    // The box back on the customer at its first local place, hidden.
    void ResetBox();
    void ForgetMoverHandlers();
    void SetAnimators(engine::Animator* animator);
    void TraceOrders() const;
    void CloseQuestHandlers();

    NPCMover* _mover = nullptr;
    CarriedBox* _box = nullptr;
    float _rotationDuration = 0.3f;
    ConsumerGatherer* _gatherer = nullptr;
    std::vector<engine::GameObject*> _customerModels;
    engine::Animator* _baseCustomerAnimator = nullptr;
    std::vector<engine::GameObject*> _vipCustomerModels;
    std::vector<engine::Animator*> _vipCustomerAnimators;

    engine::ObjectPool* _pool = nullptr;
    // Handed over by the counter of each visit; the pile may go before a pooled customer.
    engine::Handle<::MoneyStorage> _moneyStorage;
    engine::GameObject* _currentModel = nullptr;
    std::vector<Order*> _orders;
    engine::Vector3 _startBoxPos{};
    bool _isReady = false;
    std::int32_t _cost = 0;
    float _moneyBost = 1.f;
    std::unique_ptr<CoroutineWrapper::Timer> _prepareForTradeTimer;
    engine::EventToken _boxPickupToken = 0;
    std::string _id;
};
