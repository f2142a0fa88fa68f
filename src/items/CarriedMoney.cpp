/*
 * Carries a bill through its pooled life: the sphere's starting radius is recorded once, a touch
 * hands the bill to a catcher or widens the sphere, and the return to the pool undoes the
 * widening.
 */
#include "items/CarriedMoney.h"

#include "items/IBillCatcher.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/FieldVisitor.h"

namespace {

// The object a touching volume belongs to: its body's, or its own without one.
engine::GameObject& BodyObject(engine::Collider& other) {
    if (engine::Rigidbody* body = other.AttachedRigidbody()) return body->gameObject();
    return other.gameObject();
}

}  // namespace

void CarriedMoney::Fields(engine::FieldVisitor& v) {
    BaseCarriedObject::Fields(v);
    v.Field("_collider", _collider);
}

void CarriedMoney::Start() {
    // Captured once, so a later call cannot record a widened radius as the one to restore.
    if (_collider && !_radiusCaptured) {
        _radius = _collider->Radius();
        _radiusCaptured = true;
    }
}

void CarriedMoney::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& body = BodyObject(other);
    if (IBillCatcher* player = body.GetComponentInParent<IBillCatcher>()) {
        _player = player;
        player->CatchBill(this);
    }
    // The obstacle may sit on the body or on the touching child volume, so both are asked.
    if (_collider && (body.GetComponent<engine::NavMeshObstacle>() || other.gameObject().GetComponent<engine::NavMeshObstacle>()))
        _collider->SetRadius(ObstacleRadius);
}

void CarriedMoney::OnSpawned(engine::ObjectPool& pool) {
    BaseCarriedObject::OnSpawned(pool);
    if (_collider) _collider->SetEnabled(false);
}

void CarriedMoney::OnDespawned() {
    BaseCarriedObject::OnDespawned();
    if (_collider) {
        // Before Start has run, _radius is still 0, and restoring it would shrink the sphere to
        // nothing.
        if (_radiusCaptured) _collider->SetRadius(_radius);
        _collider->SetEnabled(false);
    }
}

void CarriedMoney::VisitHeldItems(HeldItems& held) {
    // The volume can stay enabled while the object or a parent is inactive, so both are checked.
    if (_collider && _collider->Enabled() && gameObject().ActiveInHierarchy()) held.Item(this, "lying in the world");
}
