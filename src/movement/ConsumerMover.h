// A simpler walker: sent to its target, it checks every
// _durationBetweenPathfinding seconds (first after one interval) whether it
// stands within the agent's stopping distance (+ 0.01) of the target's current
// position, in full 3D, and raises GoalAchievingEvent each time it does, until
// StopMove().
#pragma once

#include <memory>

#include "frame/coroutines/CoroutineObject.h"
#include "movement/BaseMover.h"
#include "platform/events/Event.h"

namespace engine {
class Animator;
}

class ConsumerMover final : public BaseMover {
public:
    ConsumerMover();
    ~ConsumerMover() override;

    engine::Event<> GoalAchievingEvent;

    void Fields(engine::FieldVisitor& v) override;

    using BaseMover::MoveToTarget;
    void MoveToTarget() override;
    void StopMove() override;

    engine::Animator* Animator() const { return _animator; }
    bool IsChecking() const { return _checkCoroutine && _checkCoroutine->IsProcessing(); }

protected:
    friend struct MovementTesting;

    void Awake() override;

private:
    static engine::Routine Check(ConsumerMover* self);

    engine::Animator* _animator = nullptr;
    float _durationBetweenPathfinding = 0.2f;
    std::unique_ptr<CoroutineWrapper::CoroutineObject> _checkCoroutine;
};
