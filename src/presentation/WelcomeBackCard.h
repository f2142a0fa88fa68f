// The card that greets a player coming back after time away, before the level
// map: what the farms earned meanwhile ("While you were away: +N") and a
// collect control. Its owner (the level map) fills and shows it, and listens
// to the control; the client draws it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

class WelcomeBackCard final : public engine::Component {
public:
    void Fields(engine::FieldVisitor& v) override;

    void Show(std::int64_t earned);
    void Hide();
    bool Shown() const;
    const std::string& Line() const { return _line; }
    engine::GameObject* Panel() const { return _panel; }
    engine::Button* CollectButton() const { return _collect; }

private:
    engine::GameObject* _panel = nullptr;
    engine::Button* _collect = nullptr;
    std::string _line;
};
