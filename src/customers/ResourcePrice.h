// A kind of goods with a fixed price, as the delivery car's orders list them.
#pragma once

#include <cstdint>

#include "items/ConsumableType.h"
#include "platform/scene/FieldVisitor.h"

class ResourcePrice {
public:
    void Fields(engine::FieldVisitor& v) {
        v.Field("_type", _type);
        v.Field("_price", _price);
    }

    ::ConsumableType ConsumableType() const { return _type; }
    std::int32_t Price() const { return _price; }

private:
    ::ConsumableType _type = ::ConsumableType::Null;
    std::int32_t _price = 0;
};
