#include "platform/physics/SphereCollider.h"

#include <algorithm>

namespace engine {

void SphereCollider::BuildShape(const Placement& placement, Shape& shape) const {
    shape.kind = ShapeKind::Sphere;
    shape.sphere.center = placement.center;
    shape.sphere.radius = radius_ * std::max({placement.scale.x, placement.scale.y, placement.scale.z});
}

}  // namespace engine
