// "Press this": shows its own object and completes when its button is pressed.
#pragma once

#include "platform/events/Event.h"
#include "progression/BaseTutorialPart.h"

namespace engine {
class Button;
}

class RewardTutorialPart final : public BaseTutorialPart {
public:
    void Fields(engine::FieldVisitor& v) override;

    engine::GameObject* TargetObject() const override;
    void StartTutorPart() override;
    float GetProgress() const override { return _complitePart; }

protected:
    void OnDestroy() override;

private:
    void OnPressed();
    void RemoveListeners();

    engine::Button* _button = nullptr;
    engine::EventToken _activateListener = 0;
    engine::EventToken _completeListener = 0;
};
