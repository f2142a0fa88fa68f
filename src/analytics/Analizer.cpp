/*
 * Turns what the game reports into EventParameters and hands them to whichever Statora is the
 * engine's service at that moment. Level and stage starts save a time and raise a count before the
 * reporter is looked up, so the counts advance even when nothing can be sent. A finish reads that
 * saved state back, so its time runs from the latest start, whichever level or stage it names. The
 * scene manager has to be set before Awake, which uses it to keep the object across scene loads.
 */
#include "analytics/Analizer.h"

#include "analytics/LevelEventParameters.h"
#include "analytics/Statora.h"
#include "platform/container/Container.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/persistence/Clock.h"
#include "platform/persistence/PreferenceStore.h"
#include "platform/scene/SceneManager.h"

void Analizer::Inject(engine::Container& container) {
    if (auto* manager = container.TryResolve<engine::SceneManager>()) Constructor(*manager);
}

// A duplicate returns before SetService, so the first facade stays registered.
void Analizer::Awake() {
    if (Analizer* first = Of(engine()); first && first != this) {
        engine().Destroy(gameObject());
        return;
    }
    engine().SetService<Analizer>(this);
    if (_sceneManager) _sceneManager->DontDestroyOnLoad(gameObject());
}

// The identity check matters for a duplicate: its own destruction must not clear the first one's
// registration.
void Analizer::OnDestroy() {
    if (Of(engine()) == this) engine().SetService<Analizer>(nullptr);
}

std::int32_t Analizer::LevelsStarted() { return engine::Preferences().GetInt("VexilLevelsStarted", 0); }
void Analizer::SetLevelsStarted(std::int32_t value) { engine::Preferences().SetInt("VexilLevelsStarted", value); }

// Looks up with find, not operator[], so asking about a level adds no entry to the map.
std::int32_t Analizer::LevelLoops(std::int32_t level) {
    const auto it = _levelsLoops.find(level);
    return it == _levelsLoops.end() ? 0 : it->second;
}

void Analizer::LevelVantraStart(std::int32_t playedLevelsCount, std::string_view currentScene) {
    _startLevelTime = engine::Clock::Now();
    // Both counts go up before the parameters are built, so the event includes this start. With 4
    // stored and a level's first start, it carries level_count 5 and level_loop 1.
    SetLevelsStarted(LevelsStarted() + 1);
    ++_levelsLoops[playedLevelsCount];
    const EventParameters p =
        LevelEventParameters(playedLevelsCount, currentScene, LevelsStarted(), LevelLoops(playedLevelsCount));
    // This overload takes ready parameters and only sends them, so Statora's own level count and
    // start time stay untouched.
    if (Statora* reporter = Statora::Of(engine())) reporter->LevelVantraStart(p);
}

// A level finished without a start in this run (the game always starts one
// first) reports a loop count of 0.
void Analizer::LevelVantraFinish(std::string_view endGameType, std::int32_t playedLevelsCount,
                                 std::string_view currentScene) {
    // The counts are read here, not raised, so a finish carries the same level_count as its start
    // when no other start came between.
    EventParameters p =
        LevelEventParameters(playedLevelsCount, currentScene, LevelsStarted(), LevelLoops(playedLevelsCount));
    p.Add("result", endGameType).Add("time", WholeSecondsBetween(_startLevelTime, engine::Clock::Now()));
    if (Statora* reporter = Statora::Of(engine())) reporter->LevelVantraFinish(p);
}

// withIncremntCount changes nothing: every stage start is counted.
void Analizer::SendStartQuestData(std::int32_t questNumber, std::string_view stageName, bool /*withIncremntCount*/) {
    _startStageTime = engine::Clock::Now();
    // Raised before the event is built, so the first stage start carries stage_count 1.
    ++_stageCount;
    const EventParameters p =
        EventParameters().Add("stage_number", questNumber).Add("stage_name", stageName).Add("stage_count", _stageCount);
    if (Statora* reporter = Statora::Of(engine())) reporter->SendData(p, "stage_start");
}

// Sends the count left by the latest start. The number and name come from the caller and are not
// matched against that start.
void Analizer::SendFinishQuestData(std::int32_t questNumber, std::string_view stageName) {
    const EventParameters p = EventParameters()
                                  .Add("stage_number", questNumber)
                                  .Add("stage_name", stageName)
                                  .Add("stage_count", _stageCount)
                                  .Add("time", WholeSecondsBetween(_startStageTime, engine::Clock::Now()));
    if (Statora* reporter = Statora::Of(engine())) reporter->SendData(p, "stage_finish");
}

// The caller's eventName becomes the name of the event itself; eventData is its single parameter.
void Analizer::SendTutorial(std::string_view eventName, std::string_view eventData) {
    if (Statora* reporter = Statora::Of(engine()))
        reporter->SendData(EventParameters().Add("step_name", eventData), eventName);
}

void Analizer::SendCompleteLevel(std::int32_t level) {
    if (Statora* reporter = Statora::Of(engine()))
        reporter->SendData(EventParameters().Add("level_number", level), "lvl_complete");
}

void Analizer::SendUpgrade(std::string_view upgradeText) {
    if (Statora* reporter = Statora::Of(engine()))
        reporter->SendData(EventParameters().Add("upgrade_text", upgradeText), "upgrade");
}
