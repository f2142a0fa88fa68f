/*
 * Checks a bread shelf that serves customers, takes bread from loaders and keeps its count in a
 * save record. Arriving gatherers are sorted onto the target lists of two helper storages, and
 * each step works through the customers before the loaders. The record's path joins the object's
 * name, the item's class name and the scene's name, so a test can write it before the shelf
 * exists. The shelf registers and restores in its first frame, which is why most tests run one
 * frame before they look at it or change it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "customers/AvailableShelfs.h"
#include "items/Order.h"
#include "frame/save/OwnerLoad.h"
#include "frame/save/Saver.h"
#include "frame/save/StorageModel.h"
#include "gatherers/AssistantGatherer.h"
#include "gatherers/ConsumerGatherer.h"
#include "gatherers/PlayerGatherer.h"
#include "platform/persistence/DataDirectory.h"
#include "storages/CarrierFixture.h"
#include "storages/ResourceLoader.h"
#include "storages/ShelfStorages.h"
#include "storages/Storage.h"

namespace {

class ShelfTest : public CarrierFixture {
protected:
    engine::ObjectPool& bread = PoolOf<CarriedBread>(8);
    // The shelf gets this list's address through Constructor and adds itself in its first frame.
    AvailableShelfs shelfs;
    int pace = 6;

    // Every test starts without records.
    void SetUp() override {
        CarrierFixture::SetUp();
        // Pending saves are finished first; one written after the loop below would leave a record
        // behind for the new test.
        SaveSystem::Saver::Flush();
        for (const auto& entry : std::filesystem::directory_iterator(engine::DataPath())) {
            std::filesystem::remove_all(entry.path());
        }
    }

    // A bread shelf with `slots` slots of one, its two helper storages on
    // children without volumes of their own.
    BreadShelfStorage& Shelf(const std::string& name, int slots = 6) {
        // The callback supplies the helpers, the list and the item factory from inside Make, so
        // they are in place before the shelf's first frame needs them.
        auto& shelf = Make<BreadShelfStorage>(name, {.stacks = slots, .stackSize = 1, .type = ConsumableType::Bread}, [this](BreadShelfStorage& s) {
            auto* customers = scene.CreateObject("Customers", &s.transform()).AddComponent<Storage>();
            auto* loaders = scene.CreateObject("Loaders", &s.transform()).AddComponent<ResourceLoader>();
            // Customers and assistants ask the helpers for their kind.
            for (BaseStorage* helper : {static_cast<BaseStorage*>(customers), static_cast<BaseStorage*>(loaders)}) {
                // With no stacks the helpers lay out nothing themselves: they hold targets and a
                // capacity, while the bread lies in the shelf's own slots.
                StorageTesting::Apply(*helper, {.stacks = 0, .type = ConsumableType::Bread});
            }
            StorageTesting::SetShelfHelpers(s, customers, loaders);
            // The factory draws from the bread pool, which lets a restored number become real
            // items on the shelf.
            s.Constructor(&shelfs, BaseCarriedObject::Factory<CarriedBread>(bread));
        });
        pace = FramesFor(shelf.TimeOffset());
        return shelf;
    }

    // A customer who wants `loaves` of bread.
    ConsumerGatherer& Customer(int loaves = 6) {
        // The customer carries a single order. Its default of 6 matches the default slot count, so
        // one loaf does not satisfy it.
        auto& customer = MakeGatherer<ConsumerGatherer>("Consumer");
        auto* order = scene.CreateObject("Order").AddComponent<Order>();
        order->SetConsumableType(ConsumableType::Bread);
        order->SetCount(loaves);
        customer.SetOrders({order});
        return customer;
    }
    // An assistant sent to fill the shelf with bread.
    AssistantGatherer& Assistant(const std::string& name, BreadShelfStorage& shelf) {
        auto& assistant = MakeGatherer<AssistantGatherer>(name);
        assistant.SetConsumableType(ConsumableType::Bread);
        assistant.AddStorage(&shelf);
        return assistant;
    }

    // Returns void because ASSERT_TRUE needs that. A failed save ends only this helper, not the
    // test that called it.
    static void SaveCount(const std::string& savePath, int count) {
        StorageModel model;
        model.SetCount(count);
        ASSERT_TRUE(SaveSystem::Saver::Save(model, savePath));
    }
    // Flushes first, so that the answer comes from what was really written. An empty result means
    // no record, which differs from a saved count of 0.
    static std::optional<int> SavedCount(const std::string& savePath) {
        SaveSystem::Saver::Flush();
        std::optional<StorageModel> model = SaveSystem::LoadForOwner<StorageModel>(savePath);
        if (!model) return std::nullopt;
        return model->Count();
    }
};

}  // namespace

TEST_F(ShelfTest, RestoresItsSavedCountAndSavesEveryItemTaken) {
    const std::string savePath = std::string("BreadShelf") + CarriedBread::ClassName + scene.Name();
    // Must come before the first frame, when the shelf reads its record.
    SaveCount(savePath, 4);
    BreadShelfStorage& shelf = Shelf("BreadShelf");
    EXPECT_EQ(shelf.SavePath(), savePath);

    Frames(1);  // before its first frame the shelf registers and restores
    EXPECT_EQ(shelf.MaxCount(), 6);
    EXPECT_EQ(shelf.Storage()->MaxCount(), 6);
    EXPECT_EQ(shelf.Loader()->MaxCount(), 6);
    EXPECT_EQ(shelf.GetCount(), 4);
    EXPECT_EQ(shelf.Count(), 4);
    EXPECT_EQ(shelfs.Available(), std::vector<BaseStorage*>{&shelf});

    auto& customer = Customer();
    Enter(customer, shelf);
    // One frame registers the customer and one tick hands over a loaf: 4 becomes 3, on the shelf
    // and in the record.
    Frames(1 + pace);
    EXPECT_EQ(customer.Stack().Count(), 1);
    EXPECT_EQ(shelf.GetCount(), 3);
    EXPECT_EQ(SavedCount(savePath), 3);
}

// Of the 9 saved only 6 fit. The record stays at 9, so restoring into too few slots does not lose
// the other 3.
TEST_F(ShelfTest, ASavedCountBeyondTheSlotsRestoresWhatFitsAndKeepsTheRecord) {
    SaveCount(std::string("BigShelf") + CarriedBread::ClassName + scene.Name(), 9);
    BreadShelfStorage& shelf = Shelf("BigShelf");
    Frames(1);
    EXPECT_EQ(shelf.GetCount(), 6);
    EXPECT_TRUE(shelf.IsFull());
    EXPECT_EQ(shelf.Model().Count(), 9);
    EXPECT_EQ(SavedCount(shelf.SavePath()), 9);
}

// A capacity upgrade past the slots (two slots, capacity 5): the shelf takes
// from the player only what its slots hold, and its record counts only that.
TEST_F(ShelfTest, ACapacityPastTheSlotsTakesOnlyWhatFits) {
    BreadShelfStorage& shelf = Shelf("SmallShelf", 2);
    Frames(1);
    // Raises the number allowed but adds no slots, so the two limits now differ: 5 against 2.
    shelf.UpgradeCapacity(5);
    auto& player = MakeGatherer<PlayerGatherer>("Player");
    Give<CarriedBread>(player, bread, 4);

    Enter(player, shelf);
    // Six ticks are more than the four loaves would need, so the two left on the player were
    // refused and not merely late.
    Frames(1 + 6 * pace);
    EXPECT_EQ(shelf.GetCount(), 2);
    EXPECT_EQ(shelf.Count(), 2);
    EXPECT_EQ(player.Stack().Count(), 2);
    EXPECT_EQ(bread.ActiveCount(), 4u);
    EXPECT_EQ(SavedCount(shelf.SavePath()), 2);
}

TEST_F(ShelfTest, EachStepServesCustomersFirstThenTakesOneItemPerLoader) {
    BreadShelfStorage& shelf = Shelf("Shelf");
    auto& customer = Customer();
    auto& first = Assistant("Assistant1", shelf);
    auto& second = Assistant("Assistant2", shelf);
    auto& stranger = MakeGatherer("Car");  // neither a customer nor a loader
    // The stranger carries bread too, so only its kind of gatherer can be what keeps its stack
    // untouched.
    for (BaseGatherer* loader : std::vector<BaseGatherer*>{&first, &second, &stranger}) Give<CarriedBread>(*loader, bread, 2);
    for (BaseGatherer* g : std::vector<BaseGatherer*>{&customer, &first, &second, &stranger}) Enter(*g, shelf);
    Frames(1);
    EXPECT_EQ(shelf.Storage()->Targets(), std::vector<BaseGatherer*>{&customer});
    EXPECT_EQ(shelf.Loader()->Targets(), (std::vector<BaseGatherer*>{&first, &second}));

    Frames(pace);  // nothing to serve yet; one item from each loader
    EXPECT_EQ(customer.Stack().Count(), 0);
    EXPECT_EQ(shelf.GetCount(), 2);
    // The customer takes one of the 2 and the assistants add two, which gives 3. The customer's
    // turn in the step before came while the shelf was still empty.
    Frames(pace);  // one item to the customer, then one more from each loader
    EXPECT_EQ(customer.Stack().Count(), 1);
    EXPECT_EQ(shelf.GetCount(), 3);
    EXPECT_EQ(first.Stack().Count(), 0);
    EXPECT_EQ(stranger.Stack().Count(), 2);
    EXPECT_EQ(SavedCount(shelf.SavePath()), 3);

    Leave(customer);
    Frames(1);
    EXPECT_TRUE(shelf.Storage()->Targets().empty());
    EXPECT_FALSE(shelf.IsReady());  // a shelf's put routine never ends
}

TEST_F(ShelfTest, ThePlayerFillsTheShelf) {
    BreadShelfStorage& shelf = Shelf("Shelf");
    auto& player = MakeGatherer<PlayerGatherer>("Player");
    Give<CarriedBread>(player, bread, 2);
    Enter(player, shelf);
    Frames(1);
    EXPECT_EQ(shelf.Loader()->Targets(), std::vector<BaseGatherer*>{&player});
    // A lone loader gives one item per tick, so its two loaves take two ticks.
    Frames(2 * pace);
    EXPECT_EQ(shelf.GetCount(), 2);
    EXPECT_TRUE(player.Stack().IsEmpty());
    EXPECT_EQ(SavedCount(shelf.SavePath()), 2);
}

TEST_F(ShelfTest, CapacityUpgradesReachBothHelpers) {
    BreadShelfStorage& shelf = Shelf("Shelf", 3);
    Frames(1);
    // Goes past the three slots on purpose: the new limit of 8 has to reach the shelf and both
    // helpers alike.
    shelf.UpgradeCapacity(8);
    EXPECT_EQ(shelf.MaxCount(), 8);
    EXPECT_EQ(shelf.Storage()->MaxCount(), 8);
    EXPECT_EQ(shelf.Loader()->MaxCount(), 8);
}

TEST_F(ShelfTest, DestroyingTheShelfSavesItOnceMore) {
    BreadShelfStorage& shelf = Shelf("Shelf");
    // The path can already be asked for before the first frame, and the record has to be there by
    // then.
    SaveCount(shelf.SavePath(), 2);
    Frames(1);
    SaveSystem::Saver::Flush();
    // With the file gone, a record found at the end can only come from the save on destruction.
    // The flush above keeps an earlier pending save from bringing it back.
    std::filesystem::remove(SaveSystem::Saver::FullPath(shelf.SavePath()));

    engine.Destroy(shelf.gameObject());
    Frames(1);
    // The path is put together by hand because the shelf can no longer be asked for it.
    EXPECT_EQ(SavedCount("Shelf" + std::string(CarriedBread::ClassName) + scene.Name()), 2);
}

// The shelf never restores the 5, so saving on destruction, as in the test above, would overwrite
// them with the count of a shelf that was never filled.
TEST_F(ShelfTest, AShelfGoneBeforeItsFirstFrameLeavesItsRecordAlone) {
    SaveCount(std::string("Shelf") + CarriedBread::ClassName + scene.Name(), 5);
    BreadShelfStorage& shelf = Shelf("Shelf");
    shelf.gameObject().SetActive(false);  // awake, never started
    engine.Destroy(shelf.gameObject());
    Frames(1);
    EXPECT_EQ(SavedCount(std::string("Shelf") + CarriedBread::ClassName + scene.Name()), 5);
}
