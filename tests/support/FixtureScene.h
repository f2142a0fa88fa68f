// A scene file of a test folder's fixtures/ loaded into an engine stepped at
// 1/60 s, with its trigger world and a data directory of its own. The scene
// fixtures of the purchases, progression and level map tests derive from it
// and add what they load the scene with.
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/TriggerWorld.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneLoader.h"
#include "support/TemporaryDataDirectory.h"

namespace testsupport {

// The component T on the object at `path` of `scene`; a test that names one
// the scene lacks stops there with the path.
template <class T>
T& ComponentAt(const engine::Scene* scene, const std::string& path) {
    engine::GameObject* object = scene ? scene->Find(path) : nullptr;
    T* component = object ? object->GetComponent<T>() : nullptr;
    if (!component) throw std::runtime_error((object ? "no such component on " : "no object at ") + path);
    return *component;
}

class FixtureScene : public ::testing::Test {
protected:
    // `dataPrefix` names the data directory (TemporaryDataDirectory).
    explicit FixtureScene(std::string_view dataPrefix) : data{dataPrefix} {}

    TemporaryDataDirectory data;
    engine::Engine engine;
    engine::TriggerWorld world{engine};
    engine::ComponentRegistry registry;
    engine::Scene* scene = nullptr;

    // tests/<folder>/fixtures/<file>, as the scene `sceneName` of build index
    // `buildIndex`, with what the registry knows.
    void LoadFixture(const std::string& folder, const std::string& file, const std::string& sceneName,
                     int buildIndex) {
        LoadSceneFile(std::string(BARNLOOP_SOURCE_DIR) + "/tests/" + folder + "/fixtures/" + file, sceneName,
                      buildIndex);
    }
    // Any scene file (an edited fixture, for instance) the same way.
    void LoadSceneFile(const std::string& path, const std::string& sceneName, int buildIndex) {
        engine::SceneErrors errors;
        scene = engine::LoadScene(engine, registry, {path, sceneName, buildIndex, {}, {}}, errors);
        ASSERT_NE(scene, nullptr) << errors.ToString();
    }
    template <class T>
    T& Get(const std::string& path) {
        return ComponentAt<T>(scene, path);
    }
    bool Active(const std::string& path) { return scene->Find(path)->ActiveInHierarchy(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(1.f / 60.f);
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60.f + 0.5f)); }
};

}  // namespace testsupport
