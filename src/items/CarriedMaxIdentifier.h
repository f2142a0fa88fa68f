// The floating "full" label a stack shows while it is full. Its kind stays
// Null; its height places it on top of the pile.
#pragma once

#include "items/BaseCarriedObject.h"

class CarriedMaxIdentifier final : public BaseCarriedObject {
public:
    static constexpr const char* ClassName = "CarriedMaxIdentifier";
    CarriedMaxIdentifier() : BaseCarriedObject(::ConsumableType::Null) {}
};
