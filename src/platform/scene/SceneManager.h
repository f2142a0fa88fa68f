// The scene manager: which scene is current, and moving between scenes.
//
// A manifest (levels/scenes.json) lists the scenes by build index: index 0 is
// the boot scene, 1 ... N the levels:
//
//   {"scenes": [{"name": "Boot", "file": "boot.json"}, {"name": "Farm", "file": "farm.json"}]}
//
// Files are relative to the manifest. Loading a scene by build index replaces
// the current one: the new scene is built completely first (see
// SceneLoader.h), then, at the end of the frame, every live scene but the
// survivors' is unloaded and the new one goes live. A scene that fails to
// build replaces nothing; LoadFailedEvent carries its errors (the game then
// refuses to go on, exit status 2).
//
// LoadSceneAsync builds a few steps every frame and reports a progress value;
// LoadSceneNow is for start-up, outside any frame. Objects handed to
// DontDestroyOnLoad move to a scene of survivors that is never unloaded.
// Every scene's container has the manager bound (Resolve<SceneManager>()).
// The trace gets "scene_loaded" (scene, index) and "scene_refused" (index, problems).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/events/Event.h"
#include "platform/scene/SceneError.h"

namespace engine {

class ComponentRegistry;
class Engine;
class GameObject;
class Scene;
class SceneBuild;

struct SceneManifest {
    struct Entry {
        std::string name;
        std::string file;  // resolved against the manifest's directory
    };
    std::vector<Entry> scenes;  // by build index

    // nullopt with errors for an unreadable or malformed manifest.
    static std::optional<SceneManifest> Load(const std::string& path, SceneErrors& errors);
};

// A load in progress.
class AsyncSceneLoad {
public:
    std::int32_t BuildIndex() const { return buildIndex_; }
    // 0 to 1; 1 once the scene is live.
    float Progress() const { return progress_; }
    bool IsDone() const { return done_; }
    bool Failed() const { return failed_; }
    const SceneErrors& Errors() const { return errors_; }

private:
    friend class SceneManager;
    std::int32_t buildIndex_ = 0;
    float progress_ = 0.f;
    bool done_ = false;
    bool failed_ = false;
    SceneErrors errors_;
    std::unique_ptr<SceneBuild> build_;
};

class SceneManager {
public:
    SceneManager(Engine& engine, const ComponentRegistry& registry, SceneManifest manifest);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    const SceneManifest& Manifest() const { return manifest_; }
    std::int32_t SceneCount() const { return static_cast<std::int32_t>(manifest_.scenes.size()); }
    // The scene loaded last; nullptr before the first load.
    Scene* ActiveScene() const { return active_; }

    // Builds and switches now; for start-up, outside a frame. False with errors on failure.
    bool LoadSceneNow(std::int32_t buildIndex, SceneErrors& errors);
    // Builds and switches at the end of the current frame.
    void LoadScene(std::int32_t buildIndex);
    // Builds `stepsPerFrame` small steps at the end of every frame; switches at
    // the end of the frame in which the build finishes.
    std::shared_ptr<AsyncSceneLoad> LoadSceneAsync(std::int32_t buildIndex, std::size_t stepsPerFrame = 32);

    // Moves the object's root (and so the object) to the scene of survivors.
    // The object's scene must be live.
    void DontDestroyOnLoad(GameObject& object);
    Scene& SurvivorScene();

    // Every check of a load of `file`, in a scratch engine.
    SceneErrors Validate(const std::string& file);

    Event<Scene&> SceneLoadedEvent;
    Event<const SceneErrors&> LoadFailedEvent;

private:
    std::unique_ptr<SceneBuild> Begin(std::int32_t buildIndex, SceneErrors& errors);
    void SwitchTo(Scene& scene);
    void Refused(std::int32_t buildIndex, const SceneErrors& errors);
    void Pump(std::shared_ptr<AsyncSceneLoad> load, std::size_t stepsPerFrame);

    Engine& engine_;
    const ComponentRegistry& registry_;
    SceneManifest manifest_;
    Scene* active_ = nullptr;
    Scene* survivors_ = nullptr;
    // End-of-frame actions outlive nothing: they check this before touching the manager.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace engine
