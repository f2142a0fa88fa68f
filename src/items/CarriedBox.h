// The box a counter customer holds while being served. Putting goods inside
// and closing the box go through its trashcan and box animation, which come
// with the counter code; until then the box is a plain carried item.
#pragma once

#include "items/BaseCarriedObject.h"

class Trashcan;
class BoxAnimation;

class CarriedBox final : public BaseCarriedObject {
public:
    static constexpr const char* ClassName = "CarriedBox";

    ::Trashcan* Trashcan() const { return _trashcan; }
    ::BoxAnimation* BoxAnimation() const { return _animation; }

private:
    ::Trashcan* _trashcan = nullptr;
    ::BoxAnimation* _animation = nullptr;
};
