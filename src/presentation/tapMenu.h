// A tab bar: pressing one of Buttons shows the tab of the same index, slides
// the highlight (Focus) under the pressed button and pops that button up.
//
//   Click(select)  every button back to scale 1 and every tab hidden at once,
//                  then Focus's world x tweened to select's over 0.3 s and
//                  select's uniform scale to 1.2 over 0.2 s
//
// Each object of Buttons that carries a Button is bound to Click on its own
// object, followed by showing its tab (Tabs[i] for Buttons[i]).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"

namespace engine {
class GameObject;
}

class tapMenu final : public engine::Component {
public:
    static constexpr float kFocusMoveTime = 0.3f;
    static constexpr float kSelectScale = 1.2f;
    static constexpr float kSelectScaleTime = 0.2f;

    void Fields(engine::FieldVisitor& v) override;

    void Click(engine::GameObject* select);

    const std::vector<engine::GameObject*>& Buttons() const { return _buttons; }
    const std::vector<engine::GameObject*>& Tabs() const { return _tabs; }
    engine::GameObject* Focus() const { return _focus; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Press(std::size_t index);

    std::vector<engine::GameObject*> _buttons;
    std::vector<engine::GameObject*> _tabs;
    engine::GameObject* _focus = nullptr;
    std::vector<std::uint64_t> _bindings;
};
