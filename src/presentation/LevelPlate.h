// One level on the level map: locked, or its completion, its offline income
// and the countdown to it, with the two collect controls (plain and doubled)
// once the income is ready.
//
// The level map hands each plate its level's record (Setup) and is what the
// collect controls call; the plate counts TimeToReward down one second at a
// time while shown, saving the record at each tick, and takes off the time
// spent away when it is shown again. _slider is an image filled as far as the
// progress.
#pragma once

#include <memory>

#include "frame/coroutines/Timer.h"
#include "frame/save/LevelModel.h"
#include "platform/core/Component.h"
#include "presentation/ILevelMap.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

class LevelPlate final : public engine::Component {
public:
    LevelPlate();
    ~LevelPlate() override;

    void Fields(engine::FieldVisitor& v) override;
    // The level map that pays this plate's income when a collect control is pressed.
    void SetLevelMap(ILevelMap* level) { _levelMap = level; }

    void Setup(std::shared_ptr<LevelModel> model);
    void GatherReward();
    void TurnButtons(bool value);

    const LevelModel* Model() const { return _model.get(); }

    // What the window draws of it.
    const engine::Image* Slider() const { return _slider; }
    const engine::Text* CompliteText() const { return _compliteText; }
    const engine::Text* RewardText() const { return _rewardText; }
    const engine::Text* TimerTextToReward() const { return _timerTextToReward; }
    const engine::GameObject* TimerObject() const { return _timerObject; }
    const engine::GameObject* LockedObject() const { return _lockedObject; }
    const engine::GameObject* UnlockedObject() const { return _unlockedObject; }
    const engine::Image* Icon() const { return _icon; }
    engine::Button* MoneyButton() const { return _moneyButton; }
    engine::Button* AdButton() const { return _adButton; }
    const engine::GameObject* Notification() const { return _notification; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void SetLockState(bool locked);
    void ChangeTimer();
    void TurnNotification();
    void SaveModel() const;
    void Collect();
    void CollectDoubled();

    engine::Image* _slider = nullptr;
    engine::Text* _compliteText = nullptr;
    engine::Text* _rewardText = nullptr;
    engine::Text* _timerTextToReward = nullptr;
    engine::GameObject* _timerObject = nullptr;
    engine::GameObject* _lockedObject = nullptr;
    engine::GameObject* _unlockedObject = nullptr;
    engine::Image* _icon = nullptr;
    engine::Button* _moneyButton = nullptr;
    engine::Button* _adButton = nullptr;
    engine::GameObject* _notification = nullptr;

    std::shared_ptr<LevelModel> _model;
    std::unique_ptr<CoroutineWrapper::TimerWithProbability> _timer;
    std::unique_ptr<CoroutineWrapper::Timer> _notificationTimer;
    ILevelMap* _levelMap = nullptr;
};
