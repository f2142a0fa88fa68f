// A control that pays with an advertisement (AdService.h): it sits on an
// object with a button, shows only while the installed service offers one
// (whoever shows its object, it hides itself again without one), and a press
// plays one; GrantedEvent is raised once it has played to its end.
//
//   "Double": [{"type": "Button"}, {"type": "AdButton"}, {"type": "Text", "fields": {"text": "x2 (ad)"}}]
//   adButton->GrantedEvent.Subscribe(this, &LevelPlate::CollectDoubled);
//
// A reward control that multiplies (the level map's doubled collect, the first
// visit's doubled take, a bonus's doubled take, a car's multiplied reward) is
// one of these: the owners listen to GrantedEvent, never to the press, and
// the levels' checks refuse a multiplying control without one.
#pragma once

#include <string_view>

#include "platform/core/Component.h"
#include "platform/events/Event.h"

namespace engine {
class AuthoringContext;
class Button;
class ComponentRegistry;
class GameObject;
}  // namespace engine

class AdButton final : public engine::Component {
public:
    engine::Event<> GrantedEvent;

    // The control on `object` (nullptr when it has none).
    static AdButton* On(engine::GameObject* object);
    static void AddAuthoringRules(engine::ComponentRegistry& registry);
    // For an owner's check: the multiplying control in `field`, when set, is one of these.
    static void Require(engine::AuthoringContext& context, std::string_view field, const engine::GameObject* control);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void Pressed();

    engine::Button* _button = nullptr;
};
