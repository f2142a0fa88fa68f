/*
 * Keeps one use of a pooled item from leaking into the next: Awake remembers the template's scale
 * and cost, and spawning restores both.
 */
#include "items/BaseCarriedObject.h"

#include "platform/core/Engine.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/tween/TweenManager.h"

void BaseCarriedObject::Awake() {
    _localScale = transform().LocalScale();
    _initCost = _cost;
}

void BaseCarriedObject::OnSpawned(engine::ObjectPool& pool) {
    transform().SetLocalScale(_localScale);
    _pool = &pool;
    _cost = _initCost;
}

void BaseCarriedObject::OnDespawned() {
    // A tween left running would go on changing an item already back in the pool.
    engine().Tweens().Kill(&transform());
    _pool = nullptr;
    gameObject().SetActive(false);
    _cost = _initCost;
}

void BaseCarriedObject::Despawn() {
    // OnDespawned clears _pool, so a repeated call does nothing.
    if (_pool) _pool->Despawn(gameObject());
}

void BaseCarriedObject::Fields(engine::FieldVisitor& v) {
    v.Field("_type", _type);
    v.Field("_size", _size);
    v.Field("_rotationInStack", _rotationInStack);
    v.Field("_sizeInCart", _sizeInCart);
    v.Field("_handSpace", _handSpace);
    v.Field("_cost", _cost);
}
