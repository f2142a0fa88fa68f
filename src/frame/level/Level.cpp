/*
 * Drives the level map from one list of records in which index i stands for level i + 1 and is
 * shown on plate i. Start loads the records, hands them to the plates and then decides whether the
 * map, the income card or neither opens. The current level's record is shared by pointer between
 * _currentLevelmodel and the list, so progress computed through one is seen through the other.
 * Payments go through GatherOffline, which checks the countdown again before paying and restarts
 * it afterwards. Each change is saved on the spot, and destruction stamps every loaded record with
 * the exit time that later absences are measured from.
 */
#include "frame/level/Level.h"

#include <algorithm>
#include <climits>

#include "analytics/Analizer.h"
#include "frame/save/PreferenceKeys.h"
#include "progression/ILevelQuest.h"
#include "presentation/IMainMenu.h"
#include "frame/save/OwnerLoad.h"
#include "frame/save/Saver.h"
#include "frame/utilities/Convertor.h"
#include "gatherers/PlayerGatherer.h"
#include "platform/container/Container.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/persistence/Clock.h"
#include "platform/persistence/PreferenceStore.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/SceneManager.h"
#include "platform/trace/TraceEvents.h"
#include "platform/trace/TraceLog.h"
#include "platform/ui/Button.h"
#include "presentation/LevelPlate.h"
#include "presentation/WelcomeBackCard.h"
#include "frame/ads/AdButton.h"
#include "progression/RewardSpawner.h"
#include "upgrades/BaseWorkerUpgrader.h"

namespace {

// Progress below this share earns nothing: Welcome leaves such a level out of its sum and
// GatherOffline refuses to pay it.
constexpr float kEarningProgress = 0.01f;
// The comparison is strict: exactly 5 seconds away keeps the map closed, 6 can open it.
constexpr int kSecondsBeforeMapOpens = 5;
constexpr std::int32_t kNotUpgradable = INT32_MAX;

// The same text serves twice: as the name of the level's save record and, in CalculateProgress, as
// the preference key that marks the level completed.
std::string RecordName(std::int32_t level) { return "Level" + std::to_string(level); }

}  // namespace

Level::Level() = default;
Level::~Level() = default;

void Level::Fields(engine::FieldVisitor& v) {
    // Without any of these the map cannot do its part (a map without its
    // quest never passes half its progress): a level lacking one is refused.
    v.Field("_plates", _plates, engine::Required{});
    v.Field("_rewardSpawner", _rewardSpawner, engine::Required{});
    v.Field("_openLevelReward", _openLevelReward, engine::Range{0, 1'000'000});
    v.Field("_quest", _quest, engine::Required{});
    v.Field("_upgraders", _upgraders, engine::Required{});
    v.Field("_maxRewardOnLevel", _maxRewardOnLevel, engine::Range{0, 100'000'000});
    // The upper bound is 30 days in seconds, 2,592,000, which fits the 32-bit countdown easily.
    v.Field("_timeToGetReward", _timeToGetReward, engine::Range{0, 30 * 24 * 3600});
    v.Field("_levelChangerUI", _levelChangerUI, engine::Required{});
    v.Field("_uiMenu", _uiMenu, engine::Required{});
    v.Field("_rewardNotification", _rewardNotification, engine::Required{});
    v.Field("_notification", _notification, engine::Required{});
    v.Field("_openRewardButton", _openRewardButton);
    v.Field("_openRewardDoubleButton", _openRewardDoubleButton);
    v.Field("_openButton", _openButton);
    v.Field("_closeButton", _closeButton);
    v.Field("_welcomeBack", _welcomeBack);
}

// The container is kept because AddMissingPlates clones plates through it. Without a registered
// SceneManager the pointer stays null, and LevelCount falls back to the number of plates.
void Level::Inject(engine::Container& container) {
    _container = &container;
    Constructor(container.TryResolve<engine::SceneManager>());
}

// Takes the larger of plate count and build index, so the scene's own record is listed even when
// the scene has fewer plates: one plate at build index 4 gives Level1 to Level4.
std::vector<std::string> Level::RecordFileNames() const {
    std::vector<std::string> names;
    const auto levels = std::max<std::int32_t>(static_cast<std::int32_t>(_plates.size()), scene().BuildIndex());
    for (std::int32_t level = 1; level <= levels; ++level) names.push_back(RecordName(level));
    return names;
}

// One scene of the manifest is not a level, so 4 scenes make 3 levels; an empty manifest gives 0
// rather than -1.
std::int32_t Level::LevelCount() const {
    if (_sceneManager) return std::max<std::int32_t>(_sceneManager->SceneCount() - 1, 0);
    return static_cast<std::int32_t>(_plates.size());
}

// ---- life cycle

void Level::Awake() {
    _arrivedByTransition = engine::Preferences().GetInt(PreferenceKeys::IsTransition, 0) != 0;
    Subscribe(_openRewardButton, &Level::TakeOpenReward);
    // The doubled take pays once an advertisement has played.
    if (AdButton* ad = AdButton::On(_openRewardDoubleButton ? &_openRewardDoubleButton->gameObject() : nullptr))
        ad->GrantedEvent.Subscribe(this, &Level::TakeOpenRewardDoubled);
    Subscribe(_openButton, &Level::OpenMap);
    Subscribe(_closeButton, &Level::CloseMap);
    if (_welcomeBack) Subscribe(_welcomeBack->CollectButton(), &Level::CollectWelcome);
}

void Level::Start() {
    // Records must be loaded before SetupPlates, which passes them to the plates by index.
    LoadLevelsData(true);
    SetupPlates();
    if (_currentLevelmodel) {
        // The flag reads true once the level has been visited, not during the first visit.
        if (_currentLevelmodel->IsFirstTimeVisited()) {
            OpenLevelChangerMenu();
        } else if (!_openRewardPending) {
            // Reached on a first visit without a pending reward, as on level 1. With a reward
            // pending, GatherOpenFarmReward sets the flag instead.
            _currentLevelmodel->SetIsFirstTimeVisited(true);
            SaveModel(*_currentLevelmodel);
        }
    }
    if (!SomeIncomeReady() && _notification) _notification->SetActive(false);
}

void Level::OnEnable() { SetupProgress(); }

void Level::OnDisable() {
    if (AllWaitingOrLocked() && _notification && !scene().IsUnloading()) _notification->SetActive(false);
}

// Progress is computed first so that the records saved next already carry it.
void Level::OnDestroy() {
    CalculateProgress();
    SaveLevelsData();
}

void Level::Subscribe(engine::Button* button, void (Level::*handler)()) {
    if (button) button->onClick.Subscribe(this, handler);
}

// ---- records

void Level::LoadLevelsData(bool withCalculate) {
    _levelsModels.clear();
    // Zero-based, while records and file names count from 1: build index 3 gives _currentLevel 2
    // and the record Level3.
    _currentLevel = scene().BuildIndex() - 1;
    _savePath = RecordName(scene().BuildIndex());
    const std::int32_t levels = LevelCount();
    for (std::int32_t i = 0; i < levels; ++i) {
        std::optional<LevelModel> saved = SaveSystem::LoadForOwner<LevelModel>(RecordName(i + 1));
        const bool existed = saved.has_value();
        auto model = std::make_shared<LevelModel>(saved ? std::move(*saved) : LevelModel{});
        model->SetLevel(i + 1);
        if (i == _currentLevel) {
            _currentLevelmodel = model;
            if (existed) model->SetIsUnlcok(true);
            // The scene's own values replace the saved ones. Maps in other levels read this
            // level's reward and countdown length from its record, since they set these only for
            // their own level.
            model->SetMaxTimeToReward(_timeToGetReward);
            model->SetReward(_maxRewardOnLevel);
            // A level played for the first time has earned nothing offline yet: its countdown starts now.
            if (!existed) model->SetTimeToReward(_timeToGetReward);
            // Must follow the assignment of _currentLevelmodel above, or the result would go into
            // a previously loaded record instead of this one.
            if (withCalculate) CalculateProgress();
            if (i > 0 && !model->IsFirstTimeVisited()) {
                CloseMenu();
                if (_rewardNotification) _rewardNotification->SetActive(true);
                _openRewardPending = true;
            }
        }
        _levelsModels.push_back(std::move(model));
    }
}

// The file name comes from the record's own level number, so SetLevel has to be called before the
// first save.
void Level::SaveModel(const LevelModel& model) const { (void)SaveSystem::Saver::SaveAsync(*this, model, RecordName(model.Level())); }

void Level::SaveLevelsData() {
    const engine::DateTime now = engine::Clock::Now();
    for (const std::shared_ptr<LevelModel>& model : _levelsModels) {
        model->SetExitTime(now);
        SaveModel(*model);
    }
}

// ---- plates

// Levels beyond the plates of the scene get copies of its last plate.
void Level::AddMissingPlates() {
    if (_plates.empty() || !_container) return;
    // With 3 levels and one plate this adds Plate2 and Plate3, each copied from the plate before
    // it.
    while (static_cast<std::int32_t>(_plates.size()) < LevelCount()) {
        engine::GameObject& original = _plates.back()->gameObject();
        engine::GameObject& copy = _container->Instantiate(original, original.transform().Parent());
        copy.SetName("Plate" + std::to_string(_plates.size() + 1));
        LevelPlate* plate = copy.GetComponent<LevelPlate>();
        // Without this exit the list would not grow and the loop would never end.
        if (!plate) break;
        _plates.push_back(plate);
    }
}

void Level::SetupPlates() {
    AddMissingPlates();
    for (std::size_t i = 0; i < _plates.size(); ++i) {
        if (!_plates[i]) continue;
        _plates[i]->SetLevelMap(this);
        _plates[i]->Setup(i < _levelsModels.size() ? _levelsModels[i] : nullptr);
    }
}

void Level::SetupProgress() {
    CalculateProgress();
    // _currentLevel is -1 in a scene with build index 0, and a level may have no plate; both cases
    // only skip the refresh.
    if (_currentLevel >= 0 && static_cast<std::size_t>(_currentLevel) < _plates.size() && _plates[_currentLevel])
        _plates[_currentLevel]->Setup(_currentLevelmodel);
}

// ---- progress

void Level::CalculateProgress() {
    // Lets progress be computed before LoadLevelsData has run, as OnEnable may ask; LoadLevelsData
    // later puts its own record in place of this one.
    if (!_currentLevelmodel) {
        std::optional<LevelModel> saved = SaveSystem::LoadForOwner<LevelModel>(RecordName(scene().BuildIndex()));
        const bool existed = saved.has_value();
        _currentLevelmodel = std::make_shared<LevelModel>(saved ? std::move(*saved) : LevelModel{});
        _currentLevelmodel->SetLevel(scene().BuildIndex());
        // A level played for the first time has earned nothing offline yet: its countdown starts now.
        if (!existed) _currentLevelmodel->SetTimeToReward(_timeToGetReward);
    }
    const float questPart = _quest ? std::clamp(_quest->Progress(), 0.f, 1.f) * 0.5f : 0.f;
    std::int64_t levels = 0, bought = 0;
    for (BaseWorkerUpgrader* upgrader : _upgraders) {
        if (!upgrader) continue;
        for (UpgradableObjectInfo* info : {&upgrader->BuildingInfo(), &upgrader->HelperWorkerInfo()}) {
            const auto& speed = info->SpeedUpgradeInfo();
            const auto& capacity = info->CapacityUpgradeInfo();
            // Only the first speed price is tested, yet the whole entry is skipped, capacity
            // levels included.
            if (!speed.Costs().empty() && speed.Costs().front() == kNotUpgradable) continue;
            levels += speed.MaxLevel() + capacity.MaxLevel();
            bought += speed.CurrentLevel() + capacity.CurrentLevel();
        }
    }
    // Without a single level to buy the upgrade half is not earned at all.
    const float upgradePart = levels > 0 ? static_cast<float>(bought) / static_cast<float>(levels) * 0.5f : 0.f;
    LevelModel& model = *_currentLevelmodel;
    model.SetProgress(questPart + upgradePart);
    SaveModel(model);
    engine::TraceLog& trace = engine().Trace();
    if (trace.Enabled())
        trace.Emit(engine::trace::Progress, {{"level", model.Level()}, {"value", static_cast<double>(model.Progress())}});

    engine::PreferenceStore& prefs = engine::Preferences();
    const std::string key = RecordName(model.Level());
    // No tolerance is needed: a finished quest and all levels bought give exactly 0.5 each. The
    // stored key keeps the completion from being reported again.
    if (model.Progress() >= 1.f && !prefs.HasKey(key)) {
        prefs.SetInt(key, model.Level());
        if (trace.Enabled()) trace.Emit(engine::trace::LevelComplete, {{"level", model.Level()}});
        if (Analizer* analytics = Analizer::Of(engine())) analytics->SendCompleteLevel(model.Level());
    }
}

// ---- the map

void Level::CloseMenu() {
    if (_uiMenu) _uiMenu->Close();
}

// What was bought since the level started counts on the map that opens now.
void Level::OpenMap() {
    SetupProgress();
    CloseMenu();
    if (_levelChangerUI) _levelChangerUI->SetActive(true);
}

void Level::CloseMap() {
    if (_levelChangerUI) _levelChangerUI->SetActive(false);
    if (_uiMenu) _uiMenu->Open();
}

void Level::OpenLevelChangerMenu() {
    engine::PreferenceStore& prefs = engine::Preferences();
    // Both the value remembered in Awake and the present one must be 0, so a transition counts
    // even if the key changed in between.
    if (_currentLevelmodel && !_arrivedByTransition && prefs.GetInt(PreferenceKeys::IsTransition, 0) == 0 &&
        Convertor::CalculateTimeSpanToCurrentMomentInSeconds(_currentLevelmodel->ExitTime()) > kSecondsBeforeMapOpens &&
        !(_quest && _quest->HasPendingRewards())) {
        // When the card is shown the map waits; CollectWelcome opens it after paying.
        if (!Welcome()) OpenMap();
    }
    // Cleared whether or not the map opened, so a later call is no longer held back by this
    // arrival.
    prefs.SetInt(PreferenceKeys::IsTransition, 0);
    _arrivedByTransition = false;
}

// The time away counted on every earning level's countdown now (as its plate
// would when shown), so that what ran out can be paid; the card shows the sum.
bool Level::Welcome() {
    if (!_welcomeBack) return false;
    std::int64_t earned = 0;
    const engine::DateTime now = engine::Clock::Now();
    for (const std::shared_ptr<LevelModel>& model : _levelsModels) {
        if (!model->IsUnlcok() || model->Progress() < kEarningProgress) continue;
        if (model->ExitTime() != engine::DateTime{}) {
            const std::int64_t away = Convertor::CalculateTimeSpanToCurrentMomentInSeconds(model->ExitTime());
            // A clock set back gives a negative absence, which counts as 0 and so never lengthens
            // the countdown. With 3600 s left and 5000 s away the result is -1400, which means
            // ready to pay.
            const std::int64_t left = static_cast<std::int64_t>(model->TimeToReward()) - std::max<std::int64_t>(away, 0);
            model->SetTimeToReward(static_cast<std::int32_t>(
                std::clamp<std::int64_t>(left, INT32_MIN, std::max<std::int32_t>(model->MaxTimeToReward(), 0))));
            // Moving the exit time to now keeps the same absence from being subtracted a second
            // time.
            model->SetExitTime(now);
            SaveModel(*model);
        }
        // Fractions are dropped level by level, as in GatherOffline, so the card matches the
        // payment: 0.5 × 1001 adds 500.
        if (model->TimeToReward() <= 0)
            earned += static_cast<std::int64_t>(static_cast<double>(model->Progress()) * model->Reward());
    }
    if (earned <= 0) return false;
    CloseMenu();
    _welcomeBack->Show(earned);
    return true;
}

void Level::CollectWelcome() {
    // A hidden card pays nothing, so a second press after Hide has no effect.
    if (!_welcomeBack || !_welcomeBack->Shown()) return;
    _welcomeBack->Hide();
    // Filters by countdown only; GatherOffline itself turns away locked levels and those with too
    // little progress.
    for (const std::shared_ptr<LevelModel>& model : _levelsModels)
        if (model->TimeToReward() <= 0) GatherOfflineMoney(model->Level());
    OpenMap();
}

bool Level::SomeIncomeReady() const {
    return std::any_of(_levelsModels.begin(), _levelsModels.end(), [](const auto& m) {
        return m->TimeToReward() <= 0 && m->IsUnlcok() && m->Progress() > kEarningProgress;
    });
}

// Not the exact opposite of SomeIncomeReady: an unlocked level whose countdown ran out but whose
// progress is too low makes both false. An empty list gives true here.
bool Level::AllWaitingOrLocked() const {
    return std::all_of(_levelsModels.begin(), _levelsModels.end(),
                       [](const auto& m) { return m->TimeToReward() > 0 || !m->IsUnlcok(); });
}

// ---- money

void Level::GatherOfflineMoney(std::int32_t level) { GatherOffline(level, 1); }
void Level::GatherOfflineMoneyWithAds(std::int32_t level) { GatherOffline(level, 2); }

void Level::GatherOffline(std::int32_t level, std::int32_t multiplier) {
    if (level < 1 || static_cast<std::size_t>(level) > _levelsModels.size()) return;
    LevelModel& model = *_levelsModels[level - 1];
    // Paid once per countdown: a second press, or a script pressing early, gets nothing.
    if (!model.IsUnlcok() || model.Progress() < kEarningProgress || model.TimeToReward() > 0) return;
    PlayerGatherer* wallet = _rewardSpawner ? _rewardSpawner->Gatherer() : nullptr;
    // Leaving before the countdown is restarted keeps the income collectable when there is no
    // wallet.
    if (!wallet) return;
    // The multiplier is applied before the fraction is dropped: 0.5 × 1001 × 2 pays 1001, not
    // twice 500. Working in double and clamping keeps a large income from overflowing the 32-bit
    // amount.
    const double income = static_cast<double>(model.Progress()) * model.Reward() * multiplier;
    const auto amount = static_cast<std::int32_t>(std::clamp(income, 0.0, static_cast<double>(INT32_MAX)));
    // Pay takes a price, so a negative amount adds money to the wallet.
    wallet->Pay(-amount);
    engine().Cues().RaiseOnScreen(engine::Cue::LevelMapCollect, level);
    engine::TraceLog& trace = engine().Trace();
    if (trace.Enabled()) trace.Emit(engine::trace::OfflineIncome, {{"level", level}, {"amount", amount}});
    // A full countdown makes the check at the top refuse the next request. It is set and saved
    // before the plate is told to show the collection.
    model.SetTimeToReward(model.MaxTimeToReward());
    SaveModel(model);
    if (static_cast<std::size_t>(level) <= _plates.size() && _plates[level - 1]) _plates[level - 1]->GatherReward();
}

void Level::GatherOpenFarmReward(float modifier) {
    if (!_openRewardPending || !_currentLevelmodel) return;
    // Cleared before anything else, so whichever of the two reward buttons is pressed second finds
    // nothing pending.
    _openRewardPending = false;
    _currentLevelmodel->SetIsFirstTimeVisited(true);
    SaveModel(*_currentLevelmodel);
    if (_rewardNotification) _rewardNotification->SetActive(false);
    if (_rewardSpawner) _rewardSpawner->SpawnReward(_openLevelReward, modifier);
}
