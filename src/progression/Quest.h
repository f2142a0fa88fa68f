// A level's quest controller: runs its chain of steps as quests.
//
// Before the first frame it restores the chain (Prepare): steps finished in
// earlier runs are re-applied silently, each raising the customer cap as it
// would have, and those whose rewards were not taken are listed as pending;
// the first unfinished step (a running one marked skippable does not hold the
// walk) becomes the current quest. Each quest is presented with a camera flight
// to its step, and the step starts when the flight gets there; meanwhile the
// menu is hidden and the player stands still, both given back when the camera
// director finishes. A finished step hands over its successor; pending rewards
// pile up until GatherReward pays them all as one burst. The reward pop-up is
// never opened over what the camera director shows (a building rising, a
// quest's place): asked meanwhile, it opens when the director finishes. When the last step
// hands over itself the chain is over: saved as complete, the panel shows what
// waits and, once that is taken, stays hidden (the menu it belongs to opens
// without it from then on); at the next load the quest panel is hidden and the
// customer generator runs freely.
//
// Progress = complete steps ÷ (steps − steps in _tutorialPartsInNotProgress),
// clamped to [0, 1]; the bar shows it with a text such as 3/7.
//
// No analytics service exists yet: the end of the chain is not reported to
// one; the trace shows each quest's start and finish.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "customers/IQuestSteps.h"
#include "frame/coroutines/Timer.h"
#include "progression/ILevelQuest.h"
#include "frame/save/TutorialModel.h"
#include "platform/core/Component.h"
#include "platform/events/Event.h"

namespace engine {
class Button;
class ComponentRegistry;
class GameObject;
}  // namespace engine
class BaseTutorialPart;
class ConsumerGenerator;
class DirectCamera;
class FollowCamera;
class IRewardMenu;
class IRewardSpawner;
class Player;
class Progressbar;
class QuestPanel;
class UIMenu;

class Quest final : public engine::Component, public ILevelQuest, public IQuestSteps {
public:
    Quest();
    ~Quest() override;

    void Fields(engine::FieldVisitor& v) override;
    void Constructor(UIMenu* menu, DirectCamera* directCamera, FollowCamera* followCamera, Player* player);
    void Inject(engine::Container& container) override;
    std::vector<std::string> RecordFileNames() const override;
    static void AddAuthoringRules(engine::ComponentRegistry& registry);

    float Progress() const override;
    // Finished steps whose rewards were not taken yet (the level map waits for them).
    bool HasPendingRewards() const override { return !_partsRewards.empty(); }
    void Prepare();
    void StartCurrentPart();
    void UpgradeProgress();
    void OpenRewardMenu();
    void GatherReward(float modifier);
    void CloseRewardMenu();
    void TargetOnQuestPlace();

    const std::vector<BaseTutorialPart*>& TutorialParts() const { return _tutorialParts; }
    std::size_t StepCount() const override { return _tutorialParts.size(); }
    IQuestStep* Step(std::size_t index) const override;
    ::QuestPanel* GetQuestPanel() const { return _questPanel; }
    BaseTutorialPart* CurPart() const { return _curPart; }
    BaseTutorialPart* PrevPart() const { return _prevPart; }
    const std::vector<BaseTutorialPart*>& PartsRewards() const { return _partsRewards; }
    bool IsComplete() const { return _isComplete; }
    bool IsGatherLastReward() const { return _isGatherLastReward; }
    bool EnterGame() const { return _enterGame; }
    const TutorialModel& Model() const { return _model; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OpenRewardMenu(bool waitForCamera);
    void ComplitePart(BaseTutorialPart* next);
    void SetupQuest(BaseTutorialPart* part);
    void OnLastFinished(BaseTutorialPart*) { _isComplete = true; }
    void OnStepStarted(BaseTutorialPart* part);
    void OnCameraFinished();
    void ShowProgress();
    void ShowMenuObject(bool shown);
    // The menu opened: the quest panel among its elements stays only while a
    // quest or a reward is there to show.
    void HidePanelWhenDone();
    void TraceStep(bool started, const BaseTutorialPart* part) const;
    int IndexOf(const BaseTutorialPart* part) const;
    std::int32_t PendingRewardSum() const;
    std::int32_t CountWithReward() const;
    void Unsubscribe(BaseTutorialPart* part);
    static engine::Button* PanelButton(engine::GameObject* object);

    UIMenu* _menu = nullptr;
    DirectCamera* _directCamera = nullptr;
    FollowCamera* _followCamera = nullptr;
    Player* _player = nullptr;
    std::vector<BaseTutorialPart*> _tutorialParts;
    std::vector<BaseTutorialPart*> _tutorialPartsInNotProgress;
    ::QuestPanel* _questPanel = nullptr;
    Progressbar* _progressbar = nullptr;
    IRewardMenu* _rewardMenu = nullptr;
    IRewardSpawner* _rewardSpawner = nullptr;
    ConsumerGenerator* _generator = nullptr;

    BaseTutorialPart* _prevPart = nullptr;
    BaseTutorialPart* _curPart = nullptr;
    bool _isComplete = false;
    bool _isGatherLastReward = false;
    TutorialModel _model;
    std::vector<BaseTutorialPart*> _partsRewards;
    bool _enterGame = false;
    // The reward pop-up waits for the camera to finish what it shows (a building rising).
    bool _rewardAfterCamera = false;
    bool _subscribed = false;
    engine::EventToken _goListener = 0;
    engine::EventToken _takeListener = 0;
    std::unique_ptr<CoroutineWrapper::Timer> _startTimer;
    std::unique_ptr<CoroutineWrapper::Timer> _rewardTimer;
};
