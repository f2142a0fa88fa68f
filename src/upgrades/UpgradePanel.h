// One upgrade track's panel on an object's plate in the upgrade menu: the
// reached level, the price button, the free and maxed markers, and a badge
// lit while the upgrade is affordable. A view: its owners fill it.
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

class UpgradePanel final : public engine::Component {
public:
    void Fields(engine::FieldVisitor& v) override;

    engine::Text* LevelText() const { return _levelText; }
    engine::Text* ButtonText() const { return _buttonText; }
    engine::Button* ButtonMoney() const { return _buttonMoney; }
    void SetButtonMoney(engine::Button* button) { _buttonMoney = button; }
    engine::GameObject* Notification() const { return _notification; }
    engine::GameObject* FreeMoney() const { return _freeMoney; }
    engine::GameObject* MaxedMoney() const { return _maxedMoney; }

    void ChangeLevelText(const std::string& levelText, const std::string& buttonText);
    void TurnMaxLevelButton(const std::string& levelText);
    void TurnFreeButton(const std::string& levelText);

private:
    engine::Text* _levelText = nullptr;
    engine::Text* _buttonText = nullptr;
    engine::Button* _buttonMoney = nullptr;
    engine::GameObject* _freeMoney = nullptr;
    engine::GameObject* _maxedMoney = nullptr;
    engine::GameObject* _notification = nullptr;
};
