/*
 * Keeps the entered flag and raises the zone's events; the flag changes before the event, so
 * listeners read the new state.
 */
#include "purchases/BaseActivationZone.h"

#include "platform/scene/FieldVisitor.h"

void BaseActivationZone::Fields(engine::FieldVisitor& v) { v.Field("_durationToActivate", _durationToActivate); }

void BaseActivationZone::EnterZone() {
    _isEntered = true;
    EnteringPlaceEvent.Invoke();
}

void BaseActivationZone::LeaveZone() {
    _isEntered = false;
    LeavingEvent.Invoke();
}

void BaseActivationZone::Activate() { ActivatingEvent.Invoke(); }
