// The items delivered to a restaurant table for its seated customers.
//
// Count counts the deliveries of the current seating, so taking an item back
// out does not lower it. The table's order loader sets Count, the capacity and
// the orders when customers sit down.
#pragma once

#include <vector>

#include "storages/BaseStorage.h"

class Order;

class TableStorage : public BaseStorage {
public:
    std::vector<Order*>& Orders() { return _orders; }
    const std::vector<Order*>& Orders() const { return _orders; }
    void SetOrders(std::vector<Order*> orders) { _orders = std::move(orders); }

    // Needs the kind while its first order is short of its count; a loader
    // (isLoad) stops one item earlier.
    bool NeedConsumable(::ConsumableType consuamble, bool isLoad) override;
    CarriedObjectsStack* GetCurrentStackForPop() override;

protected:
    void SetCounterText(std::string) override {}

private:
    std::vector<Order*> _orders;
};
