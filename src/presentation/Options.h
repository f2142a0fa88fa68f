// The settings menu: its button shows or hides the panel, and the panel's
// buttons open (or close) one after another, _durationBetwenAnim seconds
// apart, through their animators' bool "open".
//
// ToggleMenu() restarts that sequence, so pressing twice in quick succession
// leaves every button in the state of the second press. _button is the HUD
// control bound to ToggleMenu.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/routines/Routine.h"

namespace engine {
class Animator;
class Button;
class GameObject;
}  // namespace engine
namespace CoroutineWrapper {
class CoroutineObject;
}

class Options final : public engine::Component {
public:
    static constexpr const char* kOpenParameter = "open";

    Options();
    ~Options() override;

    void Fields(engine::FieldVisitor& v) override;

    void ToggleMenu();

    bool IsActive() const { return _isActive; }
    engine::GameObject* Panel() const { return _panel; }
    const std::vector<engine::Animator*>& Buttons() const { return _buttons; }
    engine::Button* Button() const { return _button; }

protected:
    void Awake() override;

private:
    engine::Routine TurnButtons();

    float _durationBetwenAnim = 0.f;
    engine::GameObject* _panel = nullptr;
    std::vector<engine::Animator*> _buttons;
    bool _isActive = false;
    engine::Button* _button = nullptr;
    std::unique_ptr<CoroutineWrapper::CoroutineObject> _turnButtons;
};
