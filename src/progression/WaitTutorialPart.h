// Shows the first customer walking in. Starting it stops the player and, after
// _waitTimeBeforeTargetOnConsumer, puts the follow camera on the first
// customer of the counter's generator at _followCameraSpeed; the step runs
// from then and completes when that counter gives its first order. The camera
// goes back to the player at once, and _waitTimeAfterStartQuest later its
// speed comes back, the player may move again and new customers come from
// _spawnPointAfterComplete. Its progress text is empty.
#pragma once

#include <memory>

#include "frame/coroutines/Timer.h"
#include "platform/tween/TweenManager.h"
#include "progression/BaseTutorialPart.h"

class ConsumerGenerator;
class DirectCamera;
class FollowCamera;
class OrderLoader;

class WaitTutorialPart final : public BaseTutorialPart {
public:
    WaitTutorialPart();
    ~WaitTutorialPart() override;

    void Fields(engine::FieldVisitor& v) override;

    engine::GameObject* TargetObject() const override;
    void StartTutorPart() override;
    float GetProgress() const override { return _complitePart; }
    std::string GetProgressText() const override { return {}; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void SetUp();
    void OnFirstOrder();
    void GiveBackControl();

    float _followCameraSpeed = 2.f;
    float _waitTimeBeforeTargetOnConsumer = 0.f;
    float _waitTimeAfterStartQuest = 0.f;
    OrderLoader* _orderLoader = nullptr;
    FollowCamera* _followCamera = nullptr;
    DirectCamera* _directCamera = nullptr;
    ConsumerGenerator* _consumerGenerator = nullptr;
    engine::Transform* _spawnPointBeforeComplete = nullptr;
    engine::Transform* _spawnPointAfterComplete = nullptr;
    std::unique_ptr<CoroutineWrapper::Timer> _startTimer;
    float _standartFollowCameraSpeed = 0.f;
    engine::SequenceHandle _after;
};
