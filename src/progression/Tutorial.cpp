#include "progression/Tutorial.h"

#include <algorithm>

#include "frame/save/OwnerLoad.h"
#include "frame/save/RecordRepair.h"
#include "frame/save/Saver.h"
#include "movement/Player.h"
#include "platform/container/Container.h"
#include "platform/core/GameObject.h"
#include "platform/scene/FieldVisitor.h"
#include "progression/BaseTutorialPart.h"

void Tutorial::Fields(engine::FieldVisitor& v) {
    v.Field("_player", _player);
    v.Field("_tutorialParts", _tutorialParts);
}

void Tutorial::Inject(engine::Container& container) {
    if (Player* player = container.TryResolve<Player>()) Constructor(player);
}

void Tutorial::OnEnable() {
    if (!_tutorialParts.empty() && _tutorialParts.back())
        _tutorialParts.back()->FinishTutorPartEvent.Subscribe(this, &Tutorial::OnLastFinished);
    for (BaseTutorialPart* part : _tutorialParts) {
        if (part) part->FinishTutorPartEvent.Subscribe(this, &Tutorial::ComplitePart);
    }
    _partsRewards.clear();
}

void Tutorial::OnDisable() {
    for (BaseTutorialPart* part : _tutorialParts) {
        if (!part || part->IsDestroyed()) continue;
        part->FinishTutorPartEvent.Unsubscribe(this, &Tutorial::ComplitePart);
    }
    if (!_tutorialParts.empty() && _tutorialParts.back() && !_tutorialParts.back()->IsDestroyed())
        _tutorialParts.back()->FinishTutorPartEvent.Unsubscribe(this, &Tutorial::OnLastFinished);
}

void Tutorial::Start() {
    if (_tutorialParts.empty()) return;
    if (auto saved = SaveSystem::LoadForOwner<TutorialModel>(gameObject().Name())) {
        _model = *saved;
        _model.SetCurrentPartIndex(SaveSystem::Repaired(*this, gameObject().Name(), "_currentPartIndex",
                                                        _model.CurrentPartIndex(), 0,
                                                        static_cast<std::int32_t>(_tutorialParts.size()) - 1));
        const int index = _model.CurrentPartIndex();
        _curPart = index >= 0 && index < static_cast<int>(_tutorialParts.size()) ? _tutorialParts[index] : nullptr;
        if (const std::vector<std::int32_t>* rewards = _model.RewardsIndexes()) {
            for (std::int32_t i : *rewards) {
                if (i >= 0 && i < static_cast<int>(_tutorialParts.size())) _partsRewards.push_back(_tutorialParts[i]);
            }
        }
        // A current step found complete whose hand-over was never recorded (a
        // building paid for before its turn, still rising when the game
        // stopped) is started again. A step whose condition is a purchase
        // still holds it, so it hands over at once and its reward is listed;
        // any other step runs again. Left alone it would hold the chain for
        // good, its reward with it.
        if (_curPart && (!_curPart->IsComplite() || !HandedOver(_curPart))) _curPart->StartTutorPart();
        if (!_partsRewards.empty()) {
            if (_partsRewards.front()->WithReward()) SetupQuest(_partsRewards.front());
        } else {
            SetupQuest(_curPart);
        }
        return;
    }
    _model = TutorialModel{};
    _model.SetRewardsIndexes(std::vector<std::int32_t>{});
    _curPart = _tutorialParts.front();
    if (_curPart) _curPart->StartTutorPart();
    SetupQuest(_curPart);
}

void Tutorial::StartCurrentPart() {
    if (_curPart) _curPart->StartTutorPart();
}

void Tutorial::SetupQuest(BaseTutorialPart* part) {
    if (part && part->IsComplite() && part->WithReward()) {
        _isGatherLastReward = true;
    } else {
        _prevPart = _curPart;
    }
}

void Tutorial::ComplitePart(BaseTutorialPart* next) {
    BaseTutorialPart* finished = _curPart;
    if (finished) finished->FinishTutorPartEvent.Unsubscribe(this, &Tutorial::ComplitePart);
    SetupQuest(next);
    _prevPart = finished;
    _curPart = next;
    _model.SetCurrentPartIndex(IndexOf(_curPart));
    // The finished step's reward is listed and saved before the next step
    // starts: a next step done ahead of its turn finishes inside its start and
    // hands over again, and that nested hand-over must neither replace this
    // step's reward nor list its own twice.
    if (finished) {
        _partsRewards.push_back(finished);
        if (!_model.RewardsIndexes()) _model.SetRewardsIndexes(std::vector<std::int32_t>{});
        _model.RewardsIndexes()->push_back(IndexOf(finished));
    }
    if (finished == _curPart) {
        _curPart = nullptr;
        Save();
        return;
    }
    Save();
    if (_curPart) _curPart->StartTutorPart();
}

bool Tutorial::HandedOver(const BaseTutorialPart* part) const {
    const std::vector<std::int32_t>* rewards = _model.RewardsIndexes();
    return rewards && std::find(rewards->begin(), rewards->end(), IndexOf(part)) != rewards->end();
}

int Tutorial::IndexOf(const BaseTutorialPart* part) const {
    auto it = std::find(_tutorialParts.begin(), _tutorialParts.end(), part);
    return it == _tutorialParts.end() ? -1 : static_cast<int>(it - _tutorialParts.begin());
}

std::vector<std::string> Tutorial::RecordFileNames() const { return {gameObject().Name()}; }

void Tutorial::Save() { (void)SaveSystem::Saver::SaveAsync(*this, _model, gameObject().Name()); }
