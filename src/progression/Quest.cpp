/*
 * Runs a level's chain of steps and pays out their rewards. Start() subscribes to the steps, loads
 * the record and calls Prepare(), which picks the step to resume; StartCurrentPart() starts it,
 * with or without a camera move. Its finish comes back into ComplitePart(), which queues the step
 * in _partsRewards and moves _prevPart and _curPart on. OpenRewardMenu() offers the queued sum,
 * and GatherReward() pays it and empties the queue.
 */
#include "progression/Quest.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "analytics/Analizer.h"
#include "customers/ConsumerGenerator.h"
#include "frame/utilities/SystemPause.h"
#include "frame/save/OwnerLoad.h"
#include "frame/save/RecordRepair.h"
#include "frame/save/Saver.h"
#include "gatherers/PlayerGatherer.h"
#include "movement/DirectCamera.h"
#include "movement/FollowCamera.h"
#include "movement/Player.h"
#include "movement/PlayerMover.h"
#include "platform/container/Container.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/persistence/PreferenceStore.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/trace/TraceEvents.h"
#include "platform/trace/TraceLog.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "presentation/Progressbar.h"
#include "presentation/UIMenu.h"
#include "progression/BaseTutorialPart.h"
#include "progression/IRewardMenu.h"
#include "progression/IRewardSpawner.h"
#include "progression/QuestPanel.h"

Quest::Quest() = default;
Quest::~Quest() = default;

// Start() loads and ComplitePart() saves under this same name, so the three must change together.
std::vector<std::string> Quest::RecordFileNames() const { return {gameObject().Name()}; }

void Quest::Fields(engine::FieldVisitor& v) {
    v.Field("_tutorialParts", _tutorialParts);
    v.Field("_tutorialPartsInNotProgress", _tutorialPartsInNotProgress);
    v.Field("_questPanel", _questPanel);
    v.Field("_progressbar", _progressbar);
    v.Field("_rewardMenu", _rewardMenu);
    v.Field("_rewardSpawner", _rewardSpawner);
    v.Field("_generator", _generator);
}

void Quest::Constructor(UIMenu* menu, DirectCamera* directCamera, FollowCamera* followCamera, Player* player) {
    _menu = menu;
    _directCamera = directCamera;
    _followCamera = followCamera;
    _player = player;
}

void Quest::Inject(engine::Container& container) {
    Constructor(container.TryResolve<UIMenu>(), container.TryResolve<DirectCamera>(),
                container.TryResolve<FollowCamera>(), container.TryResolve<Player>());
}

void Quest::AddAuthoringRules(engine::ComponentRegistry& registry) {
    registry.AddRule<Quest>("each step's successor is the next step of the chain, the last step's itself",
                            [](Quest& quest, engine::AuthoringContext& context) {
                                // Wiring needs the whole chain for the successors and the scene
                                // name for the steps' save paths.
                                for (BaseTutorialPart* part : quest._tutorialParts) {
                                    if (part) part->WireInChain(quest._tutorialParts, context.scene().Name());
                                }
                            });
}

// The index is not checked; callers must keep it below the number of steps.
IQuestStep* Quest::Step(std::size_t index) const { return _tutorialParts[index]; }

float Quest::Progress() const {
    // Converted to float before subtracting, because the unsigned sizes would wrap if the second
    // list were the longer one.
    const auto counted = static_cast<float>(_tutorialParts.size()) - static_cast<float>(_tutorialPartsInNotProgress.size());
    // An empty chain reads 0, a chain whose steps are all left out of the count reads 1.
    if (counted <= 0.f) return _tutorialParts.empty() ? 0.f : 1.f;
    const auto complete = std::count_if(_tutorialParts.begin(), _tutorialParts.end(),
                                        [](const BaseTutorialPart* p) { return p && p->IsComplite(); });
    // Complete steps are counted over the whole chain, uncounted ones too, hence the clamp. With
    // 10 steps and 2 uncounted, 4 complete give 4/8 = 0.5, while 9 complete give 9/8, held at 1.
    return std::clamp(static_cast<float>(complete) / counted, 0.f, 1.f);
}

// ---- creation and restoring

void Quest::Awake() {
    _curPart = nullptr;
    _partsRewards.clear();
}

void Quest::Start() {
    // The last step gets this listener besides ComplitePart(). Unsubscribe() leaves it on;
    // OnDestroy() removes it.
    if (!_tutorialParts.empty() && _tutorialParts.back())
        _tutorialParts.back()->FinishTutorPartEvent.Subscribe(this, &Quest::OnLastFinished);
    for (BaseTutorialPart* part : _tutorialParts) {
        if (!part) continue;
        part->FinishTutorPartEvent.Subscribe(this, &Quest::ComplitePart);
        part->UpgradeProgressEvent.Subscribe(this, &Quest::UpgradeProgress);
        part->StartedEvent.Subscribe(this, &Quest::OnStepStarted);
    }
    if (_directCamera) _directCamera->FinishEvent.Subscribe(this, &Quest::OnCameraFinished);
    if (_menu) _menu->OpenEvent.Subscribe(this, &Quest::HidePanelWhenDone);
    // The panel's controls: the quest button shows where the quest is, the
    // complete button opens the reward pop-up (whose own controls name this
    // quest to take the reward).
    if (_questPanel) {
        // The listeners are lambdas, so the returned connections are kept for OnDestroy() to
        // remove them by.
        if (engine::Button* go = PanelButton(_questPanel->QuestButton()))
            _goListener = go->onClick.Subscribe([this] { TargetOnQuestPlace(); });
        if (engine::Button* take = PanelButton(_questPanel->CompleteButton()))
            _takeListener = take->onClick.Subscribe([this] { OpenRewardMenu(); });
    }
    // Tells OnDestroy() that there is something to undo; a quest destroyed before Start() has no
    // listeners.
    _subscribed = true;
    // Without a record _model keeps its defaults. A loaded step index is brought into the chain's
    // range, since the chain may be shorter than when it was saved.
    if (auto saved = SaveSystem::LoadForOwner<TutorialModel>(gameObject().Name())) {
        _model = *saved;
        _model.SetCurrentPartIndex(SaveSystem::Repaired(*this, gameObject().Name(), "_currentPartIndex",
                                                        _model.CurrentPartIndex(), 0,
                                                        static_cast<std::int32_t>(_tutorialParts.size()) - 1));
    }
    // Comes last: it reads the loaded record, and a step that finishes while being started must
    // already find this quest listening.
    Prepare();
}

void Quest::OnDestroy() {
    if (!_subscribed) return;
    for (BaseTutorialPart* part : _tutorialParts) {
        // Steps, camera, menu and panel may be destroyed before the quest, so each is checked
        // before its events are touched.
        if (!part || part->IsDestroyed()) continue;
        part->FinishTutorPartEvent.Unsubscribe(this, &Quest::ComplitePart);
        part->FinishTutorPartEvent.Unsubscribe(this, &Quest::OnLastFinished);
        part->UpgradeProgressEvent.Unsubscribe(this, &Quest::UpgradeProgress);
        part->StartedEvent.Unsubscribe(this, &Quest::OnStepStarted);
    }
    if (_directCamera && !_directCamera->IsDestroyed())
        _directCamera->FinishEvent.Unsubscribe(this, &Quest::OnCameraFinished);
    if (_menu && !_menu->IsDestroyed()) _menu->OpenEvent.Unsubscribe(this, &Quest::HidePanelWhenDone);
    if (_questPanel && !_questPanel->IsDestroyed()) {
        if (engine::Button* go = PanelButton(_questPanel->QuestButton()); go && !go->IsDestroyed())
            go->onClick.Unsubscribe(_goListener);
        if (engine::Button* take = PanelButton(_questPanel->CompleteButton()); take && !take->IsDestroyed())
            take->onClick.Unsubscribe(_takeListener);
    }
}

engine::Button* Quest::PanelButton(engine::GameObject* object) {
    return object ? object->GetComponent<engine::Button>() : nullptr;
}

void Quest::OnCameraFinished() {
    // Gives back what StartCurrentPart() and TargetOnQuestPlace() took away for the camera move:
    // the follow camera, the player's movement and the open menu.
    if (_followCamera) _followCamera->SetEnabled(true);
    if (_player && _player->Mover()) {
        _player->Mover()->SetEnabled(true);
        _player->Mover()->Enable();
    }
    if (_menu) _menu->Open();
    // The director raises its finish before it counts itself idle.
    if (_rewardAfterCamera) {
        // Cleared first, then opened with false: the usual camera check would still find the
        // director busy and put the pop-up off again, with no further finish to bring it back.
        _rewardAfterCamera = false;
        OpenRewardMenu(false);
    }
}

void Quest::Prepare() {
    // Empty entries count as complete, so a gap in the chain cannot hold it open.
    const bool allComplete = std::all_of(_tutorialParts.begin(), _tutorialParts.end(),
                                         [](const BaseTutorialPart* p) { return !p || p->IsComplite(); });
    engine::PreferenceStore& prefs = engine::Preferences();
    if (allComplete) {
        ShowMenuObject(true);
        if (_menu) _menu->Open();
        for (BaseTutorialPart* part : _tutorialParts) {
            if (!part) continue;
            // The record alone decides here whether a reward is still owed; the preference and the
            // notification flag are consulted just in the unfinished chain below.
            if (part->HasModel() && part->WithReward() && !part->Model().RewardGathered()) _partsRewards.push_back(part);
            // A step counted complete while it still ran (a building paid for and
            // left rising) is settled too, so its activators are on like the others'.
            if (part->InProgress()) part->ActivateWithoutFinish();
        }
    } else {
        for (BaseTutorialPart* part : _tutorialParts) {
            if (!part) continue;
            // The step's record has to exist before its state is asked for on the next line.
            part->CreateModel();
            // A step that is complete but still in progress is not settled here. It becomes the
            // current step and is started again, so that it can finish in the regular way.
            if (part->IsComplite() && !part->InProgress()) {
                // A reward counts as untaken only if both the record and the preference that
                // GatherReward() sets to 1 say so.
                if (part->WithReward() && !part->Model().RewardGathered() &&
                    prefs.GetInt(part->gameObject().Name(), 0) == 0 && part->WithNotification()) {
                    // Remembers that a reward was left over from an earlier run; taking it then
                    // turns the menu's level changer on.
                    _enterGame = true;
                    _partsRewards.push_back(part);
                }
                part->ActivateWithoutFinish();
                if (_generator) _generator->CalibrateSizeOnFinish(part);
                continue;
            }
            _curPart = part;
            // A skipable step already in progress does not stop the search. If step 2 is such a
            // step and step 3 has not begun, step 3 becomes current; if nothing unfinished
            // follows, step 2 stays current.
            if (!part->InProgress() || _model.IsComplete()) break;
            if (!part->Skipable()) break;
        }
    }
    BaseTutorialPart* shown = nullptr;
    if (allComplete) {
        if (_questPanel) _questPanel->gameObject().SetActive(false);
        if (_generator) {
            // The loop above is not run for a finished chain, so the generator is calibrated once,
            // by the last step.
            if (!_tutorialParts.empty()) _generator->CalibrateSizeOnFinish(_tutorialParts.back());
            _generator->StartSpawn();
        }
        _curPart = nullptr;
    } else if (_curPart) {
        // Kept because StartCurrentPart() can change _curPart: a step that finishes at once runs
        // ComplitePart() before the call returns. That has already set the player's next target,
        // so it is set below only if the step is unchanged.
        BaseTutorialPart* part = _curPart;
        StartCurrentPart();
        // A step whose work was done while the game was away (the farm gate
        // bought) finishes as it starts and may end the chain: what it handed
        // over is the quest now, or, at the end, the finished step's reward.
        if (_player && _curPart == part) _player->SetNextTarget(&part->transform());
        if (!_curPart && !_partsRewards.empty()) shown = _partsRewards.back();
    }
    // Called after the start, since it moves _prevPart to the current step; before it, _prevPart
    // would hide the player's position from the distance measured in StartCurrentPart().
    SetupQuest(shown ? shown : _curPart);
    if (_questPanel) {
        if (_partsRewards.empty()) {
            _questPanel->Restart();
        } else {
            // A reward left from an earlier run waits: the panel offers it.
            _questPanel->SetCompletedQuestsCout(std::to_string(_partsRewards.size()));
            _questPanel->Complete();
        }
    }
    ShowProgress();
}

// ---- presenting a quest

void Quest::StartCurrentPart() {
    if (!_curPart) return;
    BaseTutorialPart* part = _curPart;
    if (part->WithoutCameraMove()) {
        // Without a camera move nothing has to be waited for. The pop-up comes before the start
        // because the step may finish inside StartTutorPart() and move _prevPart on.
        if (_prevPart && _prevPart->WithReward() && _prevPart->WithNotification() && _prevPart->Reward() != 0)
            OpenRewardMenu();
        part->StartTutorPart();
        return;
    }
    ShowMenuObject(false);
    if (_menu) _menu->Close();
    // The way is measured from the previous step, else from the player, else from the step itself,
    // which makes the distance 0.
    const engine::Vector3 from = _prevPart ? _prevPart->transform().Position()
                                           : (_player ? _player->transform().Position() : part->transform().Position());
    const float d = engine::Vector3::Distance(from, part->transform().Position());
    float t = 0.f;
    float looking = 0.f;
    if (_directCamera) {
        // A speed of 0 or less is replaced by 1 to keep the division below valid.
        const float speed = _directCamera->Speed() > 0.f ? _directCamera->Speed() : 1.f;
        looking = _directCamera->LookingDuration();
        // The step's start is timed to the camera's way. For 30 units at speed 10 and 0.5 s before
        // moving, the first form gives 3 + 1 = 4 s. With a FullTime() of 6 and a looking time of
        // 2, the second gives 3 + 6 + 2 = 11 s.
        if (!_prevPart || _prevPart->WithoutCameraMove() || _directCamera->ReadyForSend())
            t = d / speed + 2.f * _directCamera->BeforeMovingDuration();
        else
            t = d / speed + _directCamera->FullTime() + looking;
    }
    // The step is captured itself, not read from _curPart later, so the timer starts the one it
    // was set for.
    _startTimer = std::make_unique<CoroutineWrapper::Timer>(*this, [part] { part->StartTutorPart(); }, t, false);
    // Set whether or not a reward is due, as OpenRewardMenu() shows the menu object again and
    // returns early when nothing is queued. If the camera is still busy by then, the pop-up waits
    // for OnCameraFinished().
    _rewardTimer = std::make_unique<CoroutineWrapper::Timer>(*this, [this] { OpenRewardMenu(); }, t + looking, false);
    _startTimer->Start();
    _rewardTimer->Start();
    if (_directCamera) _directCamera->AddTarget(&part->transform(), true);
    if (_followCamera) _followCamera->SetEnabled(false);
    if (_player && _player->Mover()) _player->Mover()->Disable();
}

void Quest::TargetOnQuestPlace() {
    // Shows the way again without timers, so the running step is not started a second time.
    // OnCameraFinished() gives control back.
    if (!_curPart) return;
    if (_directCamera) _directCamera->AddTarget(&_curPart->transform(), true);
    if (_followCamera) _followCamera->SetEnabled(false);
    if (_player && _player->Mover()) _player->Mover()->Disable();
    if (_menu) _menu->Close();
}

// ---- a step finished

void Quest::ComplitePart(BaseTutorialPart* next) {
    // The event carries the successor, not the step that finished; that one is still _curPart. At
    // the end of the chain the last step carries itself.
    BaseTutorialPart* finished = _curPart;
    ShowMenuObject(true);
    if (_player && next) _player->SetNextTarget(&next->transform());
    // A step that has been passed must not move the chain again if it raises its finish a second
    // time.
    Unsubscribe(_prevPart);
    Unsubscribe(finished);
    if (finished) {
        TraceStep(false, finished);
        finished->SetEnabled(false);
        // Steps without a reward are queued too if they notify, which is why the number shown
        // comes from CountWithReward().
        if (finished->WithNotification()) {
            _partsRewards.push_back(finished);
            if (_questPanel) _questPanel->SetCompletedQuestsCout(std::to_string(CountWithReward()));
        }
        // At the end of the chain next is the finished step itself, so SetupQuest() puts the panel
        // into its completed state.
        if (finished->WithReward() && finished->WithNotification()) SetupQuest(next);
    }
    // Both pointers must be moved before the next start. A step without a camera move can finish
    // inside StartCurrentPart() and enter this method again, where _curPart has to be that step.
    _prevPart = finished;
    _curPart = next;
    // A successor equal to the finished step, or none, means the chain is over: the quest is saved
    // as complete and no step remains current.
    if (finished != next && next) {
        StartCurrentPart();
    } else {
        if (Analizer* analytics = Analizer::Of(engine()))
            analytics->LevelVantraFinish("win", scene().BuildIndex(), scene().Name());
        _model.SetIsComplete(true);
        (void)SaveSystem::Saver::SaveAsync(*this, _model, gameObject().Name());
        _curPart = nullptr;
        if (_player) _player->SetNextTarget(&_player->transform());
    }
    ShowProgress();
}

void Quest::Unsubscribe(BaseTutorialPart* part) {
    // StartedEvent and the last step's OnLastFinished() are left subscribed; OnDestroy() removes
    // those.
    if (!part || part->IsDestroyed()) return;
    part->FinishTutorPartEvent.Unsubscribe(this, &Quest::ComplitePart);
    part->UpgradeProgressEvent.Unsubscribe(this, &Quest::UpgradeProgress);
}

void Quest::SetupQuest(BaseTutorialPart* part) {
    if (!part) {
        if (_questPanel) _questPanel->gameObject().SetActive(false);
        return;
    }
    // A finished step with a reward is offered for collection, and _prevPart stays as it was.
    if (part->IsComplite() && part->WithReward() && part->WithNotification()) {
        _isGatherLastReward = true;
        if (_questPanel) {
            if (_questPanel->QuestImage()) _questPanel->QuestImage()->SetSprite(part->QiestIcon());
            _questPanel->SetText(part->GetProgressText());
            _questPanel->SetCompletedQuestsCout(std::to_string(_partsRewards.size()));
            _questPanel->Complete();
        }
        return;
    }
    // Called from ComplitePart(), this makes _prevPart the step just finished, because _curPart
    // has not moved yet. Called from Prepare() or GatherReward(), it makes _prevPart the current
    // step.
    _prevPart = _curPart;
    if (part->WithReward() && _questPanel) {
        _questPanel->SetText(part->GetProgressText());
        if (_questPanel->QuestImage()) _questPanel->QuestImage()->SetSprite(part->QiestIcon());
    }
}

void Quest::UpgradeProgress() {
    // Redraws the current step whichever step raised the event; one without a reward leaves the
    // panel's text alone.
    if (!_curPart || !_curPart->WithReward() || !_questPanel) return;
    _questPanel->SetText(_curPart->GetProgressText());
    if (_questPanel->QuestImage()) _questPanel->QuestImage()->SetSprite(_curPart->QiestIcon());
}

// ---- rewards

std::int32_t Quest::PendingRewardSum() const {
    // Summed in 64 bits and then held to the 32-bit range: two rewards of 2,000,000,000 show as
    // 2,147,483,647 instead of wrapping to a negative sum.
    std::int64_t sum = 0;
    for (const BaseTutorialPart* part : _partsRewards) {
        if (part->WithReward()) sum += part->Reward();
    }
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, INT32_MIN, INT32_MAX));
}

std::int32_t Quest::CountWithReward() const {
    return static_cast<std::int32_t>(
        std::count_if(_partsRewards.begin(), _partsRewards.end(), [](const BaseTutorialPart* p) { return p->WithReward(); }));
}

void Quest::OpenRewardMenu() { OpenRewardMenu(true); }

void Quest::OpenRewardMenu(bool waitForCamera) {
    // Comes before the early returns, because StartCurrentPart() hid the menu object and it has to
    // come back even with no reward to offer.
    ShowMenuObject(true);
    if (_partsRewards.empty()) return;
    const std::int32_t sum = PendingRewardSum();
    if (sum <= 0 || !_rewardMenu) return;
    // Not over what the camera is showing: the pop-up comes once it has finished.
    if (waitForCamera && _directCamera && _directCamera->InProcess()) {
        _rewardAfterCamera = true;
        return;
    }
    // The text is that of the quest now running, empty once the chain is over, while the icon
    // comes from _prevPart.
    _rewardMenu->OpenGatherRewardMenu(_curPart ? _curPart->QuestDescription() : std::string{}, "+" + std::to_string(sum),
                                      _prevPart ? _prevPart->QiestIcon() : std::string{});
}

void Quest::GatherReward(float modifier) {
    engine::PreferenceStore& prefs = engine::Preferences();
    std::int64_t total = 0;
    for (BaseTutorialPart* part : _partsRewards) {
        if (!part->WithReward()) continue;
        total += part->GatherReward();
        // Prepare() reads this at the next load and does not queue the reward again.
        prefs.SetInt(part->gameObject().Name(), 1);
    }
    // Ties go to the even neighbour (the default rounding mode).
    const double scaled = std::nearbyint(static_cast<double>(total) * static_cast<double>(modifier));
    // Limited before the cast, since converting a double outside the integer's range is undefined.
    // A negative total pays 0.
    const auto n = static_cast<std::int32_t>(std::clamp<double>(scaled, 0.0, INT32_MAX));
    // The steps' rewards are money, as the pop-up shows them; the burst lays them out in bills.
    if (_rewardSpawner) {
        // The modifier is already in n, so 1 is passed here; passing it on would apply it twice.
        _rewardSpawner->SpawnRewardMoney(n, 1.f);
    } else if (n > 0 && _player && _player->Gatherer()) {
        // A level without a reward spawner banks the reward at once rather than lose it.
        _player->Gatherer()->Pay(-n);
    }
    // Emptied before the menu opens below, because HidePanelWhenDone() listens to the menu's
    // OpenEvent and keeps the panel while a reward is queued.
    _partsRewards.clear();
    _isGatherLastReward = false;
    if (_questPanel) _questPanel->Restart();
    SetupQuest(_curPart);
    if (_menu) _menu->Open();
    if (_enterGame) {
        if (_menu) _menu->TurnLevelChanger(true);
        _enterGame = false;
    }
}

void Quest::CloseRewardMenu() { SystemPause::Restart(engine()); }

// ---- views and trace

void Quest::ShowProgress() {
    if (!_progressbar) return;
    _progressbar->SetProgress(Progress());
    const auto complete = std::count_if(_tutorialParts.begin(), _tutorialParts.end(),
                                        [](const BaseTutorialPart* p) { return p && p->IsComplite(); });
    // The text counts against the whole chain, unlike the bar: 4 complete of 10 with 2 uncounted
    // read "4/10" beside a bar at 0.5.
    _progressbar->SetProgressText(std::to_string(complete) + "/" + std::to_string(_tutorialParts.size()));
}

void Quest::HidePanelWhenDone() {
    const bool chainDone = std::all_of(_tutorialParts.begin(), _tutorialParts.end(),
                                       [](const BaseTutorialPart* p) { return !p || p->IsComplite(); });
    // An untaken reward keeps the panel up after the last step, as its complete button opens the
    // pop-up.
    if (!_curPart && chainDone && _partsRewards.empty() && _questPanel) _questPanel->gameObject().SetActive(false);
}

void Quest::ShowMenuObject(bool shown) {
    if (_menu) _menu->gameObject().SetActive(shown);
}

void Quest::OnStepStarted(BaseTutorialPart* part) { TraceStep(true, part); }

int Quest::IndexOf(const BaseTutorialPart* part) const {
    auto it = std::find(_tutorialParts.begin(), _tutorialParts.end(), part);
    // A step outside the chain, such as an inner step of a composite one, gives -1.
    return it == _tutorialParts.end() ? -1 : static_cast<int>(it - _tutorialParts.begin());
}

void Quest::TraceStep(bool started, const BaseTutorialPart* part) const {
    // Raised ahead of the trace check, so the on-screen cue does not depend on tracing being
    // enabled.
    if (!started && part) engine().Cues().RaiseOnScreen(engine::Cue::QuestDone, IndexOf(part));
    engine::TraceLog& trace = engine().Trace();
    if (!trace.Enabled() || !part) return;
    trace.Emit(started ? engine::trace::QuestStart : engine::trace::QuestFinish,
               {{"step", part->gameObject().Path()}, {"index", IndexOf(part)}});
}
