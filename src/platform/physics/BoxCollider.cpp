/*
 * Supplies the box form of a collider's world shape: a centre, three world-space axes and half
 * extents along them, built from the Placement the base class computes.
 */
#include "platform/physics/BoxCollider.h"

#include <cmath>

#include "platform/scene/FieldVisitor.h"

namespace engine {

void BoxCollider::Fields(FieldVisitor& visitor) {
    Collider::Fields(visitor);
    visitor.Field("size", size_);
}

void BoxCollider::BuildShape(const Placement& placement, Shape& shape) const {
    shape.kind = ShapeKind::Box;
    BoxShape& box = shape.box;
    box.center = placement.center;
    if (placement.rotation == Quaternion::Identity()) {
        box.axis[0] = Vector3::Right();
        box.axis[1] = Vector3::Up();
        box.axis[2] = Vector3::Forward();
    } else {
        box.axis[0] = placement.rotation * Vector3::Right();
        box.axis[1] = placement.rotation * Vector3::Up();
        box.axis[2] = placement.rotation * Vector3::Forward();
    }
    // Absolute sizes keep the half extents non-negative, as the overlap tests need. Size (2, -4,
    // 6) with scale (1, 1, 0.5) gives half extents (1, 2, 1.5).
    box.half = Vector3::Scale(Vector3{std::fabs(size_.x), std::fabs(size_.y), std::fabs(size_.z)}, placement.scale) * 0.5f;
}

}  // namespace engine
