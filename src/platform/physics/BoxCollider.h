// A box volume: Size() along the object's local axes, scaled per axis by the
// lossy scale and turned by the object's world rotation.
#pragma once

#include "platform/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    Vector3 Size() const { return size_; }
    void SetSize(Vector3 size) { size_ = size; }

    // Scene fields: the collider's, then "size".
    void Fields(FieldVisitor& visitor) override;

protected:
    void BuildShape(const Placement& placement, Shape& shape) const override;

private:
    Vector3 size_ = Vector3::One();
};

}  // namespace engine
