// A capsule standing along the object's local y axis, the shape of the player
// and the other characters. Height() is the full height, caps included; the
// radius scales with the larger of the x and z scales, the height with y. A
// height below twice the radius leaves a sphere.
#pragma once

#include "platform/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    float Radius() const { return radius_; }
    void SetRadius(float radius) { radius_ = radius; }
    float Height() const { return height_; }
    void SetHeight(float height) { height_ = height; }

    // Scene fields: the collider's, then "radius", "height".
    void Fields(FieldVisitor& visitor) override;

protected:
    void BuildShape(const Placement& placement, Shape& shape) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.f;
};

}  // namespace engine
