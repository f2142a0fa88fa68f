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
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "presentation/BaseProceduralAnimation.h"
#include "support/FixtureScene.h"

// A building that has risen the moment it is asked to (the base animation's
// own behaviour), so the fixtures need no tween timings.
class InstantAnimation final : public BaseProceduralAnimation {};

class ProgressionScene : public testsupport::FixtureScene {
protected:
    ProgressionScene() : FixtureScene("barnloop-progression") {}

    std::string fixture;

    void Load(const std::string& file) {
        fixture = file;
        if (!registry.Contains("Player")) {
            registry.Register<InstantAnimation>("InstantAnimation");
            RegisterGameComponents(registry);
        }
        LoadFixture("progression", file, "Farm", 1);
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
