// The level map of a level scene: one record per level of the game (the file
// "Level" + N), each level's completion progress, the offline income a level
// earns while the player is elsewhere, and the reward of a level's first visit.
//
// Every level of the manifest has a record and a plate: a scene lists at least
// one plate in _plates, and the map copies the last one for the levels beyond
// (a new level needs nothing but its scene file and its manifest entry). A
// level loaded on its own, without a manifest, has as many levels as plates.
//
// Progress = half the quest's progress + half the share of upgrade levels
// bought on the level's stations (each station's building and worker, unless
// its first speed price is 2147483647, the mark of what cannot be upgraded).
// Reaching 1 stores the preference "Level" + N = N once for the install.
//
// Offline income is floor(Progress × Reward × m) (m = 2 with the doubling
// control), paid into the player's wallet by the level map once the level's
// countdown has run out; it is paid once per countdown, however often asked.
// The countdown of a level starts with its first visit.
//
// The first-visit reward of levels after the first: the pop-up
// _rewardNotification shows on arrival, and _openRewardButton (or the doubling
// _openRewardDoubleButton) takes it, as a burst of the reward spawner. The
// level counts as visited once the reward is taken, so leaving before taking
// it brings the pop-up back next time; it cannot be taken twice.
//
// The map opens by itself when the player comes back to a level after more
// than 5 s away, unless quest rewards wait there or a level change brought the
// player: how the player arrived ("IsTransition") is read when the map is
// created, before the level's way out clears the key for the next start.
//
// Coming back after a while, the map is shown after _welcomeBack, when set:
// a card with what the farms earned while the player was away (the income of
// every level whose countdown ran out meanwhile), whose collect control pays
// it, as the plates' collect controls would, and then opens the map. Nothing
// earned, no card.
//
// _openButton and _closeButton, when set, open and close the map panel
// _levelChangerUI. Opening it recomputes the level's progress, so the map shows
// what was bought since the level started, and closes the main menu _uiMenu,
// which closing the map opens again. Every reference field but the buttons is
// required: a level without its quest or menu is refused when loaded. Trace: `progress` at each computation, `level_complete`
// the first time a level reaches 1, `offline_income` at each collection.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frame/boot/ILevelRecords.h"
#include "frame/save/LevelModel.h"
#include "platform/core/Component.h"
#include "presentation/ILevelMap.h"

namespace engine {
class Button;
class GameObject;
class SceneManager;
}  // namespace engine
class BaseWorkerUpgrader;
class ILevelQuest;
class IMainMenu;
class LevelPlate;
class RewardSpawner;
class WelcomeBackCard;

class Level final : public engine::Component, public ILevelRecords, public ILevelMap {
public:
    Level();
    ~Level() override;

    void Fields(engine::FieldVisitor& v) override;
    void Constructor(engine::SceneManager* sceneManager) { _sceneManager = sceneManager; }
    void Inject(engine::Container& container) override;
    std::vector<std::string> RecordFileNames() const override;

    void LoadLevelsData(bool withCalculate) override;
    void SetupPlates();
    void SetupProgress();
    void CalculateProgress();
    void OpenLevelChangerMenu();
    void GatherOfflineMoney(std::int32_t level) override;
    void GatherOfflineMoneyWithAds(std::int32_t level) override;
    engine::Component& MapComponent() override { return *this; }
    void GatherOpenFarmReward(float modifier);
    void SaveLevelsData();

    const std::vector<std::shared_ptr<LevelModel>>& LevelsModels() const { return _levelsModels; }
    const LevelModel* CurrentLevelModel() const { return _currentLevelmodel.get(); }
    const std::vector<LevelPlate*>& Plates() const { return _plates; }
    std::int32_t LevelCount() const;
    const engine::Button* OpenRewardDoubleButton() const { return _openRewardDoubleButton; }

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void GatherOffline(std::int32_t level, std::int32_t multiplier);
    void AddMissingPlates();
    bool SomeIncomeReady() const;
    bool AllWaitingOrLocked() const;
    void SaveModel(const LevelModel& model) const;
    void CloseMenu();
    void OpenMap();
    void CloseMap();
    bool Welcome();
    void CollectWelcome();
    void TakeOpenReward() { GatherOpenFarmReward(1.f); }
    void TakeOpenRewardDoubled() { GatherOpenFarmReward(2.f); }
    void Subscribe(engine::Button* button, void (Level::*handler)());

    std::vector<LevelPlate*> _plates;
    RewardSpawner* _rewardSpawner = nullptr;
    std::int32_t _openLevelReward = 0;
    ILevelQuest* _quest = nullptr;
    std::vector<BaseWorkerUpgrader*> _upgraders;
    std::int32_t _maxRewardOnLevel = 0;
    std::int32_t _timeToGetReward = 0;
    engine::GameObject* _levelChangerUI = nullptr;
    IMainMenu* _uiMenu = nullptr;
    engine::GameObject* _rewardNotification = nullptr;
    engine::GameObject* _notification = nullptr;
    engine::Button* _openRewardButton = nullptr;
    engine::Button* _openRewardDoubleButton = nullptr;
    engine::Button* _openButton = nullptr;
    engine::Button* _closeButton = nullptr;
    WelcomeBackCard* _welcomeBack = nullptr;

    engine::SceneManager* _sceneManager = nullptr;
    engine::Container* _container = nullptr;
    std::int32_t _currentLevel = 0;
    std::shared_ptr<LevelModel> _currentLevelmodel;
    std::vector<std::shared_ptr<LevelModel>> _levelsModels;
    std::string _savePath;
    bool _openRewardPending = false;
    bool _arrivedByTransition = false;
};
