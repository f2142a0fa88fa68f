#include "items/CarriedObjectsStack.h"

#include <algorithm>

#include "items/BaseCarriedObject.h"
#include "items/CarriedMaxIdentifier.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/tween/TweenManager.h"

namespace {
engine::TweenManager& TweensOf(BaseCarriedObject& item) { return item.engine().Tweens(); }
}  // namespace

void CarriedObjectsStack::Configure(engine::Transform* startPoint, engine::Vector3 offset, std::int32_t maxSize,
                                    CarriedMaxIdentifier* maxIdentifier, engine::Transform* maxIdentifierTarget) {
    _startPoint = startPoint;
    _offset = offset;
    _maxSize = maxSize;
    _maxIdentefier = maxIdentifier;
    _maxIdentifierTarget = maxIdentifierTarget;
}

void CarriedObjectsStack::Fields(engine::FieldVisitor& v) {
    v.Field("_maxSize", _maxSize, engine::Range{0, kLargestStack});
    // Items are parented to it and laid out from it.
    v.Field("_startPoint", _startPoint, engine::Required{});
    v.Field("_maxIdentefier", _maxIdentefier);
    // A full label needs the point it turns to; a stack without a label needs none.
    if (_maxIdentefier)
        v.Field("_maxIdentifierTarget", _maxIdentifierTarget, engine::Required{});
    else
        v.Field("_maxIdentifierTarget", _maxIdentifierTarget);
    v.Field("_offset", _offset);
}

void CarriedObjectsStack::Init() {
    _currentPlaceIndex = 0;
    _consumableObjects.clear();
    _arrivedConsumableObjects.clear();
    ReserveCapacity();
}

void CarriedObjectsStack::ReserveCapacity() {
    // Room for a full stack up front, so filling it in play never grows the lists.
    // Capped: a capacity far beyond any pile shown is not worth holding memory for.
    constexpr std::int32_t kMostReserved = 1024;
    const auto room = static_cast<std::size_t>(std::clamp(_maxSize, 0, kMostReserved));
    _consumableObjects.reserve(room);
    _arrivedConsumableObjects.reserve(room);
    if (_startPoint) _startPoint->ReserveChildren(room);
}

void CarriedObjectsStack::Init(std::int32_t maxSize) {
    _maxSize = maxSize;
    Init();
}

void CarriedObjectsStack::UpgradeCapacity(std::int32_t maxSize) {
    _maxSize = maxSize;
    ReserveCapacity();
    HideLabel();
}

void CarriedObjectsStack::Push(BaseCarriedObject* item, float jumpForce, float time) {
    if (!item || _currentPlaceIndex >= _maxSize) return;
    HideLabel();
    SuccessPushEvent.Invoke(item);
    _placing = item;
    PlaceOnThePosition(*item, jumpForce, time);
    _placing = nullptr;
    _consumableObjects.push_back(item);
    _currentPlaceIndex += 1;
    if (_currentPlaceIndex == _maxSize && _maxIdentefier) ShowLabel();
}

void CarriedObjectsStack::ShowLabel() {
    CarriedMaxIdentifier& label = *_maxIdentefier;
    PlaceOnThePosition(label, Count() - 1);
    label.gameObject().SetActive(true);
    if (!_maxIdentifierTarget) return;
    // A plain stack's re-layout leaves tweens running; without this every
    // fill would add another endless look-at to the label. Only the look-at
    // goes: a gatherer stack's re-layout has just started the label's own tweens.
    _labelLookAt.Kill();
    _labelLookAt = TweensOf(label).LookAt(label.transform(), _maxIdentifierTarget->Position(), 0.f).SetLoops(-1);
}

void CarriedObjectsStack::HideLabel() {
    if (_maxIdentefier) _maxIdentefier->gameObject().SetActive(false);
}

void CarriedObjectsStack::Forget(BaseCarriedObject& item) {
    std::erase(_arrivedConsumableObjects, &item);
    _currentPlaceIndex = Count();
}

BaseCarriedObject* CarriedObjectsStack::Pop() {
    if (IsEmpty()) return nullptr;
    HideLabel();
    BaseCarriedObject* item = _consumableObjects.back();
    _consumableObjects.pop_back();
    Forget(*item);
    TweensOf(*item).Kill(&item->transform());
    return item;
}

BaseCarriedObject* CarriedObjectsStack::GetItemOfType(::ConsumableType type) {
    for (std::int32_t index = Count() - 1; index >= 0; --index) {
        BaseCarriedObject* item = _consumableObjects[static_cast<std::size_t>(index)];
        if (item->ConsumableType() != type) continue;
        _consumableObjects.erase(_consumableObjects.begin() + index);
        Forget(*item);
        for (std::int32_t i = Count() - 1; i >= index; --i) {
            PlaceOnThePosition(*_consumableObjects[static_cast<std::size_t>(i)], i);
        }
        HideLabel();
        return item;
    }
    return nullptr;
}

void CarriedObjectsStack::Clear() {
    while (BaseCarriedObject* item = Pop()) item->Despawn();
}

std::vector<BaseCarriedObject*> CarriedObjectsStack::GetAll() {
    // Copied out, not swapped: the stack keeps the room it reserved.
    std::vector<BaseCarriedObject*> all(_consumableObjects);
    _consumableObjects.clear();
    _arrivedConsumableObjects.clear();
    _currentPlaceIndex = 0;
    return all;
}

std::vector<BaseCarriedObject*> CarriedObjectsStack::GetAllArrived() {
    std::vector<BaseCarriedObject*> arrived(_arrivedConsumableObjects);
    _arrivedConsumableObjects.clear();
    std::erase_if(_consumableObjects, [&](BaseCarriedObject* item) {
        return std::find(arrived.begin(), arrived.end(), item) != arrived.end();
    });
    _currentPlaceIndex = Count();
    return arrived;
}

bool CarriedObjectsStack::HasItemOfType(::ConsumableType type) const { return GetCountOf(type) > 0; }

std::int32_t CarriedObjectsStack::GetCountOf(::ConsumableType type) const {
    return static_cast<std::int32_t>(std::count_if(_consumableObjects.begin(), _consumableObjects.end(),
                                                   [type](const BaseCarriedObject* i) { return i->ConsumableType() == type; }));
}

void CarriedObjectsStack::ParentUnderStartPoint(BaseCarriedObject& item) const {
    item.transform().SetParent(_startPoint, true);
}

void CarriedObjectsStack::PlaceOnThePosition(BaseCarriedObject& item, float jumpPower, float time) {
    ParentUnderStartPoint(item);
    item.transform().SetLocalRotation(engine::Quaternion::Identity());
    TakeObject(item, _offset * static_cast<float>(Count()), jumpPower, time);
}

void CarriedObjectsStack::PlaceOnThePosition(BaseCarriedObject& item, std::int32_t positionCount) {
    ParentUnderStartPoint(item);
    item.transform().SetLocalPosition(_offset * static_cast<float>(positionCount));
}

void CarriedObjectsStack::TakeObject(BaseCarriedObject& item, engine::Vector3 target, float jumpPower, float time) {
    TweensOf(item).LocalJump(item.transform(), target, jumpPower, 1, time).SetEase(engine::Ease::InOutQuint);
    item.StartCoroutine(Land(this, &item, time));
}

engine::Routine CarriedObjectsStack::Land(CarriedObjectsStack* stack, BaseCarriedObject* item, float time) {
    // Counted frame by frame in scaled time, like the game's timers; runs on
    // the item, so despawning the item in flight cancels its landing.
    float waited = 0.f;
    while (waited < time) {
        co_await engine::WaitForFrame{};
        waited += item->engine().DeltaTime();
    }
    stack->OnLanded(*item);
}

void CarriedObjectsStack::OnLanded(BaseCarriedObject& item) {
    PlaceOnPosisitionEvent.Invoke(&item);
    // A handler may despawn the item; and an item taken out of this stack while
    // in flight must not show up in its arrived list.
    if (!item.IsActiveAndEnabled()) return;
    if (&item != _placing &&
        std::find(_consumableObjects.begin(), _consumableObjects.end(), &item) == _consumableObjects.end())
        return;
    if (std::find(_arrivedConsumableObjects.begin(), _arrivedConsumableObjects.end(), &item) !=
        _arrivedConsumableObjects.end())
        return;
    _arrivedConsumableObjects.push_back(&item);
}
