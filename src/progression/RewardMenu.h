// The quest reward pop-up: the next quest's text, the money to collect and the
// finished quest's icon, with a collect control.
//
//   menu.OpenGatherRewardMenu("Build the bakery", "+120", "bread");
//   // ... the player presses <panel>/<collect control>: GatherEvent(1) and the panel closes
//
// _buttonReward is the collect control (an object with a button); pressing it
// closes the panel and raises GatherEvent with the modifier 1. An optional
// _buttonDouble is the doubling control: it raises GatherEvent with 2. With
// _quest set, the press has that quest pay its pending rewards with the
// modifier and lifts the pause the pop-up was shown in. _durationToShowGatherButton seconds of
// real time after opening (it runs while the game is paused) the collect
// control is shown again, should anything have hidden it meanwhile.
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
    // The reward is taken, with this modifier (1 plain, 2 doubled).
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

    // What the window draws of it.
    engine::GameObject* RewardPanel() const { return _rewardPanel; }
    engine::GameObject* ButtonReward() const { return _buttonReward; }
    engine::GameObject* ButtonDouble() const { return _buttonDouble; }
    const engine::Text* RewardMoney() const { return _rewardMoney; }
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
    engine::GameObject* _buttonReward = nullptr;
    engine::GameObject* _buttonDouble = nullptr;
    Quest* _quest = nullptr;
    engine::Text* _rewardMoney = nullptr;
    engine::Text* _rewardDescription = nullptr;
    engine::Image* _questIcon = nullptr;
    float _durationToShowGatherButton = 0.f;
    engine::Button* _collect = nullptr;
    engine::Button* _double = nullptr;
    std::unique_ptr<CoroutineWrapper::CoroutineObject> _showButton;
};
