// The items delivered to a restaurant table for its seated customers.
//
// Count counts the deliveries of the current seating, so taking an item back
// out does not lower it: what lies on the table is what was delivered minus
// what was eaten (taken with GetObject). The table's order loader starts a
// seating (StartSeating), sets the capacity and the orders when customers sit
// down.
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
    BaseCarriedObject* GetObject() override;
    // Nothing delivered, nothing eaten.
    void StartSeating();
    std::int32_t Eaten() const { return _eaten; }
    std::int32_t ExpectedOnStacks() const override { return Count() - _eaten; }

protected:
    void SetCounterText(std::string) override {}

private:
    std::vector<Order*> _orders;
    std::int32_t _eaten = 0;
};
