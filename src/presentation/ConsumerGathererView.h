// The order bubble over a customer's head. The customer's carrier refreshes it
// whenever an order line moves; the panels themselves come with the HUD code.
#pragma once

#include <vector>

#include "platform/core/Component.h"

class Order;

class ConsumerGathererView : public engine::Component {
public:
    // Shows the first order that is not complete yet.
    virtual void UpdatePanels(const std::vector<Order*>& orders) = 0;
};
