/*
 * Sets up the client of analytics service B once and passes events to it. Awake lets the first
 * instance register and initialise the client, and OnDestroy undoes the registration so that a
 * later instance can start over. The client and the initialised flag are static, so they outlive
 * any one component. The named events all go through SendData, which reports first and uploads
 * second.
 */
#include "analytics/VexilManager.h"

#include <cstdio>
#include <string>

#include "analytics/AnalyticsConfig.h"
#include "platform/container/Container.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/persistence/PreferenceStore.h"
#include "platform/scene/SceneManager.h"

std::unique_ptr<IVexilClient> VexilManager::_client;

void VexilManager::Inject(engine::Container& container) {
    // With no scene manager in the container the pointer stays null, and Awake then skips
    // DontDestroyOnLoad.
    if (auto* manager = container.TryResolve<engine::SceneManager>()) Constructor(*manager);
}

IVexilClient& VexilManager::Client() {
    if (!_client) _client = std::make_unique<LocalVexilClient>();
    return *_client;
}

// The old client is destroyed here, so references taken from Client() earlier dangle. After
// nullptr, the next Client() call builds a local one.
void VexilManager::SetClient(std::unique_ptr<IVexilClient> client) { _client = std::move(client); }

void VexilManager::Awake() {
    if (VexilManager* first = Of(engine()); first && first != this) {
        engine().Destroy(gameObject());
        return;
    }
    engine().SetService<VexilManager>(this);
    if (_sceneManager) _sceneManager->DontDestroyOnLoad(gameObject());
    if (_isInitialized) return;
    IVexilClient& client = Client();
    client.SetLogging(true);
    std::string problem;
    const std::optional<std::string> key = AnalyticsConfig::ServiceBKey(problem);
    if (!problem.empty()) std::fprintf(stderr, "barnloop: %s; it is not used\n", problem.c_str());
    // The flag stays false without a key, so the next instance to register looks for one again.
    if (!key) return;
    client.Initialize(*key);
    _isInitialized = true;
}

void VexilManager::OnDestroy() {
    // A duplicate that Awake destroyed must not unregister the first instance or clear its flag.
    if (Of(engine()) != this) return;
    engine().SetService<VexilManager>(nullptr);
    _isInitialized = false;
}

void VexilManager::LevelVantraStart(const EventParameters& parameters) { SendData(parameters, "level_start"); }
void VexilManager::SendQuestData(const EventParameters& parameters) { SendData(parameters, "start_quest"); }
void VexilManager::LevelVantraFinish(const EventParameters& parameters) { SendData(parameters, "level_finish"); }

void VexilManager::SendData(const EventParameters& parameters, std::string_view eventName) {
    IVexilClient& client = Client();
    client.ReportEvent(eventName, parameters);
    client.Upload();
}

std::int32_t VexilManager::LevelsStarted() { return engine::Preferences().GetInt("VexilLevelsStarted", 0); }
