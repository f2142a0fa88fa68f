// The HUD control that opens and closes the upgrade menu. The upgrade menu is
// not one of the main menu's elements but closes with it: whatever hides the
// HUD (a paid upgrade's camera, a quest's flight, the level map) closes it.
#pragma once

#include "platform/core/Component.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine
class UIMenu;

class UpgradeMenuOpener final : public engine::Component {
public:
    void Fields(engine::FieldVisitor& v) override;
    void Constructor(UIMenu* mainMenu) { _mainMenu = mainMenu; }
    void Inject(engine::Container& container) override;
    void Toggle();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void CloseMenu();

    engine::Button* _button = nullptr;
    engine::GameObject* _menu = nullptr;
    UIMenu* _mainMenu = nullptr;
};
