// Level1's upgrade menu and a paid upgrade that the camera shows: the menu
// closes before the camera flies, cannot be opened again during the flight,
// and a second press starts no second flight.
#include <gtest/gtest.h>

#include <string>

#include "frame/level/InvariantCheck.h"
#include "frame/save/BuyPlaceModel.h"
#include "frame/save/PlayerGathererModel.h"
#include "frame/save/Saver.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "support/FixtureScene.h"
#include "support/GameWorld.h"
#include "support/TemporaryDataDirectory.h"
#include "upgrades/FabricUpgrader.h"
#include "upgrades/PlayerUpgrader.h"

using namespace engine;

// Buys one upgrade per case in a fresh Level1. Records saved to a temporary directory give the
// player money and a paid-for mill, so they must be written before the level loads. Buttons are
// pressed by path, and the station's own level counter tells whether a press bought anything. The
// presses during the flight come before the next frame, then frames run until the menu button is
// active again.
TEST(Level1UpgradeMenu, APaidUpgradeClosesTheMenuWhileTheCameraShowsIt) {
    struct Case {
        const char* button;
        const char* station;
    };
    for (const Case c : {Case{"UpgradeMenu/Player/Upgrades/Speed/Buy", "Upgrader"},
                         Case{"UpgradeMenu/Mill/Upgrades/Speed/Buy", "Mill/MillStation"},
                         Case{"UpgradeMenu/Mill/Upgrades/Capacity/Buy", "Mill/MillStation"}}) {
        SCOPED_TRACE(c.button);
        testsupport::TemporaryDataDirectory data{"barnloop-upgrade-menu"};
        PlayerGathererModel wallet;
        wallet.SetMoney(1000);
        ASSERT_TRUE(SaveSystem::Saver::Save(wallet, "Player"));
        // A cost of 0 left from a start cost of 20 records the mill as fully paid, which the two
        // mill cases need.
        BuyPlaceModel mill;
        mill.SetStartCost(20);
        mill.SetCost(0);
        ASSERT_TRUE(SaveSystem::Saver::Save(mill, "BuyMillLevel1"));
        testsupport::GameWorld game;
        InvariantCheck::Install(game.engine).OnBroken([](const std::string& problems) { ADD_FAILURE() << problems; });
        SceneErrors errors;
        Scene* scene = game.LoadLevel("Level1", 1, errors);
        ASSERT_NE(scene, nullptr) << errors.ToString();
        for (int i = 0; i < 60; ++i) game.engine.Step(1.f / 60.f);
        // For the mill the speed and capacity levels are added, so buying either one raises the
        // sum by exactly 1 and the same check fits each case.
        auto level = [&] {
            GameObject* station = scene->Find(c.station);
            if (auto* player = station->GetComponent<PlayerUpgrader>()) return player->PlayerInfo().SpeedUpgradeInfo().CurrentLevel();
            auto& info = station->GetComponent<FabricUpgrader>()->BuildingInfo();
            return info.SpeedUpgradeInfo().CurrentLevel() + info.CapacityUpgradeInfo().CurrentLevel();
        };
        GameObject& menu = *scene->Find("UpgradeMenu");

        ASSERT_TRUE(Button::PressByPath(game.engine, "UpgradeMenuButton"));
        ASSERT_TRUE(menu.ActiveSelf());
        const int before = level();
        ASSERT_TRUE(Button::PressByPath(game.engine, c.button));
        EXPECT_EQ(level(), before + 1);
        EXPECT_FALSE(menu.ActiveSelf()) << "closed before the camera shows the upgrade";
        EXPECT_FALSE(Button::PressByPath(game.engine, c.button)) << "no second flight from a closed menu";
        EXPECT_FALSE(Button::PressByPath(game.engine, "UpgradeMenuButton")) << "nor can it open during the flight";
        // A purchase put off until the next step would show here as before + 2.
        game.engine.Step(1.f / 60.f);
        EXPECT_EQ(level(), before + 1);

        int frames = 0;
        // The limit is 15 * 60 = 900 frames, 15 seconds of game time, so a button that stays
        // hidden fails the check below instead of looping forever.
        while (frames < 15 * 60 && !scene->Find("UpgradeMenuButton")->ActiveInHierarchy()) {
            game.engine.Step(1.f / 60.f);
            ++frames;
        }
        EXPECT_TRUE(scene->Find("UpgradeMenuButton")->ActiveInHierarchy()) << "the HUD is back after the camera";
        EXPECT_FALSE(menu.ActiveSelf()) << "the upgrade menu stays closed until opened";
        game.engine.UnloadAllScenes();
    }
}
