// The plain sequencer: walks a chain of steps with no user interface, keeping
// the index of the current step and the indexes of the finished steps whose
// rewards are pending in a TutorialModel saved under its object's name.
//
// A fresh game starts step 0; each finished step hands over its successor,
// which becomes current and starts, and the finished one joins the pending
// rewards. The last step hands over itself: the chain is then over and no
// step is current. A step done before its turn (a building bought early)
// finishes as soon as it starts and hands over in turn.
#pragma once

#include <string>
#include <vector>

#include "frame/save/TutorialModel.h"
#include "platform/core/Component.h"

class BaseTutorialPart;
class Player;

class Tutorial final : public engine::Component {
public:
    void Fields(engine::FieldVisitor& v) override;
    void Constructor(Player* player) { _player = player; }
    void Inject(engine::Container& container) override;
    // The tutorial's record, under its object name alone.
    std::vector<std::string> RecordFileNames() const override;

    void StartCurrentPart();

    BaseTutorialPart* CurPart() const { return _curPart; }
    BaseTutorialPart* PrevPart() const { return _prevPart; }
    bool IsComplete() const { return _isComplete; }
    bool IsGatherLastReward() const { return _isGatherLastReward; }
    const TutorialModel& Model() const { return _model; }
    const std::vector<BaseTutorialPart*>& PartsRewards() const { return _partsRewards; }
    const std::vector<BaseTutorialPart*>& TutorialParts() const { return _tutorialParts; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void SetupQuest(BaseTutorialPart* part);
    void ComplitePart(BaseTutorialPart* next);
    void OnLastFinished(BaseTutorialPart*) { _isComplete = true; }
    int IndexOf(const BaseTutorialPart* part) const;
    // The step finished and handed over in this run or an earlier one (its index is listed).
    bool HandedOver(const BaseTutorialPart* part) const;
    void Save();

    Player* _player = nullptr;
    std::vector<BaseTutorialPart*> _tutorialParts;
    BaseTutorialPart* _prevPart = nullptr;
    BaseTutorialPart* _curPart = nullptr;
    bool _isComplete = false;
    bool _isGatherLastReward = false;
    TutorialModel _model;
    std::vector<BaseTutorialPart*> _partsRewards;
};
