// What the counters ask of a cashier: its carrier, whether it is out
// gathering, and the two calls that send it to fetch goods. The cashier's
// walking and job choice come with the staff code; until then a level has no
// cashier, and the base calls do nothing.
#pragma once

#include <vector>

#include "customers/ITrader.h"
#include "platform/core/Component.h"

class HumanGatherer;
class Order;

class Cashier : public engine::Component, public ITrader {
public:
    void Fields(engine::FieldVisitor& v) override;

    HumanGatherer* Gatherer() const { return _gatherer; }
    // Out fetching goods: a counter it walks through does not count it as present.
    bool WithGathering() const { return _withGathering; }

    // Go and fetch what these order lines want.
    virtual void MakeOrder(const std::vector<Order*>& orders);
    // Goods were laid out on the sales counter.
    virtual void WaitTryGather();

protected:
    HumanGatherer* _gatherer = nullptr;
    bool _withGathering = false;
};
