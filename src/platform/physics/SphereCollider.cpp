#include "platform/physics/SphereCollider.h"

#include <algorithm>

namespace engine {

Shape SphereCollider::BuildShape(const Placement& placement) const {
    Shape shape;
    shape.kind = ShapeKind::Sphere;
    shape.sphere.center = placement.center;
    shape.sphere.radius = radius_ * std::max({placement.scale.x, placement.scale.y, placement.scale.z});
    return shape;
}

}  // namespace engine
