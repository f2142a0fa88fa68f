/*
 * Each press flips _isActive, switches the panel in the same call and leaves the animators to a
 * coroutine that walks _buttons in list order.
 */
#include "presentation/Options.h"

#include "frame/coroutines/CoroutineObject.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/ui/Button.h"

Options::Options() = default;
Options::~Options() = default;

void Options::Fields(engine::FieldVisitor& v) {
    v.Field("_durationBetwenAnim", _durationBetwenAnim);
    v.Field("_panel", _panel);
    v.Field("_buttons", _buttons);
    v.Field("_isActive", _isActive);
    v.Field("_button", _button);
}

void Options::Awake() {
    _turnButtons = std::make_unique<CoroutineWrapper::CoroutineObject>(*this, [this] { return TurnButtons(); });
    if (_button) _button->onClick.Subscribe(this, &Options::ToggleMenu);
}

void Options::ToggleMenu() {
    _isActive = !_isActive;
    if (_panel) _panel->SetActive(_isActive);
    if (_turnButtons) _turnButtons->Start();
}

engine::Routine Options::TurnButtons() {
    for (engine::Animator* button : _buttons) {
        // The wait comes before each button, the first included, and a null entry still spends its
        // turn: at 0.1 the third button changes about 0.3 seconds after the press.
        co_await engine::WaitForSeconds{_durationBetwenAnim};
        if (button) button->SetBool(kOpenParameter, _isActive);
    }
}
