// A marked patch of floor that reacts to the player: entered, left, fired.
//
// The base only raises the events; the zones built on it decide when (standing
// still long enough, stepping in, taking control away). The level exit gate
// listens to ActivatingEvent.
#pragma once

#include "platform/core/Component.h"
#include "platform/events/Event.h"

class BaseActivationZone : public engine::Component {
public:
    engine::Event<> EnteringPlaceEvent;
    engine::Event<> LeavingEvent;
    engine::Event<> ActivatingEvent;

    void Fields(engine::FieldVisitor& v) override;

    float DurationToActivate() const { return _durationToActivate; }
    bool IsEntered() const { return _isEntered; }

    virtual void Enable() {}
    virtual void EnterZone();
    virtual void LeaveZone();
    virtual void Activate();
    virtual void Disable() {}

protected:
    void SetIsEntered(bool entered) { _isEntered = entered; }

    float _durationToActivate = 0.f;

private:
    bool _isEntered = false;
};
