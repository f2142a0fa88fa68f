// The analytics facade: game code reports level and stage events here; the
// facade counts, times and builds each event's parameters and hands them to
// the service-A reporter (Statora), when there is one.
//
//   if (Analizer* a = Analizer::Of(engine())) a->LevelVantraStart(scene.BuildIndex(), scene.Name());
//
// One for the whole run of an engine, like the reporters: the first registers
// itself as the engine's service and survives scene loads, a later one
// destroys its own object. The stage count
// and the per-level start counts belong to the run; the count of levels
// started ("VexilLevelsStarted") is kept in the preference store.
#pragma once

#include <cstdint>
#include <map>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/persistence/DateTime.h"

namespace engine {
class SceneManager;
}

class Analizer final : public engine::Component {
public:
    // The engine's facade; nullptr before its boot scene made one, or after it went.
    static Analizer* Of(const engine::Engine& engine) { return engine.Service<Analizer>(); }

    void Constructor(engine::SceneManager& sceneManager) { _sceneManager = &sceneManager; }
    void Inject(engine::Container& container) override;

    void LevelVantraStart(std::int32_t playedLevelsCount, std::string_view currentScene);
    void LevelVantraFinish(std::string_view endGameType, std::int32_t playedLevelsCount, std::string_view currentScene);
    void SendStartQuestData(std::int32_t questNumber, std::string_view stageName, bool withIncremntCount);
    void SendFinishQuestData(std::int32_t questNumber, std::string_view stageName);
    void SendTutorial(std::string_view eventName, std::string_view eventData);
    void SendCompleteLevel(std::int32_t level);
    void SendUpgrade(std::string_view upgradeText);

    static std::int32_t LevelsStarted();
    static void SetLevelsStarted(std::int32_t value);
    std::int32_t StageCount() const { return _stageCount; }
    // Starts of `level` in this run; 0 when it has not been started.
    static std::int32_t LevelLoops(std::int32_t level);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    friend struct AnalyticsTesting;  // a new launch, inside one test program

    static inline std::map<std::int32_t, std::int32_t> _levelsLoops;

    engine::SceneManager* _sceneManager = nullptr;
    engine::DateTime _startLevelTime;
    std::int32_t _stageCount = 0;
    engine::DateTime _startStageTime;
};
