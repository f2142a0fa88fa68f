// The main HUD group. Cut-scenes close it (and hide its object); the quest
// controller opens it again when the camera director has finished.
//   Open()   its own object on, then every HUD control of _uiElements
//   Close()  every control of _uiElements off; its own object is left alone
// _levelChanger is the level map button, _upgrades the upgrades control; a
// scene lacking either is refused.
// OpenEvent follows every Open(), for elements that show only at times (the
// quest panel once the chain is done); CloseEvent every Close(), for menus
// that are not its elements and close with it (the upgrade menu).
#pragma once

#include <vector>

#include "presentation/IMainMenu.h"
#include "platform/core/Component.h"
#include "platform/events/Event.h"

namespace engine {
class GameObject;
}

class UIMenu final : public engine::Component, public IMainMenu {
public:
    engine::Event<> OpenEvent;
    engine::Event<> CloseEvent;

    void Fields(engine::FieldVisitor& v) override;

    void Open() override;
    void Close() override;
    void TurnLevelChanger(bool value);
    void TurnUpgrades(bool value);

    engine::GameObject* LevelChanger() const { return _levelChanger; }
    engine::GameObject* Upgrades() const { return _upgrades; }

private:
    std::vector<engine::GameObject*> _uiElements;
    engine::GameObject* _levelChanger = nullptr;
    engine::GameObject* _upgrades = nullptr;
};
