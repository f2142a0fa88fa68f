/*
 * Sends a nav mesh agent to a ground point and polls until it is near enough. MoveToTarget fixes
 * _targetPoint, then either raises GoalAchievingEvent itself or starts agent, animator and
 * CheckArrival, which raises the event later. Awake must run first, as it creates the coroutine
 * object and the pace that moveSpeed is measured against.
 */
#include "movement/NPCMover.h"

#include "platform/animation/Animator.h"
#include "platform/core/Transform.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/scene/FieldVisitor.h"

NPCMover::NPCMover() = default;
NPCMover::~NPCMover() = default;

void NPCMover::Fields(engine::FieldVisitor& v) {
    BaseMover::Fields(v);
    v.Field("_animator", _animator, engine::Required{});
    v.Field("_durationBetweenPathfinding", _durationBetweenPathfinding);
    v.Field("_stopDistance", _stopDistance);
    v.Field("_startSpedCoef", _startSpedCoef);
}

void NPCMover::Awake() {
    // Read once, so later speed changes show up in moveSpeed: with agent speed 3 and coefficient
    // 1.5 the normal pace is 4.5, and walking at 3 gives about 0.67.
    _normalSpeed = (_agent ? _agent->Speed() : 0.f) * _startSpedCoef;
    _checkCoroutine = std::make_unique<CoroutineWrapper::CoroutineObject>(*this, [this] { return CheckArrival(this); });
}

engine::Vector3 NPCMover::GroundPosition() const {
    const engine::Vector3 p = transform().Position();
    return {p.x, 0.f, p.z};
}

float NPCMover::GroundDistanceToTarget(engine::Vector3 groundPosition) const {
    return (_targetPoint - groundPosition).Magnitude();
}

void NPCMover::MoveToTarget() {
    if (!_target) return;
    const engine::Vector3 t = _target->Position();
    _targetPoint = {t.x, 0.f, t.z};
    // Strictly less, the exact opposite of the loop condition in CheckArrival, so both agree on
    // what counts as arrived: at exactly _stopDistance the walker still has to move.
    if (GroundDistanceToTarget(GroundPosition()) < _stopDistance) {
        GoalAchievingEvent.Invoke();
        return;
    }
    if (_agent && _agent->IsActiveAndEnabled() && _agent->IsOnNavMesh()) {
        // StopMove leaves the agent stopped, so the flag is cleared before the new destination is
        // given.
        _agent->SetIsStopped(false);
        _agent->SetDestination(t);
    }
    if (_animator) {
        _animator->SetBool("IsIdle", false);
        // A walker made with speed 0 has no normal pace to compare with.
        _animator->SetFloat("moveSpeed", _normalSpeed > 0.f && _agent ? _agent->Speed() / _normalSpeed : 0.f);
    }
    if (_checkCoroutine) _checkCoroutine->Start();
}

engine::Routine NPCMover::CheckArrival(NPCMover* self) {
    engine::Vector3 here = self->GroundPosition();
    while (self->GroundDistanceToTarget(here) >= self->_stopDistance) {
        // Arrival is noticed up to one interval late: at 0.2 s and speed 3 the walker may go about
        // 0.6 units further.
        co_await engine::WaitForSeconds{self->_durationBetweenPathfinding};
        here = self->GroundPosition();
    }
    self->GoalAchievingEvent.Invoke();
    // The position is not read again after this wait, so the test below holds only if the target
    // point has changed since arrival.
    co_await engine::WaitForFrame{};
    // A handler that sent the walker elsewhere without a new MoveToTarget still shows it walking.
    if (self->GroundDistanceToTarget(here) >= self->_stopDistance && self->_animator)
        self->_animator->SetBool("IsIdle", false);
}

void NPCMover::StopMove() {
    // Ending the check first keeps a halted walker from reporting an arrival later.
    if (_checkCoroutine) _checkCoroutine->Stop();
    if (_agent && _agent->IsActiveAndEnabled() && _agent->IsOnNavMesh()) {
        _agent->SetVelocity(engine::Vector3::Zero());
        _agent->SetIsStopped(true);
    }
    if (_animator) _animator->SetBool("IsIdle", true);
}

void NPCMover::SetAnimator(engine::Animator* animator) {
    if (_animator && animator && animator != _animator) {
        animator->SetBool("IsIdle", _animator->GetBool("IsIdle"));
        animator->SetFloat("moveSpeed", _animator->GetFloat("moveSpeed"));
    }
    _animator = animator;
}
