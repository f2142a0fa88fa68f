/*
 * Ties a button's click to flipping a menu object's active flag, from Awake until OnDestroy.
 */
#include "upgrades/UpgradeMenuOpener.h"

#include "platform/core/GameObject.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/ui/Button.h"

void UpgradeMenuOpener::Fields(engine::FieldVisitor& v) {
    v.Field("_button", _button);
    v.Field("_menu", _menu);
}

void UpgradeMenuOpener::Awake() {
    if (_button) _button->onClick.Subscribe(this, &UpgradeMenuOpener::Toggle);
}

void UpgradeMenuOpener::OnDestroy() {
    // The button may be destroyed before this component, so its event is touched only while it
    // lives.
    if (_button && !_button->IsDestroyed()) _button->onClick.Unsubscribe(this, &UpgradeMenuOpener::Toggle);
}

void UpgradeMenuOpener::Toggle() {
    if (_menu) _menu->SetActive(!_menu->ActiveSelf());
}
