/*
 * Adds an idle flag for the animator and a timed arrival check to the basic walk. MoveToTarget
 * starts the check and StopMove ends it; between them the check polls the distance and reports
 * through GoalAchievingEvent.
 */
#include "movement/ConsumerMover.h"

#include "platform/animation/Animator.h"
#include "platform/core/Transform.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/scene/FieldVisitor.h"

ConsumerMover::ConsumerMover() = default;
ConsumerMover::~ConsumerMover() = default;

void ConsumerMover::Fields(engine::FieldVisitor& v) {
    BaseMover::Fields(v);
    v.Field("_animator", _animator);
    v.Field("_durationBetweenPathfinding", _durationBetweenPathfinding);
}

void ConsumerMover::Awake() {
    _checkCoroutine = std::make_unique<CoroutineWrapper::CoroutineObject>(*this, [this] { return Check(this); });
}

void ConsumerMover::MoveToTarget() {
    BaseMover::MoveToTarget();
    if (_animator) _animator->SetBool("IsIdle", false);
    if (_checkCoroutine) _checkCoroutine->Start();
}

void ConsumerMover::StopMove() {
    if (_checkCoroutine) _checkCoroutine->Stop();
    BaseMover::StopMove();
    if (_animator) _animator->SetBool("IsIdle", true);
}

engine::Routine ConsumerMover::Check(ConsumerMover* self) {
    while (true) {
        co_await engine::WaitForSeconds{self->_durationBetweenPathfinding};
        // A missing target or agent only skips this round; the loop goes on and picks up a target
        // set later.
        if (!self->_target || !self->_agent) continue;
        // With a stopping distance of 0.5 the reach is 0.51: standing 0.505 away counts as
        // arrived, 0.6 does not.
        const float reach = self->_agent->StoppingDistance() + 0.01f;
        if (engine::Vector3::Distance(self->transform().Position(), self->_target->Position()) <= reach)
            self->GoalAchievingEvent.Invoke();
    }
}
