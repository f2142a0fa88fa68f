// What walks on the navigation mesh towards a target: the player and every NPC.
//
// A mover owns a navigation agent and a target transform. MoveToTarget(t) sets
// the target and walks to it; MoveToTarget() walks to the current target;
// StopMove() stops. Subclasses decide how arrival is noticed and what the
// animator shows.
#pragma once

#include "platform/core/Component.h"

namespace engine {
class NavMeshAgent;
}

class BaseMover : public engine::Component {
public:
    void Fields(engine::FieldVisitor& v) override;

    engine::NavMeshAgent* Agent() const { return _agent; }
    engine::Transform* Target() const { return _target; }
    void SetTarget(engine::Transform* target) { _target = target; }

    virtual void MoveToTarget(engine::Transform* target);
    // The agent walks to the target (when it stands on the mesh).
    virtual void MoveToTarget();
    // The agent halts where it is, keeping its path for a later resume.
    virtual void StopMove();

protected:
    friend struct MovementTesting;  // tests wire movers without a scene file

    engine::NavMeshAgent* _agent = nullptr;
    engine::Transform* _target = nullptr;
};
