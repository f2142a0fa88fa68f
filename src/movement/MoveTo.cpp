#include "movement/MoveTo.h"

#include "movement/NPCMover.h"
#include "platform/scene/FieldVisitor.h"

void MoveTo::Fields(engine::FieldVisitor& v) {
    // An empty waypoint would leave the walker waiting for a goal it never reaches.
    v.Field("_targets", _targets, engine::Required{});
    v.Field("_mover", _mover);
}

void MoveTo::StartMove() {
    if (!_mover || _targets.empty()) return;
    _currentPoint = 0;
    _inProces = true;
    // Listening comes first, and once: a first waypoint within the stop
    // distance is reached inside MoveToTarget, and a route started again while
    // it runs must not move on twice per arrival.
    _mover->GoalAchievingEvent.Unsubscribe(this, &MoveTo::GoToNextTarget);
    _mover->GoalAchievingEvent.Subscribe(this, &MoveTo::GoToNextTarget);
    _mover->MoveToTarget(_targets[0]);
}

void MoveTo::GoToNextTarget() {
    if (static_cast<std::size_t>(_currentPoint) + 1 < _targets.size()) {
        ++_currentPoint;
        _mover->MoveToTarget(_targets[static_cast<std::size_t>(_currentPoint)]);
        return;
    }
    // The flag and subscription are cleared before the event, so handlers see a finished route.
    _inProces = false;
    _mover->GoalAchievingEvent.Unsubscribe(this, &MoveTo::GoToNextTarget);
    FinishPathEvent.Invoke();
}
