// One line of what a customer wants: a kind and how many, with how many have
// been delivered so far.
//
// Order lines are pooled: they come only from the order factory and go back
// with Despawn(). Going back zeroes both counts and then raises CompletedEvent
// (the order generator stops counting the line against its kind), so the
// event means "returned", not "complete".
#pragma once

#include <cstdint>
#include <string>

#include "items/ConsumableType.h"
#include "platform/core/Component.h"
#include "platform/events/Event.h"
#include "platform/pool/ObjectPool.h"

class Order : public engine::Component, public engine::IPoolable {
public:
    // Hands out spawned order lines from the level's pool of them.
    class Factory {
    public:
        Factory() = default;
        explicit Factory(engine::ObjectPool& pool) : pool_(&pool) {}
        Order* Create() const;
        engine::ObjectPool* Pool() const { return pool_; }

    private:
        engine::ObjectPool* pool_ = nullptr;
    };

    engine::Event<> CompletedEvent;

    void Fields(engine::FieldVisitor& v) override;

    ::ConsumableType ConsumableType() const { return _consumableType; }
    void SetConsumableType(::ConsumableType type) { _consumableType = type; }
    const std::string& Sprite() const { return _sprite; }
    void SetSprite(std::string sprite) { _sprite = std::move(sprite); }
    std::int32_t CurrentCount() const { return _currentCount; }
    void SetCurrentCount(std::int32_t count) { _currentCount = count; }
    std::int32_t Count() const { return _count; }
    void SetCount(std::int32_t count) { _count = count; }
    engine::ObjectPool* Pool() const { return _pool; }
    // An order with Count 0 is complete at once.
    bool IsComplete() const { return _currentCount >= _count; }
    // No upper bound: an order may go above its count.
    void Increment() { ++_currentCount; }
    // "delivered/wanted".
    std::string ToString() const;

    // Back to the pool; a line without a pool is left as it is.
    void Despawn();

    void OnSpawned(engine::ObjectPool& pool) override;
    void OnDespawned() override;

private:
    ::ConsumableType _consumableType = ::ConsumableType::Null;
    std::string _sprite;
    std::int32_t _currentCount = 0;
    std::int32_t _count = 0;
    engine::ObjectPool* _pool = nullptr;
};
