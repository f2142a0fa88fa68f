// A carried item: a pooled scene object with a kind, a price and the measures
// stacks lay it out by.
//
// Items are only ever made by a level's pools, through BaseCarriedObject::Factory<T>,
// and go back with Pool()->Despawn(gameObject()). One holder at a time owns an
// item: a stack, a tween in flight, or the pool.
#pragma once

#include <cstdint>

#include "items/ConsumableType.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/math/Vector.h"
#include "platform/pool/ObjectPool.h"

class BaseCarriedObject : public engine::Component, public engine::IPoolable {
public:
    // Hands out spawned items of one class from the level's pool of that class.
    template <class T>
    class Factory {
    public:
        Factory() = default;
        explicit Factory(engine::ObjectPool& pool) : pool_(&pool) {}
        T* Create() const {
            if (!pool_) return nullptr;
            return pool_->Spawn().template GetComponent<T>();
        }
        engine::ObjectPool* Pool() const { return pool_; }

    private:
        engine::ObjectPool* pool_ = nullptr;
    };

    ::ConsumableType ConsumableType() const { return _type; }
    std::int32_t Cost() const { return _cost; }
    void SetCost(std::int32_t cost) { _cost = cost; }
    engine::Vector3 Size() const { return _size; }
    engine::Vector3 RotationInStack() const { return _rotationInStack; }
    engine::Vector3 SizeInCart() const { return _sizeInCart; }
    float HandSpace() const { return _handSpace; }
    engine::ObjectPool* Pool() const { return _pool; }

    // Back to the pool; an item without a pool is left as it is.
    void Despawn();

    void Fields(engine::FieldVisitor& v) override;

    void OnSpawned(engine::ObjectPool& pool) override;
    void OnDespawned() override;

protected:
    friend struct ItemTesting;  // tests build templates without a scene file

    explicit BaseCarriedObject(::ConsumableType type = ::ConsumableType::Null) : _type(type) {}
    void Awake() override;

    ::ConsumableType _type;
    engine::Vector3 _size = engine::Vector3::One();
    engine::Vector3 _rotationInStack{};
    engine::Vector3 _sizeInCart{};
    float _handSpace = 1.f;
    std::int32_t _cost = 0;

private:
    engine::ObjectPool* _pool = nullptr;
    engine::Vector3 _localScale = engine::Vector3::One();
    std::int32_t _initCost = 0;
};
