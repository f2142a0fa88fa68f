/*
 * Turns a scaled placement into a world-space sphere; the largest scale component wins, so radius
 * 0.5 under scale (1, 3, 2) becomes 1.5.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>

#include "platform/scene/FieldVisitor.h"

namespace engine {

void SphereCollider::Fields(FieldVisitor& visitor) {
    Collider::Fields(visitor);
    visitor.Field("radius", radius_);
}

void SphereCollider::BuildShape(const Placement& placement, Shape& shape) const {
    shape.kind = ShapeKind::Sphere;
    shape.sphere.center = placement.center;
    shape.sphere.radius = radius_ * std::max({placement.scale.x, placement.scale.y, placement.scale.z});
}

}  // namespace engine
