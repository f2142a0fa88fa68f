// Stepping a game that changes levels through its scene manager.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneManager.h"

namespace testsupport {

inline constexpr float kSceneFrame = 1.f / 60.f;

// The build index of the active scene, -1 while none is.
inline int ActiveLevel(const engine::SceneManager& manager) {
    return manager.ActiveScene() ? manager.ActiveScene()->BuildIndex() : -1;
}

// Steps until `level` is the active scene, and one frame more for its first
// frames; false when `budgetSeconds` of game time pass first.
inline bool RunUntilLevel(engine::Engine& engine, const engine::SceneManager& manager, int level,
                          float budgetSeconds = 3.f) {
    for (float t = 0.f; t < budgetSeconds; t += kSceneFrame) {
        engine.Step(kSceneFrame);
        if (ActiveLevel(manager) == level) {
            engine.Step(kSceneFrame);
            return true;
        }
    }
    return false;
}

// The game of the manifest at `manifestPath` started as the executable starts
// it: a scene manager, every load of which that fails fails the test, with
// the boot scene (build index 0) loaded. Null, the test failed, when the
// manifest or the boot scene does not load.
inline std::unique_ptr<engine::SceneManager> StartGame(engine::Engine& engine, const engine::ComponentRegistry& registry,
                                                       const std::string& manifestPath) {
    engine::SceneErrors errors;
    std::optional<engine::SceneManifest> manifest = engine::SceneManifest::Load(manifestPath, errors);
    if (!manifest) {
        ADD_FAILURE() << errors.ToString();
        return nullptr;
    }
    auto manager = std::make_unique<engine::SceneManager>(engine, registry, *manifest);
    manager->LoadFailedEvent.Subscribe([](const engine::SceneErrors& e) { ADD_FAILURE() << e.ToString(); });
    if (!manager->LoadSceneNow(0, errors)) {
        ADD_FAILURE() << errors.ToString();
        return nullptr;
    }
    return manager;
}

}  // namespace testsupport
