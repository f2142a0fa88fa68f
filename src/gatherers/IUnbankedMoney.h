// Money the player has been given that the wallet's balance does not hold yet:
// a reward burst's bills on their way out or lying on the ground. The wallet
// saves its balance plus what every such source still owes, so a kill before
// the player has walked over the bills keeps them; as a bill is banked the
// balance grows by what the source's debt shrinks, and the record stays true
// without a save.
#pragma once

#include <cstdint>

class BaseCarriedObject;

class IUnbankedMoney {
public:
    virtual ~IUnbankedMoney() = default;
    // What is owed and not banked yet.
    virtual std::int64_t UnbankedMoney() const = 0;
    // `bill` has just been banked; if it was owed, it is owed no more.
    virtual void OnBanked(const BaseCarriedObject* bill) = 0;
};
