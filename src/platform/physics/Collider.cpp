/*
 * Places a collider in the world and ties its life to the TriggerWorld. WorldShape computes the
 * placement from the transform on each call, and the derived class's BuildShape turns it into a
 * shape.
 */
#include "platform/physics/Collider.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/TriggerWorld.h"
#include "platform/scene/FieldVisitor.h"

namespace engine {

Collider::~Collider() {
    if (world_) world_->Forget(*this);
}

Collider::Placement Collider::WorldPlacement() const {
    const Transform& t = transform();
    const Vector3 position = t.Position();
    const Quaternion rotation = t.Rotation();
    const Vector3 scale = t.LossyScale();
    // The offset uses the signed scale, the returned scale is absolute: with centre (1, 0, 0) and
    // x scale -2, the unrotated shape shifts by -2 but keeps a positive extent.
    const Vector3 offset = center_ == Vector3::Zero() ? Vector3::Zero() : rotation * Vector3::Scale(scale, center_);
    return {position + offset, rotation, {std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)}};
}

Shape Collider::WorldShape() const {
    Shape shape;
    BuildShape(WorldPlacement(), shape);
    return shape;
}

void Collider::Fields(FieldVisitor& visitor) {
    visitor.Field("isTrigger", isTrigger_);
    visitor.Field("center", center_);
}

void Collider::OnEnable() {
    if (TriggerWorld* world = TriggerWorld::Of(engine())) world->Register(*this);
}

void Collider::OnDisable() {
    if (world_) world_->Unregister(*this);
}

}  // namespace engine
