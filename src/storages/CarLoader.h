// The loading bay of a car customer: once started, every step takes the top
// item of every gatherer in reach, until StopPut() or deactivation. Loaded
// items lean alternately one way and the other. Clean() empties the bay so
// the same car can come again.
#pragma once

#include "storages/ResourceLoader.h"

class CarLoader : public ResourceLoader {
public:
    void Clean();

protected:
    void Awake() override;
    bool CheckingAvailability() override { return true; }
    void OnSuccess() override;
    void SetCounterText(std::string) override {}
    // The tilt of an item the bay accepts, before it is placed.
    virtual void OnSuccessGather(BaseCarriedObject* item);
};
