/*
 * Takes order lines from a pool and resets them when they go back.
 */
#include "items/Order.h"

#include "platform/core/GameObject.h"
#include "platform/scene/FieldVisitor.h"

Order* Order::Factory::Create() const {
    // A default-constructed factory has no pool and returns null.
    if (!pool_) return nullptr;
    return pool_->Spawn().GetComponent<Order>();
}

void Order::Fields(engine::FieldVisitor& v) {
    v.Field("_consumableType", _consumableType);
    v.Field("_sprite", _sprite);
}

std::string Order::ToString() const { return std::to_string(_currentCount) + "/" + std::to_string(_count); }

void Order::Despawn() {
    if (_pool) _pool->Despawn(gameObject());
}

void Order::OnSpawned(engine::ObjectPool& pool) { _pool = &pool; }

void Order::OnDespawned() {
    _currentCount = 0;
    _count = 0;
    // Listeners already read both counts as 0, while Pool() is still set.
    CompletedEvent.Invoke();
    _pool = nullptr;
}
