#include <gtest/gtest.h>

#include <string>

#include "customers/AvailableShelfs.h"
#include "frame/GameComponents.h"
#include "platform/container/Container.h"
#include "platform/core/Engine.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/CopyObject.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Text.h"
#include "storages/ResourceLoader.h"
#include "storages/ShelfStorages.h"
#include "storages/Storage.h"

namespace {

struct StorageScene : ::testing::Test {
    engine::Engine engine;
    engine::ComponentRegistry registry;
    engine::Scene* scene = nullptr;

    void SetUp() override {
        RegisterGameComponents(registry);
        engine::SceneErrors errors;
        scene = engine::LoadScene(
            engine, registry, {std::string(BARNLOOP_SOURCE_DIR) + "/tests/storages/fixtures/output.json", "Farm", 1, {}, {}},
            errors);
        ASSERT_NE(scene, nullptr) << errors.ToString();
    }
};

}  // namespace

TEST_F(StorageScene, StorageReadsItsLayoutFromTheSceneFile) {
    engine::GameObject& object = *scene->Find("Output");
    auto& storage = *object.GetComponent<Storage>();
    EXPECT_EQ(storage.TimeOffset(), 0.2f);
    EXPECT_EQ(storage.TakingCoef(), 0.5f);
    EXPECT_EQ(storage.CurrentTakingCoef(), 0.5f);
    EXPECT_EQ(storage.ConsumableType(), ConsumableType::Bread);
    ASSERT_EQ(storage.Stacks().size(), 2u);
    EXPECT_EQ(storage.Stacks()[1]->StartPoint(), object.transform().Find("Slot1"));
    EXPECT_EQ(storage.GetMaxCount(), 4);
    EXPECT_EQ(storage.AvaialbelUsagePositions(), std::vector<engine::Transform*>{object.transform().Find("Front")});

    storage.UpgradeCapacity(storage.GetMaxCount());
    EXPECT_EQ(scene->Find("Label")->GetComponent<engine::Text>()->text(), "0/4");
}

TEST_F(StorageScene, ACopyGetsItsOwnStacks) {
    engine::GameObject& original = *scene->Find("Output");
    engine::GameObject& copy = engine::CopyObject(registry, original, *scene, nullptr);
    auto& stacks = copy.GetComponent<Storage>()->Stacks();
    ASSERT_EQ(stacks.size(), 2u);
    EXPECT_EQ(stacks[0]->StartPoint(), copy.transform().Find("Slot0"));
    EXPECT_EQ(stacks[1]->MaxSize(), 2);
    EXPECT_NE(stacks[0].get(), original.GetComponent<Storage>()->Stacks()[0].get());
}

namespace {

engine::Scene* LoadFixture(engine::Engine& engine, const engine::ComponentRegistry& registry, const std::string& name,
                           engine::SceneErrors& errors) {
    return engine::LoadScene(
        engine, registry, {std::string(BARNLOOP_SOURCE_DIR) + "/tests/storages/fixtures/" + name, "Shop", 1, {}, {}},
        errors);
}

}  // namespace

TEST(ShelfScene, TheLayoutRuleMakesOneSlotPerActiveChildAndFindsTheHelpers) {
    engine::Engine engine;
    engine::ComponentRegistry registry;
    RegisterGameComponents(registry);
    engine::SceneErrors errors;
    engine::Scene* scene = LoadFixture(engine, registry, "shelf.json", errors);
    ASSERT_NE(scene, nullptr) << errors.ToString();
    engine::GameObject& object = *scene->Find("Shop/BreadShelf");
    auto& shelf = *object.GetComponent<BreadShelfStorage>();

    ASSERT_EQ(shelf.Stacks().size(), 2u);
    EXPECT_EQ(shelf.Stacks()[0]->StartPoint(), object.transform().Find("Slots/A"));
    EXPECT_EQ(shelf.Stacks()[1]->StartPoint(), object.transform().Find("Slots/C"));
    EXPECT_EQ(shelf.Stacks()[1]->MaxSize(), 1);
    EXPECT_EQ(shelf.UsagePositions(), (std::vector<engine::Transform*>{object.transform().Find("Positions/P1"),
                                                                        object.transform().Find("Positions/P2")}));
    EXPECT_EQ(shelf.Storage(), object.transform().Find("Customers")->gameObject().GetComponent<Storage>());
    EXPECT_EQ(shelf.Loader(), object.transform().Find("Loaders")->gameObject().GetComponent<ResourceLoader>());

    engine.Step(1.f / 60.f);
    EXPECT_EQ(shelf.MaxCount(), 2);
    EXPECT_EQ(engine::Container::Of(*scene)->Resolve<AvailableShelfs>().Available(), std::vector<BaseStorage*>{&shelf});
}

TEST(ShelfScene, AShelfWithoutItsLoaderIsABadScene) {
    engine::ComponentRegistry registry;
    RegisterGameComponents(registry);
    const engine::SceneErrors errors = engine::ValidateSceneFile(
        registry, std::string(BARNLOOP_SOURCE_DIR) + "/tests/storages/fixtures/shelf_without_loader.json");
    EXPECT_NE(errors.ToString().find("Shop/BreadShelf: BreadShelfStorage._loader"), std::string::npos)
        << errors.ToString();
}
