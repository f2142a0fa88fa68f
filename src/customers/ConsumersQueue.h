// The waiting line in front of a shelf, a counter or the table dispatcher:
// customers on numbered positions, front first.
#pragma once

#include "platform/core/Component.h"

class Consumer;

class ConsumersQueue : public engine::Component {
public:
    virtual void Add(Consumer* consumer) = 0;
    // Takes the customer at the front out of the line; nullptr when empty.
    virtual Consumer* GetConsumer() = 0;
    // Fewer customers than positions.
    virtual bool HasPlace() const = 0;
};
