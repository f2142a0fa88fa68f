/*
 * Lets a big item take up more room than the others. It is entered in two small-stack places and
 * one big-stack place, and all three go into Count, so a push and its matching pop must move the
 * same three. Other items go through the base class alone. The big stacks turn on an index of
 * their own, by the same rules as the small ones.
 */
#include "storages/CartStorage.h"

#include <algorithm>

#include "items/BaseCarriedObject.h"
#include "items/GathererObjectsStack.h"
#include "platform/core/Engine.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/tween/TweenManager.h"

CartStorage::CartStorage() = default;
CartStorage::~CartStorage() = default;

void CartStorage::Fields(engine::FieldVisitor& v) {
    BaseStorage::Fields(v);
    v.Field("_bigStacks", _bigStacks);
    v.Field("_bigConsuambles", _bigConsuambles);
}

void CartStorage::Awake() {
    BaseStorage::Awake();
    // The base step has run Init without a size; here each stack is given the shared capacity.
    for (auto& stack : Stacks()) stack->Init(kCapacity);
    for (auto& stack : _bigStacks) stack->Init(kCapacity);
    _currentBigStackIndex = 0;
    SetMaxCount(kCapacity);
}

bool CartStorage::IsBig(const BaseCarriedObject& item) const {
    return std::find(_bigConsuambles.begin(), _bigConsuambles.end(), item.ConsumableType()) != _bigConsuambles.end();
}

void CartStorage::PushObject(BaseCarriedObject* carriedObject, float jumpForce, float time) {
    if (!carriedObject) return;
    if (IsBig(*carriedObject)) {
        // A braced list is evaluated left to right, so all three places are picked before the
        // first push. On an empty cart with two small stacks and room enough, these are stacks 0
        // and 1 and big stack 0, and Count goes from 0 to 3.
        for (CarriedObjectsStack* stack : {GetCurrentStackForPush(), GetCurrentStackForPush(), GetCurrentBigStackForPush()}) {
            if (stack) stack->Push(carriedObject, jumpForce, time);
        }
    } else {
        BaseStorage::PushObject(carriedObject, jumpForce, time);
    }
    engine().Tweens().Scale(carriedObject->transform(), carriedObject->SizeInCart(), time);
}

BaseCarriedObject* CartStorage::GetObject() {
    BaseCarriedObject* item = BaseStorage::GetObject();
    if (!item || !IsBig(*item)) return item;
    // The first pop freed one small place only; the second small place and the big one must go
    // too, or Count would stay too high.
    BaseStorage::GetObject();
    CarriedObjectsStack* big = GetCurrentBigStackForPop();
    return big ? big->Pop() : nullptr;
}

void CartStorage::SetCurrentBigStackIndex(std::int32_t index) {
    const auto last = static_cast<std::int32_t>(_bigStacks.size()) - 1;
    if (index < 0) index = last;
    if (index > last) index = 0;
    _currentBigStackIndex = index;
}

CarriedObjectsStack* CartStorage::GetCurrentBigStackForPush() {
    if (_bigStacks.empty() || Count() == MaxCount()) return nullptr;
    GathererObjectsStack* last = _bigStacks.back().get();
    if (last->IsFull()) return last;
    SetCount(Count() + 1);
    const std::int32_t index = _currentBigStackIndex;
    SetCurrentBigStackIndex(index + 1);
    return _bigStacks[static_cast<std::size_t>(index)].get();
}

CarriedObjectsStack* CartStorage::GetCurrentBigStackForPop() {
    if (_bigStacks.empty()) return nullptr;
    if (_bigStacks.front()->IsEmpty()) {
        SetCurrentBigStackIndex(0);
        return _bigStacks.front().get();
    }
    SetCount(Count() - 1);
    SetCurrentBigStackIndex(_currentBigStackIndex - 1);
    return _bigStacks[static_cast<std::size_t>(_currentBigStackIndex)].get();
}

void CartStorage::VisitHeldItems(HeldItems& held) {
    BaseStorage::VisitHeldItems(held);
    // A big item is visited once for each stack that lists it.
    for (const auto& stack : _bigStacks) {
        for (const BaseCarriedObject* item : stack->ConsumableObjects()) held.Item(item, "big stack");
    }
}

bool CartStorage::Shows(const BaseCarriedObject* item) const {
    // Generic because the two lists hold different stack types; only addresses are compared, so
    // the item is not dereferenced.
    auto in = [item](const auto& stacks) {
        for (const auto& stack : stacks) {
            const auto& items = stack->ConsumableObjects();
            if (std::find(items.begin(), items.end(), item) != items.end()) return true;
        }
        return false;
    };
    return in(Stacks()) || in(_bigStacks);
}
