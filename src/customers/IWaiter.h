// What a restaurant table asks of a waiter who walks up to it: its carrier,
// and to plan anew when it brings nothing the table needs. The hired waiter
// of staff/ implements it.
#pragma once

class HumanGatherer;

class IWaiter {
public:
    virtual ~IWaiter() = default;
    virtual HumanGatherer* WaiterHands() const = 0;
    // Re-plan with the dishes in hand.
    virtual void ChangeTable() = 0;
};
