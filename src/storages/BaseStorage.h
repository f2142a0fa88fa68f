// BaseStorage: every place of a level that holds items (fabric inputs and
// outputs, shelves, car loaders, carts, tables, the cash desk, the money pile,
// the payment slot of a buy place).
//
// What it keeps:
//   - a bookkeeping counter, Count out of MaxCount, shown on an optional label
//     as "Count/MaxCount";
//   - the visible items, in one or more stacks filled in rotation: push k of an
//     empty storage goes to stack k mod n, and pops undo pushes last-in first-out
//     across all stacks;
//   - the gatherers in reach (Targets), kept by the subclass from its trigger
//     volume;
//   - two routines pacing every transfer. The gather routine ticks every
//     TimeOffset() while somebody is in reach and calls StartPut(); the put
//     routine asks CheckingEvent and, while it answers true, raises SuccessEvent
//     once every TimeOffset(). Subclasses subscribe one predicate and one action
//     in their creation step and move the items there.
//   - the usage positions where customers stand, and an optional queue.
//
// The base class never decides what moves where. Both waits are built once in
// the creation step from _timeOffset; changing _timeOffset later changes
// nothing unless a subclass rebuilds them.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "frame/coroutines/CoroutineObject.h"
#include "items/CarriedObjectsStack.h"
#include "items/ConsumableType.h"
#include "items/IItemHolder.h"
#include "platform/core/Component.h"
#include "platform/events/Event.h"
#include "platform/routines/Routine.h"
#include "upgrades/IUpgradable.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine
class BaseCarriedObject;
class BaseFabric;
class BaseGatherer;
class Consumer;
class ConsumersQueue;

class BaseStorage : public engine::Component, public IUpgradable, public IItemHolder {
public:
    using StackList = std::vector<std::unique_ptr<CarriedObjectsStack>>;

    ~BaseStorage() override;

    // The put routine's test; the last subscriber's answer counts.
    engine::PredicateEvent<> CheckingEvent;
    // Raised at the start of every base PushObject call.
    engine::Event<> PushEvent;
    // Raised on every put-routine step whose test answered true.
    engine::Event<> SuccessEvent;
    // Raised once when the test answers false and the put routine ends.
    engine::Event<> FailEvent;

    void Fields(engine::FieldVisitor& v) override;

    // ---- properties
    float TimeOffset() const { return _timeOffset; }
    virtual ::ConsumableType ConsumableType() const { return _consumableType; }
    BaseFabric* Fabric() const { return _fabric; }
    virtual bool IsFull() const { return Count() >= MaxCount(); }
    virtual bool IsEmpty() const { return Count() <= 0; }
    // The next push would find a place: Count is below MaxCount and the stack
    // it would go to is not full. MaxCount may promise more than the stacks
    // hold (a capacity upgrade does), so whoever takes an item from a carrier
    // to push it here asks this first, or the item would be held by nobody.
    virtual bool HasRoom() const;
    float JumpPower() const { return _jumpPower; }
    float JumpTime() const { return _jumpTime; }
    std::vector<BaseGatherer*>& Targets() { return _targets; }
    const std::vector<BaseGatherer*>& Targets() const { return _targets; }
    ConsumersQueue* Queue() const { return _queue; }
    StackList& Stacks() { return _stacks; }
    const StackList& Stacks() const { return _stacks; }
    void SetStacks(StackList stacks) { _stacks = std::move(stacks); }
    virtual std::int32_t Count() const { return _count; }
    // Every assignment refreshes the counter text.
    virtual void SetCount(std::int32_t count);
    virtual std::int32_t MaxCount() const { return _maxCount; }
    std::int32_t CurrentStackIndex() const { return _currentStackIndex; }
    const std::vector<engine::Transform*>& UsagePositions() const { return _usagePositions; }
    const std::vector<engine::Transform*>& AvaialbelUsagePositions() const { return _availablePositions; }
    // No put routine runs; StartPut() may start one.
    bool IsReady() const { return _isReady; }

    // ---- usage positions and queue
    virtual void ResetPositions();
    // Answers !IsFull() whatever the kind; tables ask their orders.
    virtual bool NeedConsumable(::ConsumableType consumable, bool isLoad);
    // A random available position, taken out of the available list; nullptr
    // when none is left. The last listed one is picked only when it is alone.
    virtual engine::Transform* GetPosition();
    // nullptr (and nothing queued) for a storage without a queue.
    virtual Consumer* GetConsumer();
    virtual void AddPosition(engine::Transform* pos);
    virtual void AddConsumer(Consumer* consumer);
    virtual bool HasAvailableUsagePosition();
    virtual bool HasAvailableQueuePosition();

    // ---- routines
    // (Re)starts the gather routine.
    void StartPutProcess();
    void StopPutProcess();
    // Starts the put routine unless one runs already.
    virtual void StartPut();
    virtual void StopPut();

    // ---- stack selection and transfers
    // The stack the next push goes to, counting it; nullptr when Count has
    // reached MaxCount. A full last stack is returned uncounted (it refuses).
    virtual CarriedObjectsStack* GetCurrentStackForPush();
    // The stack holding the item put last, uncounting it; the first stack,
    // uncounted, when the storage is empty.
    virtual CarriedObjectsStack* GetCurrentStackForPop();
    // nullptr when the storage holds nothing.
    virtual BaseCarriedObject* GetObject();
    virtual void PushObject(BaseCarriedObject* carriedObject, float jumpForce, float time);
    // One trace line per item a gatherer hands to this storage.
    void TracePut(const BaseGatherer& from, const BaseCarriedObject& item);
    // Items physically held, and the physical room, summed over the stacks.
    std::int32_t GetCount() const;
    std::int32_t GetMaxCount() const;
    // Every item of every stack.
    void VisitHeldItems(HeldItems& held) override;
    // False for a storage whose Count is books kept for items held elsewhere
    // (a counter's part): the frame check then does not hold Count to the stacks.
    virtual bool CountsItsStacks() const { return true; }
    // What its stacks should hold by its books: Count, unless Count counts
    // something else (a table counts deliveries, some of them eaten since).
    virtual std::int32_t ExpectedOnStacks() const { return Count(); }
    // The most items this storage's layout can ever hold, which a capacity
    // given by level data must not pass; unbounded for a storage that keeps
    // books for items held elsewhere or grows its places with its capacity.
    virtual std::int32_t RoomForCapacity() {
        return CountsItsStacks() ? GetMaxCount() : std::numeric_limits<std::int32_t>::max();
    }

    // ---- IUpgradable
    // Sets MaxCount only; subclasses needing more room resize their stacks.
    void UpgradeCapacity(std::int32_t newValue) override;
    void UpgradeSpeed(float speedValue) override;

protected:
    friend struct StorageTesting;  // tests configure storages without a scene file

    BaseStorage();

    virtual void SetConsumableType(::ConsumableType type) { _consumableType = type; }
    virtual void SetMaxCount(std::int32_t maxCount);
    // Wraps: below 0 becomes the last index, past the last becomes 0.
    void SetCurrentStackIndex(std::int32_t index);
    void SetUsagePositions(std::vector<engine::Transform*> positions) { _usagePositions = std::move(positions); }
    void SetQueue(ConsumersQueue* queue) { _queue = queue; }
    void SetIsReady(bool isReady) { _isReady = isReady; }
    CoroutineWrapper::CoroutineObject& GatherCoroutine() { return *_gatherCoroutine; }
    engine::Text* CounterText() const { return _counterText; }

    // The creation step; subclasses call it first, then subscribe their handlers.
    void Awake() override;
    virtual void SetCounterText(std::string text);

    // Take every stack's arrived items (or all its items), stack by stack.
    // Count and CurrentStackIndex are left as they are.
    std::vector<BaseCarriedObject*> GetAllArrived();
    std::vector<BaseCarriedObject*> GetAll();

    float _timeOffset = 0.1f;
    ::ConsumableType _consumableType = ::ConsumableType::Null;
    StackList _stacks;
    engine::Text* _counterText = nullptr;
    BaseFabric* _fabric = nullptr;
    float _jumpPower = 1.f;
    float _jumpTime = 0.1f;
    std::vector<engine::Transform*> _usagePositions;
    ConsumersQueue* _queue = nullptr;

private:
    static engine::Routine PutRoutine(BaseStorage* storage);
    static engine::Routine GatherRoutine(BaseStorage* storage);
    void RefreshCounter();

    std::unique_ptr<CoroutineWrapper::CoroutineObject> _offsetBetweenPut;
    engine::WaitForSeconds _waiter{0.1f};
    std::unique_ptr<CoroutineWrapper::CoroutineObject> _gatherCoroutine;
    engine::WaitForSeconds _gatherWaiter{0.1f};
    std::vector<BaseGatherer*> _targets;
    std::int32_t _count = 0;
    std::int32_t _maxCount = 0;
    std::int32_t _currentStackIndex = 0;
    std::vector<engine::Transform*> _availablePositions;
    bool _isReady = true;
};
