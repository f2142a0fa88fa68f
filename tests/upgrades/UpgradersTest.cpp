#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "frame/save/BuyPlaceModel.h"
#include "frame/save/Saver.h"
#include "frame/save/UpgraderModel.h"
#include "gatherers/PlayerGatherer.h"
#include "movement/Player.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "purchases/HiringWorkerPlace.h"
#include "staff/BaseWorkerAI.h"
#include "storages/BaseStorage.h"
#include "upgrades/FabricUpgrader.h"
#include "upgrades/PlayerUpgrader.h"
#include "upgrades/ShelfStorageUpgrader.h"
#include "presentation/UINotificationAnimation.h"
#include "upgrades/UpgradePanel.h"
#include "upgrades/UpgradePlate.h"
#include "upgrades/UpgradePlateSorter.h"
#include "upgrades/UpgradeScene.h"

using namespace engine;

namespace {

class Upgraders : public UpgradeScene {
protected:
    Upgraders() : UpgradeScene("upgrades.json") {}

    UpgradePlateSorter* sorter = nullptr;

    bool Press(const std::string& path) { return Get<Button>(path).Press(); }
    // The listed plates, by object name, in menu order.
    std::vector<std::string> Listed() {
        std::vector<std::string> names;
        for (const UpgradableObjectInfo* info : sorter->Upgadables())
            names.push_back(info->GetUpgradePlate()->gameObject().Name());
        return names;
    }
    std::vector<std::string> PlateOrder() {
        std::vector<std::string> names;
        for (Transform* child : scene->Find("Menu/Plates")->transform().Children())
            if (child->gameObject().GetComponent<UpgradePlate>()->LockState() == false)
                names.push_back(child->gameObject().Name());
        return names;
    }

private:
    void Loaded() override { sorter = &Get<UpgradePlateSorter>("Menu/Plates"); }
};

}  // namespace

TEST_F(Upgraders, RecordsAreNamedAfterTheStationAndItsScene) {
    EXPECT_EQ(Get<FabricUpgrader>("Bakery1").BuildingInfo().SaveName(), "Bakery1fabricLevel2");
    EXPECT_EQ(Get<FabricUpgrader>("Bakery1").HelperWorkerInfo().SaveName(), "Bakery1assistantLevel2");
    EXPECT_EQ(Get<ShelfStorageUpgrader>("Shelf").BuildingInfo().SaveName(), "Shelfstorage");
    EXPECT_EQ(Get<ShelfStorageUpgrader>("Shelf").HelperWorkerInfo().SaveName(), "Shelfassistant");
    EXPECT_EQ(Get<PlayerUpgrader>("Upgrader").PlayerInfo().SaveName(), "Upgrader");
    EXPECT_TRUE(RecordExists("Shelfstorage"));
    EXPECT_TRUE(RecordExists("Shelfassistant"));
    EXPECT_TRUE(RecordExists("Upgrader"));
    EXPECT_FALSE(RecordExists("Bakery1fabricLevel2"));  // no fabric wired: nothing to save
}

TEST_F(Upgraders, AShelfCapacityUpgradeResizesTheShelfAtOnceByItsButton) {
    auto& goods = Get<BaseStorage>("Goods");
    EXPECT_EQ(goods.MaxCount(), 8);
    SetMoney(20);
    EXPECT_TRUE(Press("Menu/Plates/Shelf/Upgrades/Capacity/Buy"));
    EXPECT_EQ(goods.MaxCount(), 12);
    EXPECT_EQ(wallet->Money(), 0);
}

TEST_F(Upgraders, PlatesListCheapestFirstAndFinishedLast) {
    // First paid capacity prices: Shelf 20, Upgrader (Hero) 50, Bakery1 (Mill) 80.
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Shelf", "Hero", "Mill"}));
    EXPECT_EQ(PlateOrder(), (std::vector<std::string>{"Shelf", "Hero", "Mill"}));
    EXPECT_FALSE(Get<UpgradePlate>("Menu/Plates/ShelfHand").LockState() == false);  // not hired: not shown
    SetMoney(20);
    ASSERT_TRUE(Press("Menu/Plates/Shelf/Upgrades/Capacity/Buy"));  // the shelf is finished now
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Hero", "Mill", "Shelf"}));
    EXPECT_EQ(PlateOrder(), (std::vector<std::string>{"Hero", "Mill", "Shelf"}));
}

TEST_F(Upgraders, BadgesLightExactlyWhileAnUpgradeIsAffordable) {
    const std::string hero = "Menu/Plates/Hero/Upgrades/";
    SetMoney(19);
    EXPECT_FALSE(sorter->IsAvailable());
    EXPECT_FALSE(Shown("Menu/Badge"));
    EXPECT_FALSE(Get<Button>(hero + "Speed/Buy").Interactable());
    EXPECT_FALSE(Press(hero + "Speed/Buy"));
    EXPECT_EQ(wallet->Money(), 19);

    SetMoney(20);  // exactly the hero's next speed price and the shelf's capacity price
    EXPECT_TRUE(sorter->IsAvailable());
    EXPECT_TRUE(Shown("Menu/Badge"));
    EXPECT_TRUE(Shown(hero + "Speed/Badge"));
    EXPECT_FALSE(Shown(hero + "Capacity/Badge"));
    EXPECT_TRUE(Get<Button>(hero + "Speed/Buy").Interactable());
    EXPECT_FALSE(Get<Button>(hero + "Capacity/Buy").Interactable());

    ASSERT_TRUE(Press(hero + "Speed/Buy"));  // spends it all
    EXPECT_FALSE(sorter->IsAvailable());
    EXPECT_FALSE(Shown("Menu/Badge"));
    EXPECT_FALSE(Shown(hero + "Speed/Badge"));
    EXPECT_FALSE(Shown("Menu/Plates/Shelf/Upgrades/Capacity/Badge"));
}

// The attention marker over the player: a punch of 0.4 s on each balance
// change that leaves an upgrade affordable, hidden and back to size 1 at once
// when none is left.
TEST_F(Upgraders, ThePlayersAttentionMarkerPulsesWhileAnUpgradeIsAffordable) {
    auto& attention = Get<UINotificationAnimation>("Player/Attention");
    Transform& origin = scene->Find("Player/Attention")->transform();
    const std::string buy = "Menu/Plates/Hero/Upgrades/Speed/Buy";  // 20
    SetMoney(19);
    attention.Play();
    EXPECT_FALSE(Shown("Player/Attention/Mark")) << "nothing affordable";
    EXPECT_FALSE(attention.InProcess());

    SetMoney(20);
    EXPECT_TRUE(Shown("Player/Attention/Mark"));
    EXPECT_TRUE(attention.InProcess());
    float largest = 1.f;
    for (int frame = 0; frame < 24; ++frame) {
        Frames(1);
        largest = std::max(largest, origin.LocalScale().x);
    }
    EXPECT_GT(largest, 1.2f);
    EXPECT_NEAR(origin.LocalScale().x, 1.f, 1e-4f) << "one punch, then its own size";
    Frames(30);
    EXPECT_NEAR(origin.LocalScale().x, 1.f, 1e-4f) << "no second punch unasked";

    SetMoney(25);
    Frames(4);
    EXPECT_GT(std::abs(origin.LocalScale().x - 1.f), 0.05f) << "a new balance, a new punch";
    ASSERT_TRUE(Press(buy));
    EXPECT_FALSE(Shown("Player/Attention/Mark")) << "5 left: nothing affordable";
    EXPECT_FLOAT_EQ(origin.LocalScale().x, 1.f) << "stopped mid-punch, back to size at once";
    Frames(10);
    EXPECT_FLOAT_EQ(origin.LocalScale().x, 1.f);

    attention.Play();  // asked with nothing affordable: hidden, and still counted as in process
    EXPECT_FALSE(Shown("Player/Attention/Mark"));
    EXPECT_TRUE(attention.InProcess());
}

// Played while its object had never been shown, the marker comes up with its
// first punch (0.2 s) when the object first shows, and is then no longer in process.
TEST_F(Upgraders, AnAttentionMarkerAskedForWhileHiddenShowsWhenItFirstComesUp) {
    auto& late = Get<UINotificationAnimation>("LateAttention");
    SetMoney(20);
    late.Play();
    EXPECT_TRUE(late.InProcess());
    Frames(30);
    scene->Find("LateAttention")->SetActive(true);
    EXPECT_TRUE(Shown("LateAttention/Mark"));
    EXPECT_TRUE(late.InProcess());
    Frames(4);
    EXPECT_GT(std::abs(scene->Find("LateAttention")->transform().LocalScale().x - 1.f), 0.05f) << "its first punch";
    Frames(10);
    EXPECT_FALSE(late.InProcess());
    EXPECT_TRUE(Shown("LateAttention/Mark"));
    EXPECT_NEAR(scene->Find("LateAttention")->transform().LocalScale().x, 1.f, 1e-4f);
}

TEST_F(Upgraders, HiringShowsTheWorkerAndItsPlateAgainAfterARestart) {
    EXPECT_FALSE(Shown("ShelfHand"));
    SetMoney(29);
    Get<ShelfStorageUpgrader>("Shelf").TryCreateAssistant();  // short of the price
    EXPECT_FALSE(Shown("ShelfHand"));
    EXPECT_EQ(wallet->Money(), 29);

    SetMoney(30);
    Get<ShelfStorageUpgrader>("Shelf").TryCreateAssistant();
    EXPECT_TRUE(Shown("ShelfHand"));
    EXPECT_EQ(wallet->Money(), 0);
    EXPECT_EQ(Get<RecordingWorker>("ShelfHand").capacity, 2);
    EXPECT_FALSE(Get<UpgradePlate>("Menu/Plates/ShelfHand").LockState());
    SaveSystem::Saver::Flush();
    UpgraderModel building;
    ASSERT_TRUE(SaveSystem::Saver::Load("Shelfstorage", building));
    EXPECT_TRUE(building.WithAssistant());

    Restart();
    EXPECT_TRUE(Shown("ShelfHand"));
    EXPECT_FALSE(Get<UpgradePlate>("Menu/Plates/ShelfHand").LockState());
    EXPECT_EQ(Listed().size(), 4u);
}

// The hand's plate is locked until the hand is hired: its buttons, pressed
// anyway, charge nothing and raise nothing; once hired they buy.
TEST_F(Upgraders, AnUnhiredWorkersButtonsBuyNothing) {
    auto& hand = Get<RecordingWorker>("ShelfHand");
    auto& station = Get<ShelfStorageUpgrader>("Shelf");
    SetMoney(100);
    for (const char* track : {"Speed", "Capacity"}) Press(std::string("Menu/Plates/ShelfHand/Upgrades/") + track + "/Buy");
    EXPECT_EQ(wallet->Money(), 100);
    EXPECT_EQ(station.HelperWorkerInfo().SpeedUpgradeInfo().CurrentLevel(), 1);
    EXPECT_EQ(station.HelperWorkerInfo().CapacityUpgradeInfo().CurrentLevel(), 1);

    station.TryCreateAssistant();
    ASSERT_TRUE(Shown("ShelfHand"));
    const int afterHire = wallet->Money();
    EXPECT_TRUE(Press("Menu/Plates/ShelfHand/Upgrades/Speed/Buy"));
    EXPECT_EQ(station.HelperWorkerInfo().SpeedUpgradeInfo().CurrentLevel(), 2);
    EXPECT_EQ(wallet->Money(), afterHire - 25);
    EXPECT_EQ(hand.speed, 3.f);
}

// The hiring place comes before its station in the level, so its restore
// raises its event before the station listens: the station asks it instead.
TEST_F(Upgraders, AHiringPlaceFoundPaidCreatesTheWorkerWhateverTheOrderOfCreation) {
    EXPECT_FALSE(Shown("ShelfHand"));
    engine.UnloadScene(*scene);
    Frames(1);
    SaveSystem::Saver::Flush();
    BuyPlaceModel paid;
    paid.SetStartCost(10.f);
    ASSERT_TRUE(SaveSystem::Saver::Save(paid, "HireLevel2"));
    LoadLevel();
    EXPECT_TRUE(Get<HiringWorkerPlace>("Hire").IsBought());
    EXPECT_TRUE(Shown("ShelfHand"));
    EXPECT_FALSE(Get<UpgradePlate>("Menu/Plates/ShelfHand").LockState());
}

// The bread shelf has two active slots and its station's table reaches 3 (at
// its middle level: the largest counts, wherever it stands); the corn shelf's
// three slots hold its table's 3. The stations come first in the file, before
// the shelves' own layout rule has run.
TEST(ShelfStationScene, ACapacityTablePastTheShelfsSlotsIsRefused) {
    ComponentRegistry registry;
    RegisterGameComponents(registry);
    const SceneErrors errors = ValidateSceneFile(
        registry, std::string(BARNLOOP_SOURCE_DIR) + "/tests/upgrades/fixtures/shelf_capacity_past_room.json");
    const std::string text = errors.ToString();
    EXPECT_EQ(errors.Count(), 1u) << text;
    EXPECT_NE(text.find("BreadStation: ShelfStorageUpgrader._buildingInfo: capacity 3 is more than Shop/BreadShelf has "
                        "room for (2)"),
              std::string::npos)
        << text;
}

namespace {

class ShelfStation : public PurchaseScene {
protected:
    void SetUp() override { folder = "upgrades"; }
    std::int32_t CapacityOf(const std::string& shelf) {
        Load("shelf_station.json");
        Frames(1);  // the shelves' first frame, after their stations set them up
        const std::int32_t capacity = Get<BaseStorage>(shelf).MaxCount();
        engine.UnloadScene(*scene);
        Frames(1);
        SaveSystem::Saver::Flush();
        return capacity;
    }
};

}  // namespace

// A shelf with a station holds what the station's capacity level gives it,
// not its whole layout: level 1 on a first start, the saved level after a
// restart, so each paid level grows it. A shelf without a station holds its
// whole layout.
TEST_F(ShelfStation, AShelfHoldsItsStationsCapacityLevelNotItsWholeLayout) {
    EXPECT_EQ(CapacityOf("Shop/CornShelf"), 2) << "level 1 of 2, 3, 4 on four slots";
    EXPECT_EQ(CapacityOf("Shop/BreadShelf"), 3) << "three slots, no station";
    UpgraderModel saved;
    saved.SetCurrentSpeedLevel(1);
    saved.SetCurrentCapacityLevel(2);
    ASSERT_TRUE(SaveSystem::Saver::Save(saved, "CornStationstorage"));
    EXPECT_EQ(CapacityOf("Shop/CornShelf"), 3);
}
