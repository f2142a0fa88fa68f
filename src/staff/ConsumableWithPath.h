// One target a cashier or waiter restocks: a path of an assistant's kind
// (target, source, way points, load point) for one kind of goods.
//
// It can be worked while there is something to fetch: a field (two or more
// way points) always, a source storage while it is not empty.
#pragma once

#include "items/ConsumableType.h"
#include "staff/StorageWithPath.h"

class ConsumableWithPath : public StorageWithPath {
public:
    void Fields(engine::FieldVisitor& v) {
        v.Field("_consumableType", _consumableType);
        StorageWithPath::Fields(v);
    }

    ::ConsumableType ConsumableType() const { return _consumableType; }
    bool IsAvailable() const { return WayPoints().size() > 1 || (ResourceStorage() && !ResourceStorage()->IsEmpty()); }

private:
    ::ConsumableType _consumableType = ::ConsumableType::Null;
};
