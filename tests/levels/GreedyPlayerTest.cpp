// Level1 played by a competent player who buys the cheapest thing on offer as
// soon as the wallet holds its price (tests/support/Level1Players.h); the whole
// way to the farm gate is measured by bench/greedy.cpp.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "frame/level/InvariantCheck.h"
#include "platform/random/Random.h"
#include "support/GameWorld.h"
#include "support/Level1Players.h"
#include "support/TemporaryDataDirectory.h"

using namespace engine;

namespace {

// Level1's prices lead a new player through its buildings in one order: the
// wheat, corn, bread and egg shelves stand from the start; the mill comes
// first, then the hen house, then the bakery, then the corn shelf's hand.
// Played greedily, the four are bought in that order within the first five
// minutes, long before the farm gate.
TEST(GreedyPlayer, BuysLevel1sBuildingsInTheOrderItsPricesSet) {
    testsupport::TemporaryDataDirectory data{"barnloop-greedy"};
    Rng().Seed(7);
    testsupport::GameWorld game;
    Engine& engine = game.engine;
    InvariantCheck::Install(engine).OnBroken([](const std::string& problems) { ADD_FAILURE() << problems; });
    SceneErrors errors;
    Scene* scene = game.LoadLevel("Level1", 1, errors);
    ASSERT_NE(scene, nullptr) << errors.ToString();
    testsupport::GreedyPlayer player(engine, *scene);
    ASSERT_TRUE(player.Ready());
    player.PlayUntil(300.0, [&] { return player.Bought("HireCornHand"); });

    const std::map<std::string, int> rank = {
        {"BuyMill", 0}, {"BuyHenHouse", 1}, {"BuyBakery", 2}, {"HireCornHand", 3}};
    std::vector<std::string> buildings;
    std::string said;
    int lastRank = -1;
    for (const auto& p : player.Purchases()) {
        said += "\n  " + std::to_string(static_cast<int>(p.t)) + " s  " + p.what + " " + std::to_string(p.price);
        const auto r = rank.find(p.what);
        if (r == rank.end()) continue;
        buildings.push_back(p.what);
        EXPECT_GE(r->second, lastRank) << p.what << " bought out of turn";
        lastRank = r->second;
    }
    EXPECT_EQ(buildings.size(), rank.size()) << "all four bought within five minutes:" << said;
    EXPECT_TRUE(player.Bought("HireCornHand")) << said;
    EXPECT_FALSE(player.Bought("BuyFarm")) << said;
    engine.UnloadAllScenes();
}

}  // namespace
