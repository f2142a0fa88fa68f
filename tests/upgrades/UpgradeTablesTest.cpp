/*
 * Runs one UpgradableObjectInfo against a recording object and checks levels, values, balance,
 * save record, panel texts and trace. SetUp wires tables, panels, player and recorder but does not
 * call Init, so a test decides beforehand whether a "Dial" record exists: without one Init is a
 * first start, with one it is a restore. Purchases then go through UpgradeSpeed or UpgradeCapacity
 * and are paid from the player's gatherer.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "frame/save/Saver.h"
#include "frame/save/UpgraderModel.h"
#include "gatherers/PlayerGatherer.h"
#include "movement/Player.h"
#include "platform/trace/TraceLog.h"
#include "platform/ui/Text.h"
#include "purchases/PurchaseFixture.h"
#include "upgrades/IUpgradable.h"
#include "upgrades/RecordingWorker.h"
#include "upgrades/UpgradableObjectInfo.h"
#include "upgrades/UpgradePanel.h"

using namespace engine;

namespace {

// What an upgraded object was last told.
struct Recorder final : IUpgradable {
    void UpgradeSpeed(float value) override { speeds.push_back(value); }
    void UpgradeCapacity(std::int32_t value) override { capacities.push_back(value); }
    // Calls are appended, not overwritten: back() is the latest value, and comparing the whole
    // vector also proves how many calls were made.
    std::vector<float> speeds;
    std::vector<std::int32_t> capacities;
};

class UpgradeTables : public PurchaseScene {
protected:
    std::ostringstream trace;
    Recorder dial;
    UpgradableObjectInfo info;
    Player* player = nullptr;
    UpgradePanel* speedPanel = nullptr;
    UpgradePanel* capacityPanel = nullptr;
    int successes = 0;

    void SetUp() override {
        RecordingWorker::Register(registry);
        RegisterGameComponents(registry);
        folder = "upgrades";
        Load("upgrades.json", "Level2", 2);
        player = &Get<Player>("Player");
        speedPanel = &Get<UpgradePanel>("Menu/Plates/Mill/Upgrades/Speed");
        capacityPanel = &Get<UpgradePanel>("Menu/Plates/Mill/Upgrades/Capacity");
        // Values and prices pair up by index, and level n stands for entry n - 1. The price of the
        // next level is therefore prices[current level]: speed at level 1 costs 10 to reach level
        // 2, capacity costs 20.
        info.SpeedUpgradeInfo().SetTable({1.f, 1.5f, 2.f, 3.f}, {0, 10, 30, 60});
        info.CapacityUpgradeInfo().SetTable({10, 20, 30, 40}, {5, 20, 40, 80});
        info.SpeedUpgradeInfo().SetUpgradePanel(speedPanel);
        info.CapacityUpgradeInfo().SetUpgradePanel(capacityPanel);
        info.SetUpgradableObject(&dial, &Get<Player>("Player"), "Dial");
        info.SuccessEvent.Subscribe([this] { ++successes; });
        // Attached after Load, so the string holds no lines from loading the scene.
        engine.Trace().SetSink(&trace);
    }
    // Pays the difference, which is negative when the balance must rise: going from 19 to 20 is
    // Pay(-1).
    void SetMoney(int money) { player->Gatherer()->Pay(player->Gatherer()->Money() - money); }
    int Money() { return player->Gatherer()->Money(); }
    // Must run before Init to have an effect on it. A failed ASSERT here leaves only this helper;
    // the calling test goes on.
    static void Write(int speed, int capacity, bool hired) {
        UpgraderModel model;
        model.SetCurrentSpeedLevel(speed);
        model.SetCurrentCapacityLevel(capacity);
        model.SetWithAssistant(hired);
        ASSERT_TRUE(SaveSystem::Saver::Save(model, "Dial"));
    }
    // Flushes first so that the load sees saves still pending. EXPECT is used because ASSERT
    // cannot return from a function with a result; on failure the caller still gets a model.
    static UpgraderModel Saved() {
        SaveSystem::Saver::Flush();
        UpgraderModel model;
        EXPECT_TRUE(SaveSystem::Saver::Load("Dial", model));
        return model;
    }
    // Counts trace lines since the sink was last emptied, and only those for "Dial", so saves of
    // other records do not disturb the number.
    int Saves() const {
        int n = 0;
        std::istringstream in(trace.str());
        for (std::string line; std::getline(in, line);) n += line.find(R"("event":"save","file":"Dial")") != std::string::npos;
        return n;
    }
    // The qualifier is needed: inside this class plain Text names this method, which hides the
    // component type.
    std::string Text(const std::string& path) { return Get<engine::Text>(path).text(); }
};

}  // namespace

TEST_F(UpgradeTables, AFirstStartGivesLevelOneOfEachTableFreeAndSavesIt) {
    info.Init("Dial");
    EXPECT_EQ(info.SpeedUpgradeInfo().CurrentLevel(), 1);
    EXPECT_EQ(info.CapacityUpgradeInfo().CurrentLevel(), 1);
    EXPECT_EQ(dial.speeds, (std::vector<float>{1.f}));
    EXPECT_EQ(dial.capacities, (std::vector<std::int32_t>{10}));
    // Free levels do not raise SuccessEvent, unlike purchases and restores.
    EXPECT_EQ(successes, 0);
    EXPECT_EQ(Saves(), 2);  // once per free level
    const UpgraderModel saved = Saved();
    EXPECT_EQ(saved.CurrentSpeedLevel(), 1);
    EXPECT_EQ(saved.CurrentCapacityLevel(), 1);
    EXPECT_FALSE(saved.WithAssistant());
    EXPECT_EQ(Text("Menu/Plates/Mill/Upgrades/Speed/Level"), "1");
    EXPECT_EQ(Text("Menu/Plates/Mill/Upgrades/Speed/Price"), "<rotate=-23.5><sprite=0></rotate>10");
    EXPECT_EQ(Text("Menu/Plates/Mill/Upgrades/Capacity/Price"), "<rotate=-23.5><sprite=0></rotate>20");
}

TEST_F(UpgradeTables, APaidUpgradeChargesTheNextPriceAndABalanceEqualToItIsEnough) {
    info.Init("Dial");
    SetMoney(19);
    EXPECT_FALSE(info.UpgradeCapacity(player));  // one short
    EXPECT_EQ(Money(), 19);
    EXPECT_EQ(info.CapacityUpgradeInfo().CurrentLevel(), 1);
    SetMoney(20);
    EXPECT_TRUE(info.UpgradeCapacity(player));
    EXPECT_EQ(Money(), 0);
    EXPECT_EQ(info.CapacityUpgradeInfo().CurrentLevel(), 2);
    EXPECT_EQ(dial.capacities.back(), 20);
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(Saved().CurrentCapacityLevel(), 2);
    EXPECT_NE(trace.str().find(R"("event":"upgrade","object":"Dial","track":"capacity","level":2,"price":20)"),
              std::string::npos);
    EXPECT_NE(trace.str().find(R"("event":"refused","place":"Dial","reason":"no money")"), std::string::npos);
}

TEST_F(UpgradeTables, TheLastLevelShowsTheMaxedMarkerAndAFurtherUpgradeChargesNothing) {
    info.Init("Dial");
    SetMoney(1000);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(info.UpgradeSpeed(player));
    EXPECT_EQ(Money(), 1000 - 10 - 30 - 60);
    EXPECT_TRUE(info.SpeedUpgradeInfo().IsComplete());
    EXPECT_EQ(dial.speeds.back(), 3.f);
    EXPECT_TRUE(scene->Find("Menu/Plates/Mill/Upgrades/Speed/Maxed")->ActiveSelf());
    EXPECT_FALSE(scene->Find("Menu/Plates/Mill/Upgrades/Speed/Buy")->ActiveSelf());
    EXPECT_EQ(Text("Menu/Plates/Mill/Upgrades/Speed/Level"), "4");
    // The 900 left would cover any price in the table, so this refusal comes from the finished
    // track and not from the balance.
    EXPECT_FALSE(info.UpgradeSpeed(player));
    EXPECT_EQ(Money(), 900);
    EXPECT_EQ(info.SpeedUpgradeInfo().CurrentLevel(), 4);
}

TEST_F(UpgradeTables, SavedLevelsRestoreByTheTablesOwnRules) {
    struct Case {
        int savedSpeed, savedCapacity;
        int speedLevel;
        float speedValue;
        int capacityLevel;
        std::int32_t capacityValue;
    };
    // Saved speed 6 lies past the four entries and comes back as level 3, the last index, with the
    // last value 3; saved 3 is also level 3 but has its own value 2. Capacity 4 is the highest
    // level in range and gives 40.
    for (const Case c : {Case{3, 2, 3, 2.f, 2, 20},     // in range: the value of that level
                         Case{6, 6, 3, 3.f, 0, 10},     // above: speed clamps to the last value, capacity falls back
                         Case{0, 0, 0, 1.f, 0, 10},     // nothing reached yet: the first values
                         Case{-2, 4, 0, 1.f, 4, 40}}) {
        SCOPED_TRACE(testing::Message() << "saved " << c.savedSpeed << ", " << c.savedCapacity);
        Write(c.savedSpeed, c.savedCapacity, true);
        // Flush, then empty the trace: otherwise the save made by Write could be counted by the
        // Saves() check below.
        SaveSystem::Saver::Flush();
        trace.str("");
        successes = 0;
        // The same info is initialised again on each pass, so levels from the previous case must
        // be replaced, not kept.
        info.Init("Dial");
        EXPECT_EQ(info.SpeedUpgradeInfo().CurrentLevel(), c.speedLevel);
        EXPECT_EQ(dial.speeds.back(), c.speedValue);
        EXPECT_EQ(info.CapacityUpgradeInfo().CurrentLevel(), c.capacityLevel);
        EXPECT_EQ(dial.capacities.back(), c.capacityValue);
        // One event per track, raised even when the restored level is 0.
        EXPECT_EQ(successes, 2);
        EXPECT_TRUE(info.Model().WithAssistant());
        EXPECT_EQ(Saves(), 0);  // a restore writes nothing
    }
}

TEST_F(UpgradeTables, FromASavedLevelZeroTheNextPurchaseChargesTheFirstPrice) {
    // A stored zero differs from having no record: Init grants no free level, so entry 0 of the
    // table, price 5 and value 10, is still to be bought.
    Write(0, 0, false);
    info.Init("Dial");
    SetMoney(5);
    EXPECT_TRUE(info.UpgradeCapacity(player));
    EXPECT_EQ(Money(), 0);
    EXPECT_EQ(info.CapacityUpgradeInfo().CurrentLevel(), 1);
    EXPECT_EQ(dial.capacities.back(), 10);
}

TEST_F(UpgradeTables, WithoutAnUpgradedObjectNothingHappens) {
    // No SetUpgradableObject call here, so Init neither grants the free level nor saves. The
    // balance of 100 rules out lack of money as the reason for the refusal.
    UpgradableObjectInfo idle;
    idle.SpeedUpgradeInfo().SetTable({1.f, 2.f}, {0, 1});
    idle.Init("Idle");
    SetMoney(100);
    EXPECT_FALSE(idle.UpgradeSpeed(player));
    EXPECT_EQ(Money(), 100);
    EXPECT_EQ(idle.SpeedUpgradeInfo().CurrentLevel(), 0);
    SaveSystem::Saver::Flush();
    UpgraderModel none;
    EXPECT_FALSE(SaveSystem::Saver::Load("Idle", none));
}
