// The carrier of a seated restaurant guest: a dish that lands in front of the
// guest has been served, so every landing sends the whole stack back to the
// pools. Guests keep their hands as they are.
#pragma once

#include "gatherers/ConsumerGatherer.h"

class TableConsumerGatherer : public ConsumerGatherer {
public:
    void Push(BaseCarriedObject* item) override;

protected:
    void Awake() override;

private:
    void OnServed(BaseCarriedObject* item);
};
