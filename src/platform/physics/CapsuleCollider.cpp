/*
 * Supplies the capsule form of a collider's world shape, reducing radius and full height to a core
 * segment and a scaled radius.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>

#include "platform/scene/FieldVisitor.h"

namespace engine {

void CapsuleCollider::Fields(FieldVisitor& visitor) {
    Collider::Fields(visitor);
    visitor.Field("radius", radius_);
    visitor.Field("height", height_);
}

void CapsuleCollider::BuildShape(const Placement& placement, Shape& shape) const {
    shape.kind = ShapeKind::Capsule;
    const float radius = radius_ * std::max(placement.scale.x, placement.scale.z);
    const float height = height_ * placement.scale.y;
    // The caps take one radius at each end. Radius 0.5 and height 2 leave a half segment of 0.5;
    // height 0.6 would give -0.2, so the clamp makes both ends coincide.
    const float halfSegment = std::max(0.f, 0.5f * height - radius);
    const Vector3 up = placement.rotation == Quaternion::Identity() ? Vector3::Up() : placement.rotation * Vector3::Up();
    shape.capsule.a = placement.center - up * halfSegment;
    shape.capsule.b = placement.center + up * halfSegment;
    shape.capsule.radius = radius;
}

}  // namespace engine
