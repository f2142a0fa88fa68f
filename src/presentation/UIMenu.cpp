/*
 * Switches a group of HUD objects on or off together and then tells listeners, while two of its
 * controls can also be switched singly.
 */
#include "presentation/UIMenu.h"

#include "platform/core/GameObject.h"
#include "platform/scene/FieldVisitor.h"

void UIMenu::Fields(engine::FieldVisitor& v) {
    v.Field("_uiElements", _uiElements);
    v.Field("_levelChanger", _levelChanger, engine::Required{});
    v.Field("_upgrades", _upgrades, engine::Required{});
}

void UIMenu::Open() {
    gameObject().SetActive(true);
    for (engine::GameObject* element : _uiElements) {
        if (element) element->SetActive(true);
    }
    // Raised last, so that a listener hiding one of the elements is not undone by the loop above.
    OpenEvent.Invoke();
}

void UIMenu::Close() {
    for (engine::GameObject* element : _uiElements) {
        if (element) element->SetActive(false);
    }
    CloseEvent.Invoke();
}

void UIMenu::TurnLevelChanger(bool value) {
    if (_levelChanger) _levelChanger->SetActive(value);
}

void UIMenu::TurnUpgrades(bool value) {
    if (_upgrades) _upgrades->SetActive(value);
}
