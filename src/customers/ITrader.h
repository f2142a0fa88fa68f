// Marks who may serve customers at a checkout: the player and the cashiers.
#pragma once

class ITrader {
public:
    virtual ~ITrader() = default;
};
