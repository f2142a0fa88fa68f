/*
 * Shows a plate as locked or not by recolouring its icon and switching two lists of objects in
 * opposite senses.
 */
#include "upgrades/UpgradePlate.h"

#include "platform/core/GameObject.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/ui/Image.h"
#include "upgrades/UpgradePanel.h"

void UpgradePlate::Fields(engine::FieldVisitor& v) {
    v.Field("_lockObjects", _lockObjects);
    v.Field("_unlockObjects", _unlockObjects);
    v.Field("_icon", _icon);
    v.Field("_speedPanel", _speedPanel);
    v.Field("_capacityPanel", _capacityPanel);
    v.Field("_lockState", _lockState);
}

void UpgradePlate::SetLockState(bool state) {
    // The state is kept as well as shown, because UpgradePlateSorter::Sort reads it back through
    // LockState to order the plates.
    _lockState = state;
    if (_icon) _icon->SetColor(state ? engine::Color{0.f, 0.f, 0.f, 1.f} : engine::Color{1.f, 1.f, 1.f, 1.f});
    for (engine::GameObject* o : _lockObjects)
        if (o) o->SetActive(!state);
    for (engine::GameObject* o : _unlockObjects)
        if (o) o->SetActive(state);
}
