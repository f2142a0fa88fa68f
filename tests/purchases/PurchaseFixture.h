// A scene file of the purchases tests loaded into an engine stepped at 1/60 s,
// with its trigger world and a data directory of its own.
#pragma once

#include <string>

#include "frame/GameComponents.h"
#include "platform/core/Transform.h"
#include "support/FixtureScene.h"

class PurchaseScene : public testsupport::FixtureScene {
protected:
    PurchaseScene() : FixtureScene("barnloop-purchases") {}

    // The tests folder whose fixtures/ holds the scene files.
    std::string folder = "purchases";

    void Load(const std::string& fixture, const std::string& sceneName = "Farm", int buildIndex = 1) {
        LoadFile(std::string(BARNLOOP_SOURCE_DIR) + "/tests/" + folder + "/fixtures/" + fixture, sceneName, buildIndex);
    }
    // A scene file from elsewhere (an edited fixture) the same way.
    void LoadFile(const std::string& path, const std::string& sceneName = "Farm", int buildIndex = 1) {
        if (!registry.Contains("Player")) RegisterGameComponents(registry);  // unless the test registered its own first
        LoadSceneFile(path, sceneName, buildIndex);
    }
    void MoveTo(const std::string& path, engine::Vector3 position) { scene->Find(path)->transform().SetPosition(position); }
};
