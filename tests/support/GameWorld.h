// An engine with what the game's levels need around it: trigger volumes,
// navigation, and a registry that knows every game component. For the tests
// and benches that play a level of levels/ as the game does.
//
//   testsupport::GameWorld game;
//   engine::SceneErrors errors;
//   engine::Scene* scene = game.LoadLevel("Level1", 1, errors);   // null: errors say why
//   game.engine.Step(1.f / 60.f);
#pragma once

#include <string>

#include "frame/GameComponents.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/TriggerWorld.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneLoader.h"

namespace testsupport {

struct GameWorld {
    engine::Engine engine;
    engine::TriggerWorld triggers{engine};
    engine::NavigationWorld navigation{engine};
    engine::ComponentRegistry registry;

    GameWorld() { RegisterGameComponents(registry); }
    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;

    // levels/<name>.json, loaded as build index `buildIndex`.
    engine::Scene* LoadLevel(const std::string& name, int buildIndex, engine::SceneErrors& errors) {
        return engine::LoadScene(
            engine, registry, {std::string(BARNLOOP_SOURCE_DIR) + "/levels/" + name + ".json", name, buildIndex, {}, {}},
            errors);
    }
};

}  // namespace testsupport
