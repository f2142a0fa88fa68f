/*
 * Entering an active zone disables the activator and remembers it; leaving the zone, or the zone's
 * own Disable(), enables it again.
 */
#include "purchases/TriggerActivationZone.h"

#include "purchases/ITriggerActivator.h"
#include "storages/BodyComponent.h"

void TriggerActivationZone::Disable() {
    _isActive = false;
    // The zone still remembers it: its leaving is still reported.
    if (_activator) _activator->Enable();
}

void TriggerActivationZone::OnTriggerEnter(engine::Collider& other) {
    if (!_isActive) return;
    ITriggerActivator* activator = BodyComponent<ITriggerActivator>(other);
    if (!activator) return;
    EnterZone();
    _activator = activator;
    activator->Disable();
}

void TriggerActivationZone::OnTriggerExit(engine::Collider& other) {
    ITriggerActivator* activator = BodyComponent<ITriggerActivator>(other);
    if (!activator) return;
    LeaveZone();
    _activator = nullptr;
    // After Disable() this is the second Enable() for the same visit, so an activator has to bear
    // repeated calls.
    activator->Enable();
}
