// The sink items vanish into: a level's trash bin, and the inside of the box a
// counter customer holds.
//
// As a bin: while the player, or a worker heading there to throw leftovers
// away (BaseWorkerAI::GoingToTrashcan), stands in its volume, the top item of
// their stack flies in every _timeOffset seconds, whatever its kind, until the
// stack is empty. As a box: CarriedBox hands goods in with PutWithDespawn and
// empties it with Clear.
//
// A thrown item is parented to _endPoint, shrinks to _scaleInside and jumps in
// over _arriveTime; on landing the item shown before it goes back to its pool
// (so only the last one is ever seen inside), then OnArriveEvent and
// PutItemEvent are raised. The bin counts nothing and has no capacity.
#pragma once

#include <memory>
#include <vector>

#include "frame/coroutines/CoroutineObject.h"
#include "items/IItemHolder.h"
#include "platform/core/Component.h"
#include "platform/events/Event.h"
#include "platform/math/Vector.h"
#include "platform/routines/Routine.h"
#include "platform/tween/TweenManager.h"

class BaseCarriedObject;
class BaseGatherer;

class Trashcan : public engine::Component, public IItemHolder {
public:
    // The item shown inside; items still jumping in are held by their flights.
    void VisitHeldItems(HeldItems& held) override {
        for (const BaseCarriedObject* item : _prevCarrieds) held.Item(item, "inside");
    }
    Trashcan();
    ~Trashcan() override;

    engine::Event<> OnArriveEvent;
    engine::Event<> PutItemEvent;

    void Fields(engine::FieldVisitor& v) override;
    void OnTriggerStay(engine::Collider& other) override;

    // Throws the target's next item unless a throw is still pausing.
    void StartPut();
    void PutWithDespawn(BaseCarriedObject* carried);
    // Every item shown inside back to its pool.
    void Clear();

    // The items shown inside: the one that landed last, if any.
    const std::vector<BaseCarriedObject*>& PrevCarrieds() const { return _prevCarrieds; }
    bool IsReady() const { return _isReady; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    static engine::Routine PutRoutine(Trashcan* trashcan);
    void Arrive(BaseCarriedObject* carried);

    float _arriveTime = 0.3f;
    float _jumpPower = 1.f;
    float _timeOffset = 0.1f;
    engine::Transform* _endPoint = nullptr;
    engine::Vector3 _scaleInside{0.5f, 0.5f, 0.5f};
    engine::Vector3 _offsetForRotatedObjects{};

    std::vector<BaseCarriedObject*> _prevCarrieds;
    BaseGatherer* _target = nullptr;
    std::unique_ptr<CoroutineWrapper::CoroutineObject> _putCoroutine;
    engine::WaitForSeconds _waiter{0.1f};
    bool _isReady = true;
    // Items still flying in; their landings must not outlive the bin.
    std::vector<engine::SequenceHandle> _flights;
};
