// One line of what a customer wants: a kind and how many, with how many have
// been delivered so far.
#pragma once

#include <cstdint>

#include "items/ConsumableType.h"
#include "platform/core/Component.h"

class Order : public engine::Component {
public:
    ::ConsumableType ConsumableType() const { return _consumableType; }
    void SetConsumableType(::ConsumableType type) { _consumableType = type; }
    std::int32_t CurrentCount() const { return _currentCount; }
    void SetCurrentCount(std::int32_t count) { _currentCount = count; }
    std::int32_t Count() const { return _count; }
    void SetCount(std::int32_t count) { _count = count; }
    // An order with Count 0 is complete at once.
    bool IsComplete() const { return _currentCount >= _count; }
    // No upper bound: an order may go above its count.
    void Increment() { ++_currentCount; }

private:
    ::ConsumableType _consumableType = ::ConsumableType::Null;
    std::int32_t _currentCount = 0;
    std::int32_t _count = 0;
};
