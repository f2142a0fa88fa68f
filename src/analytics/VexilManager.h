// The reporter of analytics service B. The game sends it no events; it is
// created, registered once for the run of an engine as its service
// (VexilManager::Of; a later one destroys its own object)
// and initialised with service B's API key, which comes from configuration
// (AnalyticsConfig) and is handed to the client only. Without a well-formed
// key the client stays uninitialised; a malformed one gets a line on stderr
// that says where it was, never what it was.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "analytics/EventParameters.h"
#include "analytics/ServiceClients.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"

namespace engine {
class SceneManager;
}

class VexilManager final : public engine::Component {
public:
    // The engine's reporter; nullptr while none stands.
    static VexilManager* Of(const engine::Engine& engine) { return engine.Service<VexilManager>(); }

    void Constructor(engine::SceneManager& sceneManager) { _sceneManager = &sceneManager; }
    void Inject(engine::Container& container) override;

    static IVexilClient& Client();
    static void SetClient(std::unique_ptr<IVexilClient> client);

    // Each is sent at once (an upload follows every event).
    void LevelVantraStart(const EventParameters& parameters);
    void SendQuestData(const EventParameters& parameters);
    void SendData(const EventParameters& parameters, std::string_view eventName);
    void LevelVantraFinish(const EventParameters& parameters);

    // The preference "VexilLevelsStarted".
    static std::int32_t LevelsStarted();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline bool _isInitialized = false;
    static std::unique_ptr<IVexilClient> _client;

    engine::SceneManager* _sceneManager = nullptr;
};
