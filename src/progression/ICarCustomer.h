// Marks the car customer (the one that waits in its car for a bulk order) for
// the car reward panel, which shows only while such a customer stands by.
#pragma once

class ICarCustomer {
public:
    virtual ~ICarCustomer() = default;
};
