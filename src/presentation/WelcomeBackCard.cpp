/*
 * Keeps the text of the offline earnings and switches the card's panel, which may be unset.
 */
#include "presentation/WelcomeBackCard.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/ui/Button.h"

void WelcomeBackCard::Fields(engine::FieldVisitor& v) {
    v.Field("_panel", _panel);
    v.Field("_collect", _collect);
}

void WelcomeBackCard::Show(std::int64_t earned) {
    _line = "While you were away: +" + std::to_string(earned);
    if (_panel) _panel->SetActive(true);
}

void WelcomeBackCard::Hide() {
    if (_panel) _panel->SetActive(false);
}

// Asks for the state in the hierarchy, so a panel under an inactive parent counts as not shown.
bool WelcomeBackCard::Shown() const { return _panel && _panel->ActiveInHierarchy(); }
