// The stack every carrier holds: items pile up by their own heights (Size y),
// tilted alternately by their RotationInStack.
#pragma once

#include "items/CarriedObjectsStack.h"

class GathererObjectsStack final : public CarriedObjectsStack {
protected:
    void PlaceOnThePosition(BaseCarriedObject& item, float jumpPower, float time) override;
    void PlaceOnThePosition(BaseCarriedObject& item, std::int32_t positionCount) override;

private:
    float HeightOfFirst(std::int32_t count) const;
};
