/*
 * Awake binds each button's click to Press with its index. Press calls Click to reset the whole
 * bar and animate the selection, then shows the matching tab. OnDestroy undoes the bindings
 * through the ids kept in _bindings.
 */
#include "presentation/tapMenu.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Button.h"

void tapMenu::Fields(engine::FieldVisitor& v) {
    v.Field("Buttons", _buttons);
    v.Field("Tabs", _tabs);
    v.Field("Focus", _focus);
}

void tapMenu::Awake() {
    // Runs parallel to _buttons; 0 marks an entry with nothing bound.
    _bindings.assign(_buttons.size(), 0);
    for (std::size_t i = 0; i < _buttons.size(); ++i) {
        engine::Button* button = _buttons[i] ? _buttons[i]->GetComponent<engine::Button>() : nullptr;
        if (button) _bindings[i] = button->onClick.Subscribe([this, i] { Press(i); });
    }
}

// The click handlers capture this menu, so they must not stay subscribed after it is gone.
void tapMenu::OnDestroy() {
    for (std::size_t i = 0; i < _buttons.size() && i < _bindings.size(); ++i) {
        // A button can be destroyed before the menu, so it is checked before use.
        if (!_bindings[i] || !_buttons[i] || _buttons[i]->IsDestroyed()) continue;
        if (engine::Button* button = _buttons[i]->GetComponent<engine::Button>()) button->onClick.Unsubscribe(_bindings[i]);
    }
    _bindings.clear();
}

void tapMenu::Press(std::size_t index) {
    // Must come first: Click hides every tab, including the one shown next.
    Click(_buttons[index]);
    if (index < _tabs.size() && _tabs[index]) _tabs[index]->SetActive(true);
}

void tapMenu::Click(engine::GameObject* select) {
    auto& tweens = engine().Tweens();
    for (engine::GameObject* button : _buttons) {
        if (!button) continue;
        // A pop still running from an earlier click would undo the reset.
        tweens.Kill(&button->transform());
        button->transform().SetLocalScale({1.f, 1.f, 1.f});
    }
    for (engine::GameObject* tab : _tabs)
        if (tab) tab->SetActive(false);
    // A null selection just resets the bar, leaving no tab visible.
    if (!select) return;
    if (_focus) {
        // Stops an earlier slide, which would otherwise pull x towards the previous button.
        tweens.Kill(&_focus->transform());
        tweens.MoveX(_focus->transform(), select->transform().Position().x, kFocusMoveTime);
    }
    tweens.Scale(select->transform(), kSelectScale, kSelectScaleTime);
}
