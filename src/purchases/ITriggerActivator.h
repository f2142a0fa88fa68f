// Whatever a trigger activation zone can take control away from while it stands
// inside (the player's mover) and give back when it leaves.
#pragma once

class ITriggerActivator {
public:
    virtual ~ITriggerActivator() = default;
    virtual void Enable() = 0;
    virtual void Disable() = 0;
};
