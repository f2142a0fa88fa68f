/*
 * Loads a cash station from counter.json and drives it through its menu button and its hire call,
 * then reads the results off the counter's size, the wallet, the plates and the saved records.
 * Both purchases are tried one coin short first and then with the exact price, so each side of the
 * limit is held. The fixture has already loaded the level and stepped one frame when a test body
 * starts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "frame/save/Saver.h"
#include "gatherers/PlayerGatherer.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "storages/CashTableStorage.h"
#include "upgrades/CashierUpgrader.h"
#include "upgrades/UpgradeScene.h"
#include "upgrades/UpgradePlate.h"

using namespace engine;

namespace {

// A sales counter with one bread part, its station "Cash" and the clerk it
// can hire, in a scene named Level2.
class CounterStation : public UpgradeScene {
protected:
    CounterStation() : UpgradeScene("counter.json") {}

    bool Locked(const std::string& plate) { return Get<UpgradePlate>("Menu/Plates/" + plate).LockState(); }
};

}  // namespace

TEST_F(CounterStation, RecordsAreNamedAfterTheStationAndTheCounterPlateShowsAtOnce) {
    auto& station = Get<CashierUpgrader>("Cash");
    // Neither record name carries the scene: each is the station's name and a suffix, although the
    // level is loaded as Level2.
    EXPECT_EQ(station.BuildingInfo().SaveName(), "CashorderLoader");
    EXPECT_EQ(station.HelperWorkerInfo().SaveName(), "Cashcashier");
    EXPECT_TRUE(RecordExists("CashorderLoader"));
    EXPECT_TRUE(RecordExists("Cashcashier"));
    EXPECT_FALSE(Locked("Desk"));
    EXPECT_TRUE(Locked("Clerk")) << "no clerk hired yet";
    EXPECT_FALSE(Shown("Clerk"));
    EXPECT_FALSE(Shown("StandingClerk"));
}

TEST_F(CounterStation, ACapacityLevelSizesTheCounterByItsButton) {
    auto& counter = Get<CashTableStorage>("Counter");
    EXPECT_EQ(counter.MaxCount(), 2) << "level 1 of the table, free";
    SetMoney(24);
    EXPECT_FALSE(Get<Button>("Menu/Plates/Desk/Upgrades/Capacity/Buy").Press()) << "24 does not buy a price of 25";
    EXPECT_EQ(counter.MaxCount(), 2);
    SetMoney(25);
    EXPECT_TRUE(Get<Button>("Menu/Plates/Desk/Upgrades/Capacity/Buy").Press());
    EXPECT_EQ(counter.MaxCount(), 4);
    EXPECT_EQ(wallet->Money(), 0);
}

TEST_F(CounterStation, HiringTheClerkShowsItAndTheStandingClerkAgainAfterARestart) {
    auto& station = Get<CashierUpgrader>("Cash");
    SetMoney(29);
    station.TryCreateAssistant();
    EXPECT_FALSE(Shown("Clerk")) << "the hire costs 30";
    EXPECT_EQ(wallet->Money(), 29);
    SetMoney(30);
    station.TryCreateAssistant();
    EXPECT_TRUE(Shown("Clerk"));
    EXPECT_TRUE(Shown("StandingClerk"));
    EXPECT_FALSE(Locked("Clerk"));
    EXPECT_EQ(wallet->Money(), 0);

    // Nothing hires after this line, so what shows below comes from the records that Restart
    // flushes before it loads again.
    Restart();
    EXPECT_TRUE(Shown("Clerk"));
    EXPECT_TRUE(Shown("StandingClerk"));
    EXPECT_FALSE(Locked("Clerk"));
    // Looked up afresh, as `station` refers to an object of the unloaded scene.
    EXPECT_TRUE(Get<CashierUpgrader>("Cash").BuildingInfo().Model().WithAssistant());
}
