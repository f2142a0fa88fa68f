// The restaurant as shipped, played by hand: the player builds the roaster,
// roasts beans, carries the coffee to the tables the dispatcher fills and
// serves the cash desk, with the frame check on every frame. Customers sit,
// eat and pay; the trace tells it.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "frame/level/InvariantCheck.h"
#include "gatherers/PlayerGatherer.h"
#include "items/CarriedGoods.h"
#include "movement/PlayerMover.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/trace/TraceEvents.h"
#include "platform/trace/TraceLog.h"
#include "storages/BaseStorage.h"
#include "support/GameWorld.h"
#include "support/TemporaryDataDirectory.h"

using namespace engine;

namespace {

class Restaurant : public ::testing::Test {
protected:
    testsupport::TemporaryDataDirectory data{"barnloop-restaurant"};
    testsupport::GameWorld game;
    std::ostringstream trace;
    std::vector<std::string> reports;
    Scene* scene = nullptr;

    void SetUp() override {
        InvariantCheck::Install(game.engine).OnBroken([this](const std::string& m) { reports.push_back(m); });
        game.engine.Trace().SetSink(&trace);
        SceneErrors errors;
        scene = game.LoadLevel("Level2", 2, errors);
        ASSERT_NE(scene, nullptr) << errors.ToString();
        Seconds(1.f);
    }
    void TearDown() override { game.engine.Trace().SetSink(nullptr); }
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 60.f + 0.5f); ++i) game.engine.Step(1.f / 60.f);
    }
    GameObject& Object(const std::string& path) {
        GameObject* o = scene->Find(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    PlayerGatherer& Hands() { return *Object("Player").GetComponent<PlayerGatherer>(); }
    // Onto a spot, and standing there.
    void StandAt(const std::string& path, float seconds) {
        PlayerMover* mover = Object("Player").GetComponent<PlayerMover>();
        mover->IsActive().SetValue(true);
        Object("Player").GetComponent<NavMeshAgent>()->Warp(Object(path).transform().Position());
        Seconds(0.05f);
        mover->IsActive().SetValue(false);
        Seconds(seconds);
    }
    int Count(const TraceEvent& event) const {
        const std::string needle = "\"event\":\"" + std::string(event.name) + "\"";
        int n = 0;
        for (std::size_t at = trace.str().find(needle); at != std::string::npos; at = trace.str().find(needle, at + 1)) ++n;
        return n;
    }
};

}  // namespace

TEST_F(Restaurant, GuestsAreSeatedServedAndPayAtTheDesk) {
    Hands().Pay(-500);  // an income to build with
    StandAt("BuyRoaster", 3.f);
    ASSERT_TRUE(Object("Roaster").ActiveSelf()) << "the roaster is built";
    for (int round = 0; round < 6 && Count(trace::Pay) == 0; ++round) {
        for (int plant = 1; plant <= 8; ++plant) StandAt("BeanField/Bean" + std::to_string(plant), 0.3f);
        StandAt("Roaster/CoffeeBeans", 3.f);
        Seconds(4.f);
        StandAt("Roaster/Coffee", 2.f);
        for (const char* table : {"Table1", "Table2"}) StandAt(table, 2.f);
        StandAt("Desk", 4.f);
    }
    EXPECT_GT(Count(trace::Seat), 0);
    EXPECT_GT(Count(trace::Serve), 0);
    EXPECT_GT(Count(trace::TableDone), 0);
    EXPECT_GT(Count(trace::Pay), 0);
    EXPECT_TRUE(reports.empty()) << reports.front();
}
