// The bonus offer pop-up: a bonus's text and icon, a collect control, and a
// second control that shows only after a while.
//
// _buttonReward takes the bonus doubled (GatherEvent(2)); _buttonIntersition,
// shown _durationToShowGatherButton seconds of real time after opening, takes
// it plain (GatherEvent(1)). Either closes the panel; whoever offered the
// bonus listens and pays it.
#pragma once

#include <memory>
#include <string>

#include "frame/coroutines/CoroutineObject.h"
#include "platform/core/Component.h"
#include "platform/events/Event.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

class BonusRewardMenu final : public engine::Component {
public:
    engine::Event<float> GatherEvent;

    static constexpr const char* kDescriptionPrefix = "Bonus: <color=#50D300>";

    BonusRewardMenu();
    ~BonusRewardMenu() override;

    void Fields(engine::FieldVisitor& v) override;

    void OpenGatherRewardMenu(const std::string& rewardText, const std::string& sprite);
    bool IsOpen() const;
    engine::Button* ButtonIntersition() const { return _buttonIntersition; }
    engine::Button* ButtonReward() const { return _buttonReward; }
    engine::GameObject* RewardPanel() const { return _rewardPanel; }
    const engine::Text* RewardDescription() const { return _rewardDescription; }
    const engine::Image* QuestIcon() const { return _questIcon; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine ShowButtonLater();
    void Take(float modifier);
    void TakePlain() { Take(1.f); }
    void TakeDoubled() { Take(2.f); }

    engine::GameObject* _rewardPanel = nullptr;
    engine::Button* _buttonIntersition = nullptr;
    engine::Button* _buttonReward = nullptr;
    engine::Text* _rewardDescription = nullptr;
    engine::Image* _questIcon = nullptr;
    float _durationToShowGatherButton = 0.f;
    std::unique_ptr<CoroutineWrapper::CoroutineObject> _showButton;
};
