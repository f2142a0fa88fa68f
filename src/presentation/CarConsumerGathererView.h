// The bubble over the delivery car: like a customer's, except that it shows
// every line of the car's order at once, line i in panel i.
#pragma once

#include "presentation/ConsumerGathererView.h"

class CarConsumerGathererView final : public ConsumerGathererView {
public:
    void TurnPanels(bool state, const std::vector<Order*>& orders) override;
};
