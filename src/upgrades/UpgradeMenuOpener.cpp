/*
 * Shows and hides the _menu object: a press of _button flips it, and the CloseEvent of the
 * injected _mainMenu hides it.
 */
#include "upgrades/UpgradeMenuOpener.h"

#include "platform/container/Container.h"
#include "platform/core/GameObject.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/ui/Button.h"
#include "presentation/UIMenu.h"

void UpgradeMenuOpener::Fields(engine::FieldVisitor& v) {
    v.Field("_button", _button);
    v.Field("_menu", _menu);
}

void UpgradeMenuOpener::Inject(engine::Container& container) { Constructor(container.TryResolve<UIMenu>()); }

void UpgradeMenuOpener::Awake() {
    if (_button) _button->onClick.Subscribe(this, &UpgradeMenuOpener::Toggle);
    // Inject must have run by now, or _mainMenu is still null and this subscription is skipped.
    if (_mainMenu) _mainMenu->CloseEvent.Subscribe(this, &UpgradeMenuOpener::CloseMenu);
}

void UpgradeMenuOpener::OnDestroy() {
    // Either publisher may be destroyed before this component.
    if (_button && !_button->IsDestroyed()) _button->onClick.Unsubscribe(this, &UpgradeMenuOpener::Toggle);
    if (_mainMenu && !_mainMenu->IsDestroyed()) _mainMenu->CloseEvent.Unsubscribe(this, &UpgradeMenuOpener::CloseMenu);
}

void UpgradeMenuOpener::Toggle() {
    // Reads the object's own state, so the toggle stays right after CloseMenu.
    if (_menu) _menu->SetActive(!_menu->ActiveSelf());
}

void UpgradeMenuOpener::CloseMenu() {
    if (_menu) _menu->SetActive(false);
}
