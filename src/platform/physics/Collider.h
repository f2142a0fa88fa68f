// A trigger-capable volume on a scene object: the base of SphereCollider,
// BoxCollider and CapsuleCollider.
//
// A collider takes part in trigger tests while it is active and enabled: it
// registers with the engine's TriggerWorld (see TriggerWorld.h) in OnEnable and
// leaves it in OnDisable, which also runs when its object is deactivated or
// destroyed. Its shape follows its transform: world position, world rotation
// and lossy scale, with Center() as an offset in the object's local space.
//
// The attached body is the nearest active Rigidbody on the collider's object or
// an ancestor; notifications for this collider reach the components of its own
// object and of the body's object.
#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Overlap.h"

namespace engine {

class Rigidbody;
class TriggerWorld;

class Collider : public Component {
public:
    ~Collider() override;

    bool IsTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger) { isTrigger_ = trigger; }
    Vector3 Center() const { return center_; }
    void SetCenter(Vector3 center) { center_ = center; }

    // Resolved when the collider registers and whenever a body comes or goes
    // (or the collider's direct parent changes), at the world's next step.
    Rigidbody* AttachedRigidbody() const { return attached_; }

    // The world-space shape from the transform as it stands now.
    Shape WorldShape() const;
    void WorldShape(Shape& out) const { BuildShape(WorldPlacement(), out); }
    Bounds WorldBounds() const { return BoundsOf(WorldShape()); }
    bool Overlaps(const Collider& other) const { return engine::Overlaps(WorldShape(), other.WorldShape()); }

    // Scene fields: "isTrigger", "center".
    void Fields(FieldVisitor& visitor) override;

protected:
    struct Placement {
        Vector3 center;    // world position of Center()
        Quaternion rotation;
        Vector3 scale;     // absolute lossy scale
    };
    Placement WorldPlacement() const;
    virtual void BuildShape(const Placement& placement, Shape& out) const = 0;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class TriggerWorld;

    Vector3 center_{};
    bool isTrigger_ = false;

    TriggerWorld* world_ = nullptr;
    Rigidbody* attached_ = nullptr;
    const Transform* parentSeen_ = nullptr;
    bool reattach_ = false;  // a body came or went above it
    std::uint64_t id_ = 0;
    std::int64_t slot_ = -1;
    std::int32_t contacts_ = 0;
};

}  // namespace engine
