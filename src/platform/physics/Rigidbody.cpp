/*
 * Ties a body to the trigger world: enabling registers it, disabling withdraws it with its exits,
 * and destruction erases the pointers the world still holds to it.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/physics/TriggerWorld.h"
#include "platform/scene/FieldVisitor.h"

namespace engine {

Rigidbody::~Rigidbody() {
    if (world_) world_->ForgetBody(*this);
}

void Rigidbody::Fields(FieldVisitor& visitor) { visitor.Field("isKinematic", isKinematic_); }

void Rigidbody::OnEnable() {
    if (TriggerWorld* world = TriggerWorld::Of(engine())) world->RegisterBody(*this);
}

void Rigidbody::OnDisable() {
    if (world_) world_->UnregisterBody(*this);
}

}  // namespace engine
