// The reporter of analytics service A: the one the game's events go to.
//
// One for the whole run of an engine: the first one created registers itself
// as the engine's service (Statora::Of) and survives scene loads; any later one (the boot scene is
// loaded again at every level change) destroys its own object. On registering
// it activates the service client with its configuration fields; before its
// first frame it resumes the client's session, and a pause or resume of the
// application (engine::Application::PauseEvent) pauses or resumes it. While it
// is enabled, every exception the engine logs (engine::Debug) is reported to
// the service as an error, unless ExceptionsReporting is off.
//
// Every send reports the event and then asks the client to send its buffer at
// once. The builders that take level numbers and names are the reporter's own
// and the game does not call them; the game sends through Analizer.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "analytics/EventParameters.h"
#include "analytics/ServiceClients.h"
#include "platform/core/Component.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/persistence/DateTime.h"

namespace engine {
class SceneManager;
}

class Statora final : public engine::Component {
public:
    // The engine's reporter; nullptr while none stands.
    static Statora* Of(const engine::Engine& engine) { return engine.Service<Statora>(); }

    void Fields(engine::FieldVisitor& v) override;
    void Constructor(engine::SceneManager& sceneManager) { _sceneManager = &sceneManager; }
    void Inject(engine::Container& container) override;

    // The service client, created on first use.
    static IStatoraClient& Client();
    // Replaces the client (tests); nullptr goes back to the local one on next use.
    static void SetClient(std::unique_ptr<IStatoraClient> client);

    void LevelVantraStart(const EventParameters& parameters);
    void LevelVantraFinish(const EventParameters& parameters);
    void SendData(const EventParameters& parameters, std::string_view eventName);
    void SendQuestData(const EventParameters& parameters);

    void LevelVantraStart(std::int32_t playedLevelsCount, std::string_view currentScene, std::int32_t levelLoop);
    void SendQuestData(std::string_view questName, std::string_view currentScene);
    void LevelVantraFinish(std::string_view endGameType, std::int32_t playedLevelsCount, std::string_view currentScene,
                           std::int32_t levelLoop);
    void WinMetricTrigger(std::int32_t playedLevelsCount, std::string_view currentScene, std::int32_t levelLoop);
    void LooseMetricTrigger(std::int32_t playedLevelsCount, std::string_view currentScene, std::int32_t levelLoop);
    void RestartMetricTrigger(std::int32_t playedLevelsCount, std::string_view currentScene, std::int32_t levelLoop);

    // The application went to the background (true) or came back (false).
    void OnApplicationPause(bool paused);
    // An exception the engine logged: reported as an error while enabled and ExceptionsReporting is set.
    void ReportException(std::string_view message, std::string_view stackTrace);

    // The preference "LevelsStarted": levels started through the reporter's own builder.
    static std::int32_t LevelsStarted();
    static void SetLevelsStarted(std::int32_t value);

    std::string ApiKey;
    bool ExceptionsReporting = true;
    std::int32_t SessionTimeoutSec = 10;
    bool LocationTracking = false;
    bool Logs = false;
    bool HandleFirstActivationAsUpdate = false;
    bool StatisticsSending = true;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void SetUp();
    void HandleLog(std::string_view message, std::string_view stackTrace, engine::LogType type);

    static inline bool _isInitialized = false;
    static std::unique_ptr<IStatoraClient> _client;
    static std::mutex _clientLock;

    engine::SceneManager* _sceneManager = nullptr;
    bool _actualPauseStatus = false;
    bool _listening = false;
    engine::DateTime _startLevelTime;
};
