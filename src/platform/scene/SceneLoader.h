// The scene loader: a scene file in, a live scene out, or nothing and the reasons.
//
// The file format is described in levels/README.md. Loading is all or
// nothing: a scene is built (objects and components made, fields and
// references read, authoring rules run, the container filled, every component
// injected) without anything waking, and only a build without a single problem
// goes live. A failed build leaves no object behind; its errors name the file,
// the object path and the field of each problem.
//
//   engine::SceneErrors errors;
//   engine::Scene* scene = engine::LoadScene(engine, registry, {"levels/coffee.json", "Coffee", 3}, errors);
//   if (!scene) { std::fputs(errors.ToString().c_str(), stderr); return 2; }
//
// SceneBuild is the same work cut into small steps, for loading in the
// background of running frames (the scene manager's asynchronous load).
// ValidateSceneFile runs every check in a scratch engine and keeps nothing.
//
// Sections of SceneLoader.cpp: parsing and prefab expansion; reading fields and
// resolving references; checks (authoring rules, field limits, savable names); installing and
// injecting; the step machine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/scene/SceneError.h"

namespace engine {

// The most a scene file, a prefab or a manifest may hold: the shipped ones are
// a few dozen kilobytes; what is larger, or no regular file at all, is refused
// unread.
inline constexpr std::size_t MaxSceneFileBytes = 16 * 1024 * 1024;

class ComponentRegistry;
class Container;
class Engine;
class Scene;

struct SceneLoadRequest {
    std::string file;
    std::string name;  // empty: the file's name without directory and extension
    std::int32_t buildIndex = 0;
    // Where prefab names are looked up; empty: "prefabs" beside the scene file.
    std::string prefabDirectory;
    // Runs on the new scene's container before its installers (the scene
    // manager binds itself here, for instance).
    std::function<void(Container&)> baseBindings;
};

class SceneBuild {
public:
    SceneBuild(Engine& engine, const ComponentRegistry& registry, SceneLoadRequest request);
    ~SceneBuild();  // drops the scene unless it was taken
    SceneBuild(const SceneBuild&) = delete;
    SceneBuild& operator=(const SceneBuild&) = delete;

    // Does one small piece of the work; false once the build is finished,
    // successfully or not.
    bool Step();
    void RunToEnd();
    // 0 to 0.9 while building; 0.9 when built (going live is the last tenth).
    float Progress() const;
    bool Finished() const;
    bool Failed() const;
    const SceneErrors& Errors() const;
    // The built scene, not live yet, handed over to the caller (who awakens it).
    // nullptr unless finished without errors.
    Scene* TakeScene();

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

// Builds and awakens; nullptr (and nothing left in the engine) on any problem.
Scene* LoadScene(Engine& engine, const ComponentRegistry& registry, SceneLoadRequest request, SceneErrors& errors);

// Every check of a load, in a scratch engine; the file's problems, none if it is fine.
SceneErrors ValidateSceneFile(const ComponentRegistry& registry, const std::string& file,
                              const std::string& prefabDirectory = {},
                              std::function<void(Container&)> baseBindings = {});

}  // namespace engine
