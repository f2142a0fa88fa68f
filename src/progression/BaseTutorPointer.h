// Something that shows the player where to go next: an arrow over the target or
// a line on the ground towards it. Steps point it at their target when they
// start and take it away when they end.
#pragma once

#include "platform/core/Component.h"

class BaseTutorPointer : public engine::Component {
public:
    engine::Transform* Target() const { return _target; }

    virtual void PointToTarget(engine::Transform* target) = 0;
    virtual void EndPointToTarget() = 0;
    // Ends only the pointing at `target`, so a step ending its own target does
    // not cut off another step's pointing.
    virtual void EndPointToTarget(engine::Transform* target) {
        if (target == _target) EndPointToTarget();
    }

protected:
    void SetTarget(engine::Transform* target) { _target = target; }

private:
    engine::Transform* _target = nullptr;
};
