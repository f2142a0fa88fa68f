// Marks a moving body. Colliders on its object and below it (down to the next
// Rigidbody) belong to it: they never notify each other, and their
// notifications also reach the components of the body's object.
//
// Trigger pairs need a body on at least one side, so volumes without one are
// never tested against each other. A body counts while it is active and
// enabled. Kinematic bodies trigger like any other; the flag is kept for the
// scene data and for whoever moves the body.
#pragma once

#include "platform/core/Component.h"

namespace engine {

class TriggerWorld;

class Rigidbody : public Component {
public:
    ~Rigidbody() override;

    bool IsKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic) { isKinematic_ = kinematic; }

    // Scene fields: "isKinematic".
    void Fields(FieldVisitor& visitor) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class TriggerWorld;

    bool isKinematic_ = false;
    TriggerWorld* world_ = nullptr;
    bool registered_ = false;
};

}  // namespace engine
