// A shipped level played by hand: loaded into a fresh world with the frame
// check on every frame and the trace kept; the player is put onto spots.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "frame/level/InvariantCheck.h"
#include "movement/PlayerMover.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/trace/TraceEvents.h"
#include "platform/trace/TraceLog.h"
#include "support/GameWorld.h"
#include "support/TemporaryDataDirectory.h"

// Base fixture for level tests: SetUp loads the level named in the constructor, and game time then
// advances through Seconds in steps of 1/60 s. StandAt moves the player and lets time pass, and
// Count searches the trace gathered since SetUp. Broken invariants are only collected in reports,
// so a test has to check that it is empty.
class PlayedLevel : public ::testing::Test {
protected:
    PlayedLevel(std::string name, int index, const char* dataDirectory)
        : data{dataDirectory}, name_(std::move(name)), index_(index) {}

    // Declared before game, so the directory is set up before the world and outlives it.
    testsupport::TemporaryDataDirectory data;
    testsupport::GameWorld game;
    std::ostringstream trace;
    std::vector<std::string> reports;
    engine::Scene* scene = nullptr;

    void SetUp() override {
        InvariantCheck::Install(game.engine).OnBroken([this](const std::string& m) { reports.push_back(m); });
        game.engine.Trace().SetSink(&trace);
        engine::SceneErrors errors;
        scene = game.LoadLevel(name_, index_, errors);
        ASSERT_NE(scene, nullptr) << errors.ToString();
        Seconds(1.f);
    }
    // Members are destroyed in reverse order, trace before game, so the engine must let go of the
    // stream first.
    void TearDown() override { game.engine.Trace().SetSink(nullptr); }
    void Seconds(float s) {
        // Adding 0.5 rounds to the nearest frame: 0.05 s gives 3.5, so 3 frames, and 0 s gives
        // none.
        for (int i = 0; i < static_cast<int>(s * 60.f + 0.5f); ++i) game.engine.Step(1.f / 60.f);
    }
    engine::GameObject& Object(const std::string& path) {
        engine::GameObject* o = scene->Find(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    // Onto a spot, and standing there.
    void StandAt(const std::string& path, float seconds) {
        PlayerMover* mover = Object("Player").GetComponent<PlayerMover>();
        mover->IsActive().SetValue(true);
        Object("Player").GetComponent<engine::NavMeshAgent>()->Warp(Object(path).transform().Position());
        Seconds(0.05f);
        mover->IsActive().SetValue(false);
        Seconds(seconds);
    }
    int Count(const engine::TraceEvent& event) const {
        // The closing quote keeps longer event names that begin with this one from being counted.
        const std::string needle = "\"event\":\"" + std::string(event.name) + "\"";
        int n = 0;
        for (std::size_t at = trace.str().find(needle); at != std::string::npos; at = trace.str().find(needle, at + 1)) ++n;
        return n;
    }

private:
    std::string name_;
    int index_;
};
