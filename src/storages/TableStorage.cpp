/*
 * Tracks one seating at a table: which goods its orders still lack, which stack gives up the next
 * item and how many items were eaten.
 */
#include "storages/TableStorage.h"

#include <algorithm>

#include "items/Order.h"
#include "items/CarriedObjectsStack.h"

bool TableStorage::NeedConsumable(::ConsumableType consuamble, bool isLoad) {
    auto it = std::find_if(_orders.begin(), _orders.end(),
                           [consuamble](const Order* order) { return order && order->ConsumableType() == consuamble; });
    if (it == _orders.end()) return false;
    const Order& order = **it;
    // With 2 of 3 delivered a loader gets false (2 < 2), while other askers still get true (2 <
    // 3).
    return isLoad ? order.CurrentCount() < order.Count() - 1 : order.CurrentCount() < order.Count();
}

CarriedObjectsStack* TableStorage::GetCurrentStackForPop() {
    if (Stacks().empty()) return nullptr;
    if (Stacks().front()->IsEmpty()) {
        SetCurrentStackIndex(0);
        return Stacks().front().get();
    }
    // The index stands one past the stack to take from, so it steps back before the read: 3
    // becomes 2.
    SetCurrentStackIndex(CurrentStackIndex() - 1);
    return Stacks()[static_cast<std::size_t>(CurrentStackIndex())].get();
}

BaseCarriedObject* TableStorage::GetObject() {
    BaseCarriedObject* item = BaseStorage::GetObject();
    // An empty table yields null and must not count as eaten, or ExpectedOnStacks would fall too
    // low.
    if (item) ++_eaten;
    return item;
}

void TableStorage::StartSeating() {
    // Both go to zero together because ExpectedOnStacks is their difference; a leftover 2 eaten
    // would give -2.
    SetCount(0);
    _eaten = 0;
}
