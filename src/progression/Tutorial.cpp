#include "progression/Tutorial.h"

#include <algorithm>

#include "frame/save/OwnerLoad.h"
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
        const int index = _model.CurrentPartIndex();
        _curPart = index >= 0 && index < static_cast<int>(_tutorialParts.size()) ? _tutorialParts[index] : nullptr;
        if (const std::vector<std::int32_t>* rewards = _model.RewardsIndexes()) {
            for (std::int32_t i : *rewards) {
                if (i >= 0 && i < static_cast<int>(_tutorialParts.size())) _partsRewards.push_back(_tutorialParts[i]);
            }
        }
        if (_curPart && !_curPart->IsComplite()) _curPart->StartTutorPart();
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
    if (_curPart) _curPart->FinishTutorPartEvent.Unsubscribe(this, &Tutorial::ComplitePart);
    SetupQuest(next);
    _prevPart = _curPart;
    _curPart = next;
    _model.SetCurrentPartIndex(IndexOf(_curPart));
    if (_prevPart != _curPart) {
        if (_curPart) _curPart->StartTutorPart();
    } else {
        _curPart = nullptr;
    }
    if (_prevPart) {
        _partsRewards.push_back(_prevPart);
        if (!_model.RewardsIndexes()) _model.SetRewardsIndexes(std::vector<std::int32_t>{});
        _model.RewardsIndexes()->push_back(IndexOf(_prevPart));
    }
    Save();
}

int Tutorial::IndexOf(const BaseTutorialPart* part) const {
    auto it = std::find(_tutorialParts.begin(), _tutorialParts.end(), part);
    return it == _tutorialParts.end() ? -1 : static_cast<int>(it - _tutorialParts.begin());
}

std::vector<std::string> Tutorial::RecordFileNames() const { return {gameObject().Name()}; }

void Tutorial::Save() { (void)SaveSystem::Saver::SaveAsync(_model, gameObject().Name()); }
