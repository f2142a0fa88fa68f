// A sphere volume. Its world radius is Radius() times the largest absolute
// component of the lossy scale; the radius may change at any time and counts
// from the trigger world's next step.
#pragma once

#include "platform/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    float Radius() const { return radius_; }
    void SetRadius(float radius) { radius_ = radius; }

    // Scene fields: the collider's, then "radius".
    void Fields(FieldVisitor& visitor) override;

protected:
    void BuildShape(const Placement& placement, Shape& shape) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
