// A scene file of the progression tests loaded into an engine stepped at 1/60 s,
// with its trigger world and a data directory of its own, and the level loaded
// again the way a new run of the game would load it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "frame/GameComponents.h"
#include "frame/save/Saver.h"
#include "gatherers/PlayerGatherer.h"
#include "items/BaseCarriedObject.h"
#include "platform/container/Container.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/TriggerWorld.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneLoader.h"
#include "presentation/BaseProceduralAnimation.h"
#include "support/TemporaryDataDirectory.h"

// A building that has risen the moment it is asked to (the base animation's
// own behaviour), so the fixtures need no tween timings.
class InstantAnimation final : public BaseProceduralAnimation {};

class ProgressionScene : public ::testing::Test {
protected:
    testsupport::TemporaryDataDirectory data{"barnloop-progression"};
    engine::Engine engine;
    engine::TriggerWorld world{engine};
    engine::ComponentRegistry registry;
    engine::Scene* scene = nullptr;
    std::string fixture;

    void Load(const std::string& file) {
        fixture = file;
        if (!registry.Contains("Player")) {
            registry.Register<InstantAnimation>("InstantAnimation");
            RegisterGameComponents(registry);
        }
        engine::SceneErrors errors;
        scene = engine::LoadScene(
            engine, registry,
            {std::string(BARNLOOP_SOURCE_DIR) + "/tests/progression/fixtures/" + file, "Farm", 1, {}, {}}, errors);
        ASSERT_NE(scene, nullptr) << errors.ToString();
    }
    // Leaves the level, writes what it saved, lets `between` change the saves
    // as a run cut short might have left them, and loads the level again.
    template <class Between>
    void Reload(Between between) {
        engine.UnloadScene(*scene);
        Frames(1);
        SaveSystem::Saver::Flush();
        between();
        Load(fixture);
    }
    void Reload() {
        Reload([] {});
    }
    template <class T>
    T& Get(const std::string& path) {
        engine::GameObject* object = scene->Find(path);
        EXPECT_NE(object, nullptr) << path;
        T* component = object ? object->GetComponent<T>() : nullptr;
        EXPECT_NE(component, nullptr) << path;
        return *component;
    }
    bool Active(const std::string& path) { return scene->Find(path)->ActiveInHierarchy(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(1.f / 60.f);
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60.f + 0.5f)); }
    template <class T>
    T* Item() {
        return engine::Container::Of(*scene)->Resolve<BaseCarriedObject::Factory<T>>().Create();
    }
    // The player picks up one item of a kind, as from a field or a fabric.
    template <class T>
    void Pick(int n = 1) {
        for (int i = 0; i < n; ++i) Get<PlayerGatherer>("Player").Gather(Item<T>());
    }
    template <class Model>
    Model Saved(const std::string& file) {
        SaveSystem::Saver::Flush();
        Model model;
        EXPECT_TRUE(SaveSystem::Saver::Load(file, model)) << file;
        return model;
    }
};
