// One step of a level's guidance: a tutorial part, shown to the player as a
// quest. A subclass watches one gameplay event and calls Activate() when the
// player has done what it asks.
//
//   Idle      record new, or not in progress and below 1
//   Running   StartTutorPart(): progress 0, pointers on, target shown, saved
//             InProgress; StartedEvent
//   Complete  Activate(): progress 1.1, activators on, pointers off, the next
//             step handed on through FinishTutorPartEvent (entry 0 of
//             _nextTutorParts, or this step at the end of a chain) and the
//             further entries started alongside
//
// A step finished in an earlier run comes back through ActivateWithoutFinish()
// (and its activators switch on when it is created) without running again.
// The record is saved under object name + "TutorialPart" + scene name.
//
// Starting and completing a step are reported to the analytics facade, as the
// step's analytics fields say.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "customers/IQuestSteps.h"
#include "frame/save/TutorialPartModel.h"
#include "platform/core/Component.h"
#include "platform/events/Event.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class BaseTutorPointer;
class Player;

class BaseTutorialPart : public engine::Component, public IQuestStep {
public:
    engine::Connection ConnectFinished(std::function<void()> finished) override {
        return FinishTutorPartEvent.Connect([finished = std::move(finished)](BaseTutorialPart*) { finished(); });
    }

    engine::Event<BaseTutorialPart*> StartedEvent;
    engine::Event<> UpgradeProgressEvent;
    engine::Event<BaseTutorialPart*> FinishTutorPartEvent;

    void Fields(engine::FieldVisitor& v) override;
    void Constructor(Player* player) { _player = player; }
    void Inject(engine::Container& container) override;
    // Its step's record: object name + "TutorialPart" + scene name.
    std::vector<std::string> RecordFileNames() const override;

    virtual engine::GameObject* TargetObject() const = 0;
    virtual bool IsComplite() const { return GetProgress() >= 1.f; }
    virtual void StartTutorPart();
    virtual float GetProgress() const = 0;
    virtual std::string GetProgressText() const { return _questDescription; }
    virtual void Activate();
    virtual void ActivateWithoutFinish();

    std::int32_t GatherReward();
    void OnUpgradeProgress() { UpgradeProgressEvent.Invoke(); }
    void Save();
    void CreateModel();

    float ComplitePart() const { return _complitePart; }
    engine::Transform* PointerTarget() const { return _pointerTarget; }
    const std::vector<BaseTutorialPart*>& NextTutorParts() const { return _nextTutorParts; }
    const std::vector<BaseTutorPointer*>& Pointers() const { return _pointers; }
    const std::string& QuestDescription() const { return _questDescription; }
    const std::string& QiestIcon() const { return _qiestIcon; }
    void SetQiestIcon(std::string icon) { _qiestIcon = std::move(icon); }
    bool WithReward() const { return _withReward; }
    bool WithNotification() const { return _withNotification; }
    bool IsTutorial() const { return _isTutorial; }
    bool Skipable() const { return _skipable; }
    void SetSkipable(bool value) { _skipable = value; }
    std::int32_t Reward() const { return _reward; }
    bool WithoutCameraMove() const { return _withoutCameraMove; }
    std::int32_t NumberInQuests() const { return _numberInQuests; }
    bool AutoSetUp() const { return _autoSetUp; }
    const std::string& StageName() const { return _stageName; }
    const std::string& SavePath() const { return _savePath; }
    Player* GetPlayer() const { return _player; }
    const TutorialPartModel& Model() const { return _model; }
    bool HasModel() const { return _hasModel; }
    bool InProgress() const { return _model.InProgress(); }

    // The chain wiring a level gets when it is authored (see the quest).
    void WireInChain(const std::vector<BaseTutorialPart*>& chain, const std::string& sceneName);

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

    void SetComplitePart(float value);
    void SetInProgress(bool value);
    void SaveResult();
    void PointToTarget();
    void EndPointersWork();
    void SwitchOnActivators();

    engine::Transform* _pointerTarget = nullptr;
    std::vector<BaseTutorialPart*> _nextTutorParts;
    std::vector<engine::GameObject*> _acivators;
    std::vector<BaseTutorPointer*> _pointers;
    std::string _questDescription;
    std::string _qiestIcon;
    bool _autoSetUp = true;
    bool _withReward = false;
    bool _withNotification = true;
    bool _isComplete = false;
    bool _readyForSend = false;
    std::string _stageName;
    bool _isTutorial = false;
    std::string _tutorialStage;
    bool _skipable = false;
    std::int32_t _reward = 0;
    bool _withoutCameraMove = false;
    std::int32_t _numberInQuests = 0;

    float _complitePart = 0.f;
    std::string _savePath;
    Player* _player = nullptr;
    TutorialPartModel _model;
    bool _hasModel = false;
};
