/*
 * Turns a press of the button on the same object into an advertisement request and raises
 * GrantedEvent when the service grants it. Two authoring checks catch objects wired without the
 * needed component.
 */
#include "frame/ads/AdButton.h"

#include "platform/core/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "frame/ads/AdService.h"

AdButton* AdButton::On(engine::GameObject* object) { return object ? object->GetComponent<AdButton>() : nullptr; }

void AdButton::AddAuthoringRules(engine::ComponentRegistry& registry) {
    registry.AddRule<AdButton>("an advertisement control is a button", [](AdButton& ad, engine::AuthoringContext& context) {
        if (!ad.gameObject().GetComponent<engine::Button>()) context.Error("", "its object has no Button to press");
    });
}

void AdButton::Require(engine::AuthoringContext& context, std::string_view field, const engine::GameObject* control) {
    if (control && !control->GetComponent<AdButton>())
        context.Error(field, "a control that multiplies a reward pays with an advertisement: give it an AdButton");
}

void AdButton::Awake() {
    _button = gameObject().GetComponent<engine::Button>();
    if (_button) _button->onClick.Subscribe(this, &AdButton::Pressed);
}

// The offer is checked only on enabling; if it has gone by the time of a press, Play refuses and
// nothing is raised.
void AdButton::OnEnable() {
    if (!Ads::Service().Offers()) gameObject().SetActive(false);
}

void AdButton::OnDestroy() {
    // The button may be destroyed before this component, so it is checked before unsubscribing.
    if (_button && !_button->IsDestroyed()) _button->onClick.Unsubscribe(this, &AdButton::Pressed);
}

void AdButton::Pressed() {
    (void)Ads::Service().Play(*this, [this] { GrantedEvent.Invoke(); });
}
