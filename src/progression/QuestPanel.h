// The HUD's quest panel: the current quest's text and icon, the number of
// rewards waiting, and either the quest button (go and look) or the complete
// button (a reward waits).
//
// Writing Text keeps the first word in the label's colour and draws the rest
// in _mainPartDescriptionColor: "Build the bakery" becomes
// "Build <color=#RRGGBB>the bakery </color>".
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/math/Vector.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

class QuestPanel final : public engine::Component {
public:
    void Fields(engine::FieldVisitor& v) override;

    std::string Text() const;
    void SetText(const std::string& value);
    std::string CompletedQuestsCout() const;
    void SetCompletedQuestsCout(const std::string& value);
    engine::Image* QuestImage() const { return _questImage; }

    void Complete();
    void Restart();

    engine::GameObject* QuestButton() const { return _questButton; }
    engine::GameObject* CompleteButton() const { return _completeButton; }

private:
    engine::Text* _questDescription = nullptr;
    engine::Color _mainPartDescriptionColor = engine::Color::White();
    engine::Text* _completedQuestsCout = nullptr;
    engine::Image* _questImage = nullptr;
    engine::GameObject* _questButton = nullptr;
    engine::GameObject* _completeButton = nullptr;
};
