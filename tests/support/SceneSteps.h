// Stepping a game that changes levels through its scene manager.
#pragma once

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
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

}  // namespace testsupport
