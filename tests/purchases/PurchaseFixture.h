// A scene file of the purchases tests loaded into an engine stepped at 1/60 s,
// with its trigger world and a data directory of its own.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "frame/GameComponents.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/TriggerWorld.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneLoader.h"
#include "support/TemporaryDataDirectory.h"

class PurchaseScene : public ::testing::Test {
protected:
    testsupport::TemporaryDataDirectory data{"barnloop-purchases"};
    engine::Engine engine;
    engine::TriggerWorld world{engine};
    engine::ComponentRegistry registry;
    engine::Scene* scene = nullptr;
    // The tests folder whose fixtures/ holds the scene files.
    std::string folder = "purchases";

    void Load(const std::string& fixture, const std::string& sceneName = "Farm", int buildIndex = 1) {
        if (!registry.Contains("Player")) RegisterGameComponents(registry);  // unless the test registered its own first
        engine::SceneErrors errors;
        scene = engine::LoadScene(
            engine, registry,
            {std::string(BARNLOOP_SOURCE_DIR) + "/tests/" + folder + "/fixtures/" + fixture, sceneName, buildIndex, {}, {}},
            errors);
        ASSERT_NE(scene, nullptr) << errors.ToString();
    }
    template <class T>
    T& Get(const std::string& path) {
        engine::GameObject* object = scene->Find(path);
        EXPECT_NE(object, nullptr) << path;
        T* component = object->GetComponent<T>();
        EXPECT_NE(component, nullptr) << path;
        return *component;
    }
    void MoveTo(const std::string& path, engine::Vector3 position) { scene->Find(path)->transform().SetPosition(position); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(1.f / 60.f);
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60.f + 0.5f)); }
};
