// The box a counter customer holds while being served: goods handed to the
// customer are thrown into the box's trashcan and vanish there; when the
// customer is done the box closes and its trashcan is emptied.
#pragma once

#include "items/BaseCarriedObject.h"

class Trashcan;
class BoxAnimation;

class CarriedBox final : public BaseCarriedObject {
public:
    static constexpr const char* ClassName = "CarriedBox";

    ::Trashcan* Trashcan() const { return _trashcan; }
    ::BoxAnimation* BoxAnimation() const { return _animation; }

    void Fields(engine::FieldVisitor& v) override;

    // Into the box's trashcan, which swallows the item and returns it to its pool.
    void PutObjectInside(BaseCarriedObject* item);
    // Closes the lid and empties the box.
    void Finish();

protected:
    void OnEnable() override;

private:
    ::Trashcan* _trashcan = nullptr;
    ::BoxAnimation* _animation = nullptr;
};
