// The boot scene's loader: picks the level to open and shows a loading screen
// while it loads.
//
// The preload object survives scene loads. Before its first frame it picks the
// level: after a level change ("IsTransition" > 0) the one stored under
// "LevelTransition", otherwise the last level played ("PlayerLevel"), 1 on a
// first start. It waits 0.3 s, loads that level in the background (replacing
// the boot scene) with _fill showing _load(progress), then fills up over 0.2 s,
// fades _images out over 0.4 s and, 0.7 s after the load, deactivates itself.
// A stored level that names no level of the game opens level 1 instead, with
// one log line, and the key is mended. A level that fails to load leaves the
// loading screen up; the scene manager reports the refusal.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/tween/Ease.h"

namespace engine {
class AsyncSceneLoad;
class Image;
class SceneManager;
}  // namespace engine

class Preload final : public engine::Component {
public:
    void Fields(engine::FieldVisitor& v) override;
    void Constructor(engine::SceneManager& sceneManager) { _sceneManager = &sceneManager; }
    void Inject(engine::Container& container) override;

    // The build index being opened; 0 until the choice is made.
    std::int32_t Scene() const { return _scene; }
    // Opens `buildIndex` whatever the preference store says (the runner's --level).
    // Takes effect when called before the first frame.
    void ForceScene(std::int32_t buildIndex) { _forced = buildIndex; }
    const engine::AsyncSceneLoad* Load() const { return _loading.get(); }

protected:
    friend struct BootTesting;

    void Awake() override;
    void Start() override;

private:
    static engine::Routine Loading(Preload* self);
    std::int32_t StoredLevel(std::string_view key, std::int32_t defaultLevel);
    void FadeOut();

    engine::Image* _fill = nullptr;
    engine::AnimationCurve _load = engine::AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f);
    std::vector<engine::Image*> _images;
    std::int32_t _scene = 0;

    std::optional<std::int32_t> _forced;
    engine::SceneManager* _sceneManager = nullptr;
    std::shared_ptr<engine::AsyncSceneLoad> _loading;
};
