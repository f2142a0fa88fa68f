// Drives an NPCMover along a route of waypoints (the delivery cars' roads).
//
// StartMove() walks to the first waypoint; each arrival moves on to the next;
// arriving at the last raises FinishPathEvent. A route of one waypoint finishes
// on arriving there, at once when the walker already stands on it. Starting a
// route again while it runs begins it anew.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/events/Event.h"

class NPCMover;

class MoveTo : public engine::Component {
public:
    engine::Event<> FinishPathEvent;

    void Fields(engine::FieldVisitor& v) override;

    NPCMover* Mover() const { return _mover; }
    bool InProces() const { return _inProces; }
    std::int32_t CurrentPoint() const { return _currentPoint; }
    const std::vector<engine::Transform*>& Targets() const { return _targets; }

    // Does nothing for an empty route.
    void StartMove();
    void GoToNextTarget();

private:
    friend struct MovementTesting;

    std::vector<engine::Transform*> _targets;
    NPCMover* _mover = nullptr;
    std::int32_t _currentPoint = 0;
    bool _inProces = false;
};
