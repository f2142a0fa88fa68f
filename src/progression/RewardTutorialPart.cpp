/*
 * Completes a tutorial step on a button press. Starting the step shows its object and subscribes
 * two listeners to the button, one for Activate and one for OnPressed, which marks the step
 * complete and drops both. Without a button the step only shows itself.
 */
#include "progression/RewardTutorialPart.h"

#include "platform/core/GameObject.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/ui/Button.h"

void RewardTutorialPart::Fields(engine::FieldVisitor& v) {
    BaseTutorialPart::Fields(v);
    v.Field("_button", _button);
}

engine::GameObject* RewardTutorialPart::TargetObject() const { return _button ? &_button->gameObject() : nullptr; }

void RewardTutorialPart::StartTutorPart() {
    BaseTutorialPart::StartTutorPart();
    gameObject().SetActive(true);
    if (!_button) return;
    // Starting the step again would otherwise leave the old pair subscribed, and one press would
    // be handled twice.
    RemoveListeners();
    _activateListener = _button->onClick.Subscribe([this] { Activate(); });
    _completeListener = _button->onClick.Subscribe([this] { OnPressed(); });
}

void RewardTutorialPart::OnPressed() {
    SetInProgress(false);
    SetComplitePart(1.1f);
    RemoveListeners();
}

void RewardTutorialPart::RemoveListeners() {
    if (!_button || _button->IsDestroyed()) return;
    if (_activateListener) _button->onClick.Unsubscribe(_activateListener);
    if (_completeListener) _button->onClick.Unsubscribe(_completeListener);
    // Zero means not subscribed, so calling this repeatedly is harmless.
    _activateListener = _completeListener = 0;
}

void RewardTutorialPart::OnDestroy() {
    RemoveListeners();
    BaseTutorialPart::OnDestroy();
}
