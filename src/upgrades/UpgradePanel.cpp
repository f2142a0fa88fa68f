/*
 * Puts the texts and the price, free and maxed looks on one upgrade track's widgets; each is
 * optional, and a null one is skipped.
 */
#include "upgrades/UpgradePanel.h"

#include "platform/core/GameObject.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

void UpgradePanel::Fields(engine::FieldVisitor& v) {
    v.Field("_levelText", _levelText);
    v.Field("_buttonText", _buttonText);
    v.Field("_buttonMoney", _buttonMoney);
    v.Field("_freeMoney", _freeMoney);
    v.Field("_maxedMoney", _maxedMoney);
    v.Field("_notification", _notification);
}

// Changes the two texts only; which of the button and the markers shows stays as the last Turn
// call left it.
void UpgradePanel::ChangeLevelText(const std::string& levelText, const std::string& buttonText) {
    if (_levelText) _levelText->SetText(levelText);
    if (_buttonText) _buttonText->SetText("<rotate=-23.5><sprite=0></rotate>" + buttonText);
}

void UpgradePanel::TurnMaxLevelButton(const std::string& levelText) {
    if (_levelText) _levelText->SetText(levelText);
    // The button is a component, so its whole object is switched off; the two markers are held as
    // objects.
    if (_buttonMoney) _buttonMoney->gameObject().SetActive(false);
    if (_freeMoney) _freeMoney->SetActive(false);
    if (_maxedMoney) _maxedMoney->SetActive(true);
}

void UpgradePanel::TurnFreeButton(const std::string& levelText) {
    if (_levelText) _levelText->SetText(levelText);
    if (_buttonMoney) _buttonMoney->gameObject().SetActive(false);
    if (_freeMoney) _freeMoney->SetActive(true);
    if (_maxedMoney) _maxedMoney->SetActive(false);
}
