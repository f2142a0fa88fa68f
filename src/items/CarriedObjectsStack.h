// The ordered, capacity-limited pile of carried items one holder shows.
//
// Storages embed one or more plain stacks; every gatherer embeds a
// GathererObjectsStack, which piles items by their own heights instead of a
// fixed offset. Index 0 is the bottom. A pushed item counts at once but jumps
// into place over `time` seconds; it "arrives" (PlaceOnPosisitionEvent, then the
// arrived list) when the jump ends. Refused operations do nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "items/ConsumableType.h"
#include "platform/events/Event.h"
#include "platform/math/Vector.h"
#include "platform/routines/Routine.h"
#include "platform/tween/TweenManager.h"

namespace engine {
class FieldVisitor;
class Transform;
}
class BaseCarriedObject;
class CarriedMaxIdentifier;

class CarriedObjectsStack {
public:
    // The most items a scene may give one stack room for.
    static constexpr std::int32_t kLargestStack = 1000;

    CarriedObjectsStack() = default;
    CarriedObjectsStack(const CarriedObjectsStack&) = delete;
    CarriedObjectsStack& operator=(const CarriedObjectsStack&) = delete;
    virtual ~CarriedObjectsStack() = default;

    // ---- set-up (scene fields, as a record inside the owner's fields)
    void Fields(engine::FieldVisitor& v);
    void Configure(engine::Transform* startPoint, engine::Vector3 offset, std::int32_t maxSize = 0,
                   CarriedMaxIdentifier* maxIdentifier = nullptr, engine::Transform* maxIdentifierTarget = nullptr);
    void Init();
    void Init(std::int32_t maxSize);
    void UpgradeCapacity(std::int32_t maxSize);

    // ---- adding and removing
    void Push(BaseCarriedObject* item, float jumpForce, float time);
    BaseCarriedObject* Pop();
    BaseCarriedObject* GetItemOfType(::ConsumableType type);
    void Clear();
    std::vector<BaseCarriedObject*> GetAll();
    std::vector<BaseCarriedObject*> GetAllArrived();

    // ---- queries
    bool HasItemOfType(::ConsumableType type) const;
    std::int32_t GetCountOf(::ConsumableType type) const;
    std::int32_t Count() const { return static_cast<std::int32_t>(_consumableObjects.size()); }
    bool IsFull() const { return Count() == _maxSize; }
    bool IsEmpty() const { return Count() == 0; }
    std::int32_t MaxSize() const { return _maxSize; }
    std::int32_t CurrentPlaceIndex() const { return _currentPlaceIndex; }
    const std::vector<BaseCarriedObject*>& ConsumableObjects() const { return _consumableObjects; }
    const std::vector<BaseCarriedObject*>& ArrivedConsumableObject() const { return _arrivedConsumableObjects; }
    engine::Transform* StartPoint() const { return _startPoint; }
    void SetStartPoint(engine::Transform* startPoint) { _startPoint = startPoint; }
    engine::Vector3 Offset() const { return _offset; }
    CarriedMaxIdentifier* MaxIdentifier() const { return _maxIdentefier; }
    engine::Transform* MaxIdentifierTarget() const { return _maxIdentifierTarget; }

    engine::Event<BaseCarriedObject*> SuccessPushEvent;
    engine::Event<BaseCarriedObject*> PlaceOnPosisitionEvent;

protected:
    // Jump placement of a newly pushed item.
    virtual void PlaceOnThePosition(BaseCarriedObject& item, float jumpPower, float time);
    // Instant re-layout of an item at place `positionCount`.
    virtual void PlaceOnThePosition(BaseCarriedObject& item, std::int32_t positionCount);
    void TakeObject(BaseCarriedObject& item, engine::Vector3 target, float jumpPower, float time);
    void ParentUnderStartPoint(BaseCarriedObject& item) const;

    std::int32_t _maxSize = 0;
    engine::Transform* _startPoint = nullptr;
    CarriedMaxIdentifier* _maxIdentefier = nullptr;
    engine::Transform* _maxIdentifierTarget = nullptr;
    engine::Vector3 _offset{};

private:
    static engine::Routine Land(CarriedObjectsStack* stack, BaseCarriedObject* item, float time);
    void OnLanded(BaseCarriedObject& item);
    void ReserveCapacity();
    void HideLabel();
    void ShowLabel();
    void Forget(BaseCarriedObject& item);

    std::int32_t _currentPlaceIndex = 0;
    std::vector<BaseCarriedObject*> _consumableObjects;
    std::vector<BaseCarriedObject*> _arrivedConsumableObjects;
    // The item whose jump is being set up inside Push: an instant jump lands
    // before the item is appended, and must still arrive.
    BaseCarriedObject* _placing = nullptr;
    engine::TweenHandle _labelLookAt;
};
