// Storages tick for as long as somebody stands in reach, mostly with nothing
// to move: a customer at an empty shelf, a full carrier at an output, an
// empty-handed one at a loader. Those ticks must not touch the heap. This
// executable counts the allocations of the thread that opens a counting
// window (the saver's writer thread may still be busy with an earlier test).
#include <gtest/gtest.h>

#include <filesystem>

#include "customers/AvailableShelfs.h"
#include "frame/save/Saver.h"
#include "gatherers/ConsumerGatherer.h"
#include "platform/persistence/DataDirectory.h"
#include "storages/CarrierFixture.h"
#include "storages/ResourceLoader.h"
#include "storages/ShelfStorages.h"
#include "storages/Storage.h"
#include "support/CountingAllocator.h"

namespace {

class WaitingInReach : public CarrierFixture {
protected:
    engine::ObjectPool& bread = PoolOf<CarriedBread>(4);
    AvailableShelfs shelfs;

    // An empty shelf: no record left by an earlier test.
    void SetUp() override {
        CarrierFixture::SetUp();
        SaveSystem::Saver::Flush();
        for (const auto& entry : std::filesystem::directory_iterator(engine::DataPath())) {
            std::filesystem::remove_all(entry.path());
        }
    }

    // Frames run after everybody has settled in, and the allocations they made.
    long AllocationsOver(int frames) {
        Frames(30);
        const AllocationWindow window(AllocationWindow::kThisThread);
        Frames(frames);
        return window.Count();
    }
};

}  // namespace

TEST_F(WaitingInReach, TicksWithNothingToMoveAllocateNothing) {
    auto& shelf = Make<BreadShelfStorage>("Shelf", {.stacks = 3, .stackSize = 1, .type = ConsumableType::Bread},
                                          [this](BreadShelfStorage& s) {
                                              auto* customers = scene.CreateObject("Customers", &s.transform()).AddComponent<Storage>();
                                              auto* loaders = scene.CreateObject("Loaders", &s.transform()).AddComponent<ResourceLoader>();
                                              StorageTesting::SetShelfHelpers(s, customers, loaders);
                                              s.Constructor(&shelfs, BaseCarriedObject::Factory<CarriedBread>(bread));
                                          });
    auto& customer = MakeGatherer<ConsumerGatherer>("Consumer");
    Enter(customer, shelf);

    auto& output = Make<Storage>("Output", {.stackSize = 4, .type = ConsumableType::Bread});
    output.transform().SetPosition({10.f, 0.f, 0.f});
    output.UpgradeCapacity(4);
    output.PushObject(Spawn<CarriedBread>(bread), 1.f, 0.1f);
    auto& full = MakeGatherer("Full", 0, 0);
    Enter(full, output);

    auto& input = Make<ResourceLoader>("Input", {.stackSize = 4, .type = ConsumableType::Bread});
    input.transform().SetPosition({-10.f, 0.f, 0.f});
    input.UpgradeCapacity(4);
    auto& emptyHanded = MakeGatherer("EmptyHanded");
    Enter(emptyHanded, input);

    EXPECT_EQ(AllocationsOver(120), 0);
    EXPECT_EQ(shelf.GetCount(), 0);
    // Everybody was in reach and asked all along.
    EXPECT_EQ(shelf.Storage()->Targets(), std::vector<BaseGatherer*>{&customer});
    EXPECT_EQ(output.Targets(), std::vector<BaseGatherer*>{&full});
    EXPECT_EQ(input.Targets(), std::vector<BaseGatherer*>{&emptyHanded});
}
