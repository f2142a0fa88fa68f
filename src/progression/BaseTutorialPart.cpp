/*
 * Keeps a tutorial step's saved progress and carries it from start to finish. The record is loaded
 * once, on Awake or on first use, and setters change the model and the live value together, then
 * save. StartTutorPart resets progress, points at the target and announces the start; Activate
 * switches on the unlocked objects, records completion and hands over to the following steps.
 * WireInChain fills in the successor, quest number and stage name from the step's place in the
 * chain.
 */
#include "progression/BaseTutorialPart.h"

#include <algorithm>
#include <cctype>

#include "analytics/Analizer.h"
#include "frame/save/OwnerLoad.h"
#include "frame/save/Saver.h"
#include "movement/Player.h"
#include "platform/container/Container.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/scene/FieldVisitor.h"
#include "progression/BaseTutorPointer.h"

namespace {

// A saved 1.1 may come back as 1.0999999 after a round trip through other tools.
constexpr float kCompleteThreshold = 0.9999999f;
// Written above the threshold on purpose: 1.1 read back as 1.0999999 still counts as complete.
constexpr float kCompleteValue = 1.1f;

}  // namespace

void BaseTutorialPart::Fields(engine::FieldVisitor& v) {
    v.Field("_autoSetUp", _autoSetUp);
    v.Field("_pointerTarget", _pointerTarget);
    v.Field("_nextTutorParts", _nextTutorParts);
    v.Field("_acivators", _acivators);
    v.Field("_pointers", _pointers);
    v.Field("_questDescription", _questDescription);
    v.Field("_qiestIcon", _qiestIcon);
    v.Field("_withReward", _withReward);
    v.Field("_withNotification", _withNotification);
    v.Field("_isComplete", _isComplete);
    v.Field("_readyForSend", _readyForSend);
    v.Field("_stageName", _stageName);
    v.Field("_isTutorial", _isTutorial);
    v.Field("_tutorialStage", _tutorialStage);
    v.Field("_skipable", _skipable);
    v.Field("_reward", _reward);
    v.Field("_withoutCameraMove", _withoutCameraMove);
    v.Field("_numberInQuests", _numberInQuests);
}

void BaseTutorialPart::Inject(engine::Container& container) {
    if (Player* player = container.TryResolve<Player>()) Constructor(player);
}

// ---- creation and the record

std::vector<std::string> BaseTutorialPart::RecordFileNames() const {
    // Object "Buy" in scene "Farm" gives "BuyTutorialPartFarm". Renaming either one detaches the
    // step from its saved record, and two steps with the same object name in a scene would share
    // one.
    return {gameObject().Name() + "TutorialPart" + scene().Name()};
}

void BaseTutorialPart::Awake() {
    if (!_pointerTarget) _pointerTarget = &transform();
    _savePath = RecordFileNames().front();
    CreateModel();
}

// Callable at any time, as later calls return at once. The setters call it first so that a step
// used before its Awake loads its record instead of overwriting it. A step saved as complete
// switches its activators on again here.
void BaseTutorialPart::CreateModel() {
    if (_hasModel) return;
    _hasModel = true;
    if (auto saved = SaveSystem::LoadForOwner<TutorialPartModel>(_savePath)) {
        _model = *saved;
        _complitePart = _model.ComplitePart();
        if (_complitePart >= kCompleteThreshold) SwitchOnActivators();
        return;
    }
    _model = TutorialPartModel{};
}

// Without a loaded model there is nothing to write, so an untouched step cannot replace its record
// with a blank one.
void BaseTutorialPart::Save() {
    if (!_hasModel) return;
    (void)SaveSystem::Saver::SaveAsync(*this, _model, _savePath);
}

void BaseTutorialPart::OnDisable() { Save(); }
void BaseTutorialPart::OnDestroy() { Save(); }

void BaseTutorialPart::SetComplitePart(float value) {
    CreateModel();
    _model.SetComplitePart(value);
    _complitePart = value;
    if (IsComplite()) _model.SetInProgress(false);
    Save();
}

void BaseTutorialPart::SetInProgress(bool value) {
    CreateModel();
    _model.SetInProgress(value);
    Save();
}

void BaseTutorialPart::SaveResult() {
    CreateModel();
    _model.SetComplitePart(kCompleteValue);
    _complitePart = kCompleteValue;
    SetInProgress(false);
}

std::int32_t BaseTutorialPart::GatherReward() {
    CreateModel();
    _model.SetRewardGathered(true);
    Save();
    return _reward;
}

// ---- running

void BaseTutorialPart::StartTutorPart() {
    if (Analizer* analytics = Analizer::Of(engine())) {
        if (_isComplete && _numberInQuests == 0) analytics->SendStartQuestData(1, "level1tutorial", true);
        if (_readyForSend && !_isComplete) analytics->SendStartQuestData(_numberInQuests, _stageName, true);
        if (_isTutorial) analytics->SendTutorial("tutorial", _tutorialStage);
    }
    SetComplitePart(0.f);
    if (!_pointerTarget) _pointerTarget = &transform();
    PointToTarget();
    if (engine::GameObject* target = TargetObject()) target->SetActive(true);
    SetInProgress(true);
    StartedEvent.Invoke(this);
}

// Completion is saved before any successor hears of it. With successors A, B and C, A is only
// passed to FinishTutorPartEvent, while B and C are started here. If the first entry is null the
// event carries this step; an empty list raises no event.
void BaseTutorialPart::Activate() {
    if (Analizer* analytics = Analizer::Of(engine()); analytics && _readyForSend)
        analytics->SendFinishQuestData(_numberInQuests, _stageName);
    SwitchOnActivators();
    SetComplitePart(kCompleteValue);
    SetInProgress(false);
    EndPointersWork();
    if (_nextTutorParts.empty()) return;
    // Copied: a handler may rewire this step.
    const std::vector<BaseTutorialPart*> next = _nextTutorParts;
    FinishTutorPartEvent.Invoke(next[0] ? next[0] : this);
    for (std::size_t i = 1; i < next.size(); ++i) {
        if (next[i]) next[i]->StartTutorPart();
    }
}

// Unlocks the objects and clears the in-progress mark, but leaves the progress value and pointers
// alone and starts no successor.
void BaseTutorialPart::ActivateWithoutFinish() {
    CreateModel();
    _model.SetInProgress(false);
    SwitchOnActivators();
    Save();
}

void BaseTutorialPart::SwitchOnActivators() {
    for (engine::GameObject* object : _acivators) {
        if (object) object->SetActive(true);
    }
}

void BaseTutorialPart::PointToTarget() {
    for (BaseTutorPointer* pointer : _pointers) {
        if (pointer) pointer->PointToTarget(_pointerTarget);
    }
}

void BaseTutorialPart::EndPointersWork() {
    for (BaseTutorPointer* pointer : _pointers) {
        if (pointer) pointer->EndPointToTarget();
    }
}

// ---- chain wiring

void BaseTutorialPart::WireInChain(const std::vector<BaseTutorialPart*>& chain, const std::string& sceneName) {
    // Must run in chain order, because each number builds on the previous step's: three ordinary
    // steps get 0, 1 and 2, and a tutorial step restarts at 0. A step missing from the chain gets
    // the last one as its successor.
    if (!_autoSetUp || chain.empty()) return;
    _nextTutorParts.clear();
    BaseTutorialPart* next = chain.back();
    // The last step is numbered and named like the others (its successor is
    // itself): its analytics stage must say which level and step it is.
    for (std::size_t i = 0; i < chain.size(); ++i) {
        if (chain[i] != this) continue;
        if (i + 1 < chain.size()) next = chain[i + 1];
        if (i == 0 || _isTutorial) {
            _numberInQuests = 0;
        } else if (chain[i - 1]) {
            _numberInQuests = chain[i - 1]->_numberInQuests + 1;
        }
        std::string lower = sceneName;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        // The search keeps repeated wiring from adding the prefix twice: "Farm" and "_buy" give
        // "farm_buy", which is then left as it is.
        if (_stageName.find(lower) == std::string::npos) _stageName = lower + _stageName;
        break;
    }
    _nextTutorParts.push_back(next);
}
