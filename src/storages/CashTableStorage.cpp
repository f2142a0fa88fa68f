/*
 * Spreads the goods announced by the parts over one shared set of stacks and hands them out again
 * by kind. A push runs from a part's PushEvent to PushObject, which stores the receiving part in
 * _resourceStorage, where GetCurrentStackForPush reads it to choose a place. The stacks hold the
 * items while the parts hold the counts per kind, so GetObjectOf must lower both.
 */
#include "storages/CashTableStorage.h"

#include <algorithm>
#include <memory>

#include "items/BaseCarriedObject.h"
#include "platform/core/Engine.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/tween/TweenManager.h"
#include "storages/PartCashTableStorage.h"

void CashTableStorage::Fields(engine::FieldVisitor& v) {
    BaseStorage::Fields(v);
    v.Field("_partsStorage", _partsStorage);
}

void CashTableStorage::Awake() {
    BaseStorage::Awake();
    for (PartCashTableStorage* part : _partsStorage) {
        if (!part) continue;
        part->PushEvent.Subscribe([this, part](BaseCarriedObject* item, float jumpForce, float time) {
            // Kept only for the length of the call, so that with two parts of one kind the item is
            // checked and placed against the part that loaded it, not the first in the list.
            _pushingPart = part;
            PushObject(item, jumpForce, time);
            _pushingPart = nullptr;
        });
        for (const auto& stack : part->Stacks()) {
            // Places added for earlier parts are known too, so parts that share a start point
            // share one stack there.
            const bool known = std::any_of(Stacks().begin(), Stacks().end(), [&](const auto& own) {
                return own->StartPoint() == stack->StartPoint();
            });
            if (known) continue;
            auto place = std::make_unique<CarriedObjectsStack>();
            place->Configure(stack->StartPoint(), stack->Offset(), stack->MaxSize(), stack->MaxIdentifier(),
                             stack->MaxIdentifierTarget());
            place->Init();
            Stacks().push_back(std::move(place));
        }
    }
    // Comes after the loop above so that the places just added for the parts are subscribed as
    // well.
    for (auto& stack : Stacks()) stack->SuccessPushEvent.Subscribe(this, &CashTableStorage::OnPlaced);
}

void CashTableStorage::OnPlaced(BaseCarriedObject* item) {
    engine::Transform& t = item->transform();
    t.SetRotation(engine::Quaternion::Identity());
    engine().Tweens().LocalRotate(t, item->RotationInStack(), JumpTime());
}

PartCashTableStorage* CashTableStorage::PartOf(::ConsumableType type) const {
    for (PartCashTableStorage* part : _partsStorage) {
        if (part && part->ConsumableType() == type) return part;
    }
    return nullptr;
}

bool CashTableStorage::IsPlaceOf(const PartCashTableStorage& part, const CarriedObjectsStack& stack) const {
    return std::any_of(part.Stacks().begin(), part.Stacks().end(),
                       [&](const auto& own) { return own->StartPoint() == stack.StartPoint(); });
}

void CashTableStorage::PushObject(BaseCarriedObject* carriedObject, float jumpForce, float time) {
    if (!carriedObject) return;
    const ::ConsumableType type = carriedObject->ConsumableType();
    _resourceStorage = _pushingPart && _pushingPart->ConsumableType() == type ? _pushingPart : PartOf(type);
    // A loading part counts the item only after this call, so with a capacity of 5 and 4 counted
    // the fifth still passes. A refused item leaves Count untouched.
    if (!_resourceStorage || _resourceStorage->IsFull()) return;
    SetCount(Count() + 1);
    BaseStorage::PushObject(carriedObject, jumpForce, time);
    // When a part is loading, handlers see Count() one ahead of the parts' sums, because the part
    // has yet to count the item.
    PushEvent.Invoke();
}

CarriedObjectsStack* CashTableStorage::GetCurrentStackForPush() {
    if (Stacks().empty()) return nullptr;
    if (_resourceStorage && !_resourceStorage->Stacks().empty()) {
        const std::int32_t placed = _resourceStorage->Count();
        const auto places = static_cast<std::int32_t>(_resourceStorage->Stacks().size());
        // The number of full rounds already laid. With two places and 3 items placed it is 1: the
        // first place holds 2 and is passed over, the second holds 1 and is taken.
        const std::int32_t even = placed / places;
        for (std::size_t i = 0; i < Stacks().size(); ++i) {
            const CarriedObjectsStack& stack = *Stacks()[i];
            if (stack.Count() <= even && IsPlaceOf(*_resourceStorage, stack)) {
                SetCurrentStackIndex(static_cast<std::int32_t>(i));
                break;
            }
        }
    }
    const std::int32_t index = CurrentStackIndex();
    SetCurrentStackIndex(index + 1);
    return Stacks()[static_cast<std::size_t>(index)].get();
}

BaseCarriedObject* CashTableStorage::GetObjectOf(::ConsumableType type) {
    for (std::size_t i = Stacks().size(); i-- > 0;) {
        CarriedObjectsStack& stack = *Stacks()[i];
        if (!stack.HasItemOfType(type)) continue;
        SetCount(Count() - 1);
        // The owner is sought by place first because two parts may share a kind, and lowering the
        // wrong one would upset its fullness and even filling. The part only uncounts; the item
        // comes from the stack.
        PartCashTableStorage* owner = nullptr;
        for (PartCashTableStorage* part : _partsStorage) {
            if (part && part->ConsumableType() == type && IsPlaceOf(*part, stack)) {
                owner = part;
                break;
            }
        }
        if (!owner) owner = PartOf(type);
        if (owner) owner->GetObject();
        return stack.GetItemOfType(type);
    }
    return nullptr;
}

bool CashTableStorage::HasItemOf(::ConsumableType type) const {
    return std::any_of(_partsStorage.begin(), _partsStorage.end(), [type](const PartCashTableStorage* part) {
        return part && part->ConsumableType() == type && !part->IsEmpty();
    });
}

std::int32_t CashTableStorage::GetCountOf(::ConsumableType type) const {
    std::int32_t count = 0;
    for (const PartCashTableStorage* part : _partsStorage) {
        if (part && part->ConsumableType() == type) count += part->Count();
    }
    return count;
}

bool CashTableStorage::IsEmpty() const {
    return std::all_of(_partsStorage.begin(), _partsStorage.end(),
                       [](const PartCashTableStorage* part) { return !part || part->IsEmpty(); });
}

void CashTableStorage::UpgradeCapacity(std::int32_t newValue) {
    std::int32_t total = 0;
    for (PartCashTableStorage* part : _partsStorage) {
        if (!part) continue;
        part->UpgradeCapacity(newValue);
        // Reads the part's new MaxCount, so it must follow the part's own upgrade.
        GrowPlacesOf(*part);
        total += part->MaxCount();
    }
    SetMaxCount(total);
}

void CashTableStorage::GrowPlacesOf(const PartCashTableStorage& part) {
    const auto places = static_cast<std::int32_t>(part.Stacks().size());
    if (places == 0) return;
    // Rounded up: a capacity of 10 over 4 places gives (10 + 3) / 4 = 3 each, where 2 each would
    // leave two items without a place. Larger places keep their size.
    const std::int32_t needed = (part.MaxCount() + places - 1) / places;
    for (auto& stack : Stacks()) {
        if (IsPlaceOf(part, *stack) && stack->MaxSize() < needed) stack->UpgradeCapacity(needed);
    }
}

void CashTableStorage::UpgradeSpeed(float) {}

void CashTableStorage::SetCounterText(std::string) {}
