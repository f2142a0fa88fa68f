// The quest reward pop-up: the next quest's text, the money to collect and the
// finished quest's icon, with a collect control.
//
//   menu.OpenGatherRewardMenu("Build the bakery", "+120", "bread");
//   // ... the player presses <panel>/<collect control>: GatherEvent(1) and the panel closes
//
// _buttonReward is the one collect control (an object with a button);
// pressing it closes the panel and raises GatherEvent with the modifier 1.
// With _quest set, the press has that quest pay its pending rewards and lifts
// the pause the pop-up was shown in. _durationToShowGatherButton seconds of
// real time after opening (it runs while the game is paused) the collect
// control is shown again, should anything have hidden it meanwhile.
//
// With _collectByItselfAfter above 0 the pop-up is a banner that takes the
// reward by itself that many seconds of real time after opening, as the press
// would: a quest's reward is money with nothing to choose, so it need not stop
// the player, who may still press to take it at once.
#pragma once

#include <memory>
#include <string>

#include "frame/coroutines/CoroutineObject.h"
#include "platform/core/Component.h"
#include "platform/events/Event.h"
#include "progression/IRewardMenu.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine
class Quest;

class RewardMenu final : public engine::Component, public IRewardMenu {
public:
    // The reward is taken, with this modifier (always 1: a quest's reward is never doubled).
    engine::Event<float> GatherEvent;

    static constexpr const char* kDescriptionPrefix = "Next quest: <color=#50D300>";
    // The card of the chain's last reward, which has no next quest to name.
    static constexpr const char* kAllDoneText = "All quests done!";

    RewardMenu();
    ~RewardMenu() override;

    void Fields(engine::FieldVisitor& v) override;

    void OpenGatherRewardMenu(const std::string& rewardText, const std::string& reward,
                              const std::string& sprite) override;
    bool IsOpen() const;
    // Seconds of real time until it takes the reward by itself (0 when it waits for the press, or is closed).
    float CollectsByItselfIn() const;
    float CollectByItselfAfter() const { return _collectByItselfAfter; }

    // What the window draws of it.
    engine::GameObject* RewardPanel() const { return _rewardPanel; }
    engine::GameObject* ButtonReward() const { return _buttonReward; }
    const engine::Text* RewardMoney() const { return _rewardMoney; }
    const engine::Text* RewardDescription() const { return _rewardDescription; }
    const engine::Image* QuestIcon() const { return _questIcon; }

protected:
    void Awake() override;

private:
    engine::Routine ShowButtonLater();
    engine::Routine CollectByItself();
    void Take(float modifier);
    void TakePlain() { Take(1.f); }

    engine::GameObject* _rewardPanel = nullptr;
    engine::GameObject* _buttonReward = nullptr;
    Quest* _quest = nullptr;
    engine::Text* _rewardMoney = nullptr;
    engine::Text* _rewardDescription = nullptr;
    engine::Image* _questIcon = nullptr;
    float _durationToShowGatherButton = 0.f;
    float _collectByItselfAfter = 0.f;
    double _openedAt = 0.0;  // unscaled engine time
    engine::Button* _collectButton = nullptr;
    std::unique_ptr<CoroutineWrapper::CoroutineObject> _showButton;
    std::unique_ptr<CoroutineWrapper::CoroutineObject> _collectLater;
};
