#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "frame/save/Saver.h"
#include "gatherers/PlayerGatherer.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "purchases/PurchaseFixture.h"
#include "storages/CashTableStorage.h"
#include "upgrades/CashierUpgrader.h"
#include "upgrades/RecordingWorker.h"
#include "upgrades/UpgradePlate.h"

using namespace engine;

namespace {

// A sales counter with one bread part, its station "Cash" and the clerk it
// can hire, in a scene named Level2.
class CounterStation : public PurchaseScene {
protected:
    PlayerGatherer* wallet = nullptr;

    void SetUp() override {
        RecordingWorker::Register(registry);
        RegisterGameComponents(registry);
        LoadLevel();
    }
    void LoadLevel() {
        folder = "upgrades";
        Load("counter.json", "Level2", 2);
        wallet = &Get<PlayerGatherer>("Player");
        Frames(1);
    }
    void Restart() {
        engine.UnloadScene(*scene);
        Frames(1);
        SaveSystem::Saver::Flush();
        LoadLevel();
    }
    void SetMoney(int money) { wallet->Pay(wallet->Money() - money); }
    bool Locked(const std::string& plate) { return Get<UpgradePlate>("Menu/Plates/" + plate).LockState(); }
    bool Shown(const std::string& path) { return scene->Find(path)->ActiveSelf(); }
    static bool RecordExists(const std::string& name) {
        SaveSystem::Saver::Flush();
        return std::filesystem::exists(SaveSystem::Saver::FullPath(name));
    }
};

}  // namespace

TEST_F(CounterStation, RecordsAreNamedAfterTheStationAndTheCounterPlateShowsAtOnce) {
    auto& station = Get<CashierUpgrader>("Cash");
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

    Restart();
    EXPECT_TRUE(Shown("Clerk"));
    EXPECT_TRUE(Shown("StandingClerk"));
    EXPECT_FALSE(Locked("Clerk"));
    EXPECT_TRUE(Get<CashierUpgrader>("Cash").BuildingInfo().Model().WithAssistant());
}
