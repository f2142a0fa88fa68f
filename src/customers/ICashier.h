// What a counter asks of the worker who serves at it: the carrier it hands
// goods from, whether it is out gathering, and the two calls that send it to
// fetch goods. The hired cashier of staff/ implements it; the counters only
// know this much of it.
#pragma once

#include <vector>

#include "customers/ITrader.h"

class HumanGatherer;
class Order;

class ICashier : public ITrader {
public:
    // The carrier the counter takes the goods from.
    virtual HumanGatherer* Hands() const = 0;
    // Out fetching goods: a counter it walks through does not count it as present.
    virtual bool WithGathering() const = 0;
    // Go and fetch what these order lines still lack.
    virtual void MakeOrder(const std::vector<Order*>& orders) = 0;
    // Goods were laid out on the sales counter.
    virtual void WaitTryGather() = 0;
};
