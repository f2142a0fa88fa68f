// The HUD control that opens and closes the upgrade menu.
#pragma once

#include "platform/core/Component.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

class UpgradeMenuOpener final : public engine::Component {
public:
    void Fields(engine::FieldVisitor& v) override;
    void Toggle();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Button* _button = nullptr;
    engine::GameObject* _menu = nullptr;
};
