// What a bill lying in the world needs of whoever walks into it: to be taken
// into the wallet. The player implements it; the bill looks it up on the body
// that touched it, so the money pickup knows nothing of the player's classes.
#pragma once

class CarriedMoney;

class IBillCatcher {
public:
    virtual ~IBillCatcher() = default;
    virtual void CatchBill(CarriedMoney* bill) = 0;
};
