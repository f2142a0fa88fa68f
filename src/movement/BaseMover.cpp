/*
 * Turns walking orders into calls on the navigation agent, doing nothing when there is no agent.
 */
#include "movement/BaseMover.h"

#include "platform/core/Transform.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/scene/FieldVisitor.h"

void BaseMover::Fields(engine::FieldVisitor& v) {
    v.Field("_agent", _agent);
    v.Field("_target", _target);
}

void BaseMover::MoveToTarget(engine::Transform* target) {
    SetTarget(target);
    // A virtual call, so a subclass's own start of walking runs too.
    MoveToTarget();
}

void BaseMover::MoveToTarget() {
    if (!_agent || !_target || !_agent->IsActiveAndEnabled() || !_agent->IsOnNavMesh()) return;
    _agent->SetIsStopped(false);
    // The position is read once; a target that moves later needs another call.
    _agent->SetDestination(_target->Position());
}

void BaseMover::StopMove() {
    if (_agent) _agent->SetIsStopped(true);
}
