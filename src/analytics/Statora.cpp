/*
 * Sends service A's events through one client shared by the whole process. Awake registers the
 * first component as the engine's service and activates the client with its settings. While
 * enabled, that component also passes pause changes to the client's session and logged exceptions
 * to its error report. Events all leave through SendData; the overloads that take level or quest
 * details build the parameters first. Awake has to run before OnEnable and Start, which act only
 * for the registered component.
 */
#include "analytics/Statora.h"

#include <atomic>

#include "analytics/LevelEventParameters.h"
#include "platform/container/Container.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/persistence/Clock.h"
#include "platform/persistence/PreferenceStore.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/SceneManager.h"

std::unique_ptr<IStatoraClient> Statora::_client;
std::mutex Statora::_clientLock;

namespace {
// Read before the lock is taken, so that every send after the first costs no lock.
std::atomic<IStatoraClient*> statoraClientReady{nullptr};
}  // namespace

void Statora::Fields(engine::FieldVisitor& v) {
    v.Field("ApiKey", ApiKey);
    v.Field("ExceptionsReporting", ExceptionsReporting);
    v.Field("SessionTimeoutSec", SessionTimeoutSec, engine::Range{0, 2147483647});
    v.Field("LocationTracking", LocationTracking);
    v.Field("Logs", Logs);
    v.Field("HandleFirstActivationAsUpdate", HandleFirstActivationAsUpdate);
    v.Field("StatisticsSending", StatisticsSending);
}

void Statora::Inject(engine::Container& container) {
    if (auto* manager = container.TryResolve<engine::SceneManager>()) Constructor(*manager);
}

// The acquire load pairs with the release store below, so a thread that sees the pointer also sees
// a fully built client. The second check, under the lock, keeps two threads arriving together from
// making two clients.
IStatoraClient& Statora::Client() {
    if (IStatoraClient* ready = statoraClientReady.load(std::memory_order_acquire)) return *ready;
    std::lock_guard<std::mutex> hold(_clientLock);
    if (!_client) _client = std::make_unique<LocalStatoraClient>();
    statoraClientReady.store(_client.get(), std::memory_order_release);
    return *_client;
}

void Statora::SetClient(std::unique_ptr<IStatoraClient> client) {
    std::lock_guard<std::mutex> hold(_clientLock);
    // Cleared before the old client is destroyed, so a new caller goes to the lock and waits for
    // the replacement. References handed out earlier die with the old client, so swap only while
    // no call is using it. The new client is not activated here, and after a null one the next
    // Client() call makes a local client.
    statoraClientReady.store(nullptr, std::memory_order_release);
    _client = std::move(client);
}

void Statora::Awake() {
    // A duplicate leaves before SetUp, so its settings never reach the shared client.
    if (Statora* first = Of(engine()); first && first != this) {
        engine().Destroy(gameObject());
        return;
    }
    engine().SetService<Statora>(this);
    if (_sceneManager) _sceneManager->DontDestroyOnLoad(gameObject());
    SetUp();
}

void Statora::SetUp() {
    if (_isInitialized) return;
    StatoraConfig config;
    config.apiKey = ApiKey;
    // A negative value would wrap here, -1 becoming 4294967295, which is why the field's range
    // starts at 0.
    config.sessionTimeoutSec = static_cast<std::uint32_t>(SessionTimeoutSec);
    config.logs = Logs;
    config.handleFirstActivationAsUpdate = HandleFirstActivationAsUpdate;
    config.statisticsSending = StatisticsSending;
    config.locationTracking = LocationTracking;
    Client().Activate(config);
    _isInitialized = true;
}

void Statora::Start() {
    if (Of(engine()) == this) Client().ResumeSession();
}

// Only the reporter in use listens: a second one, from a boot scene loaded
// again, is on its way out.
void Statora::OnEnable() {
    if (Of(engine()) != this || _listening) return;
    engine::Application::PauseEvent().Subscribe(this, &Statora::OnApplicationPause);
    engine::Debug::LogMessageReceived().Subscribe(this, &Statora::HandleLog);
    _listening = true;
}

// Tests _listening rather than the registration, so it can run twice, as when OnDestroy follows an
// ordinary disable.
void Statora::OnDisable() {
    if (!_listening) return;
    engine::Application::PauseEvent().Unsubscribe(this, &Statora::OnApplicationPause);
    engine::Debug::LogMessageReceived().Unsubscribe(this, &Statora::HandleLog);
    _listening = false;
}

// Errors and warnings that are not of type Exception are dropped here.
void Statora::HandleLog(std::string_view message, std::string_view stackTrace, engine::LogType type) {
    if (type == engine::LogType::Exception) ReportException(message, stackTrace);
}

void Statora::OnDestroy() {
    // The subscriptions hold this object's pointer, so they go first, before the early return for
    // a component that is not registered.
    OnDisable();
    if (Of(engine()) != this) return;
    engine().SetService<Statora>(nullptr);
    // Lets SetUp activate the client again after the registered reporter has gone.
    _isInitialized = false;
}

void Statora::OnApplicationPause(bool paused) {
    // A repeated status is ignored, so the client gets one pause or resume for each change.
    if (paused == _actualPauseStatus) return;
    _actualPauseStatus = paused;
    if (paused) {
        Client().PauseSession();
    } else {
        Client().ResumeSession();
    }
}

void Statora::ReportException(std::string_view message, std::string_view stackTrace) {
    if (!IsActiveAndEnabled() || !ExceptionsReporting) return;
    Client().ReportError(message, stackTrace);
}

void Statora::LevelVantraStart(const EventParameters& parameters) { SendData(parameters, "level_start"); }
void Statora::LevelVantraFinish(const EventParameters& parameters) { SendData(parameters, "level_finish"); }
void Statora::SendQuestData(const EventParameters& parameters) { SendData(parameters, "start_quest"); }

// Flushes the buffer after each event, so none waits for a later one to be sent.
void Statora::SendData(const EventParameters& parameters, std::string_view eventName) {
    IStatoraClient& client = Client();
    client.ReportEvent(eventName, parameters);
    client.SendEventsBuffer();
}

// Kept under its own key, apart from the "VexilLevelsStarted" count that Analizer keeps; neither
// raises the other.
std::int32_t Statora::LevelsStarted() { return engine::Preferences().GetInt("LevelsStarted", 0); }
void Statora::SetLevelsStarted(std::int32_t value) { engine::Preferences().SetInt("LevelsStarted", value); }

void Statora::LevelVantraStart(std::int32_t playedLevelsCount, std::string_view currentScene, std::int32_t levelLoop) {
    // Raised before it is read below: with 7 stored, the event carries level_count 8. The loop
    // count is the caller's.
    SetLevelsStarted(LevelsStarted() + 1);
    _startLevelTime = engine::Clock::Now();
    LevelVantraStart(LevelEventParameters(playedLevelsCount, currentScene, LevelsStarted(), levelLoop));
}

void Statora::SendQuestData(std::string_view questName, std::string_view currentScene) {
    SendQuestData(EventParameters().Add("curent_quest", questName).Add("level_name", currentScene));
}

void Statora::LevelVantraFinish(std::string_view endGameType, std::int32_t playedLevelsCount,
                                std::string_view currentScene, std::int32_t levelLoop) {
    EventParameters p = LevelEventParameters(playedLevelsCount, currentScene, LevelsStarted(), levelLoop);
    // The start time is the one saved by the overload taking level details; the one taking ready
    // parameters does not set it.
    p.Add("result", endGameType).Add("time", WholeSecondsBetween(_startLevelTime, engine::Clock::Now()));
    LevelVantraFinish(p);
}

// This and the two triggers below differ only in the "result" they send.
void Statora::WinMetricTrigger(std::int32_t playedLevelsCount, std::string_view currentScene, std::int32_t levelLoop) {
    LevelVantraFinish("win", playedLevelsCount, currentScene, levelLoop);
}

void Statora::LooseMetricTrigger(std::int32_t playedLevelsCount, std::string_view currentScene, std::int32_t levelLoop) {
    LevelVantraFinish("lose", playedLevelsCount, currentScene, levelLoop);
}

void Statora::RestartMetricTrigger(std::int32_t playedLevelsCount, std::string_view currentScene,
                                   std::int32_t levelLoop) {
    LevelVantraFinish("restart", playedLevelsCount, currentScene, levelLoop);
}
