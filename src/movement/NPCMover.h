// Walks an NPC (customer, worker, thief, car) to its target and tells when it
// has arrived.
//
// MoveToTarget() captures the target's ground point (x, 0, z). Farther than
// _stopDistance on the ground plane (height never counts), the agent is sent
// there and an arrival check runs at once and then every
// _durationBetweenPathfinding seconds; within it, GoalAchievingEvent is raised
// at once, inside the call. Arrival does not stop the agent: handlers call
// StopMove() when the walker should stand. A target that moves later is not
// followed until MoveToTarget() is called again.
//
// The animator shows "IsIdle" and "moveSpeed" (agent speed over the normal
// walking speed: the agent's speed at creation x _startSpedCoef).
#pragma once

#include <memory>

#include "frame/coroutines/CoroutineObject.h"
#include "movement/BaseMover.h"
#include "platform/events/Event.h"
#include "platform/math/Vector.h"

namespace engine {
class Animator;
}

class NPCMover : public BaseMover {
public:
    NPCMover();
    ~NPCMover() override;

    engine::Event<> GoalAchievingEvent;

    void Fields(engine::FieldVisitor& v) override;

    using BaseMover::MoveToTarget;
    void MoveToTarget() override;
    void StopMove() override;

    engine::Animator* Animator() const { return _animator; }
    // Carries "IsIdle" and "moveSpeed" over to the new animator.
    void SetAnimator(engine::Animator* animator);
    float StopDistance() const { return _stopDistance; }
    float NormalSpeed() const { return _normalSpeed; }
    engine::Vector3 TargetPoint() const { return _targetPoint; }
    bool IsChecking() const { return _checkCoroutine && _checkCoroutine->IsProcessing(); }

protected:
    friend struct MovementTesting;

    void Awake() override;

private:
    static engine::Routine CheckArrival(NPCMover* self);
    float GroundDistanceToTarget(engine::Vector3 groundPosition) const;
    engine::Vector3 GroundPosition() const;

    engine::Animator* _animator = nullptr;
    float _durationBetweenPathfinding = 0.2f;
    float _stopDistance = 0.5f;
    float _startSpedCoef = 1.f;

    engine::Vector3 _targetPoint{};
    float _normalSpeed = 0.f;
    std::unique_ptr<CoroutineWrapper::CoroutineObject> _checkCoroutine;
};
