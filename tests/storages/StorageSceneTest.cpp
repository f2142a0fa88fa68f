#include <gtest/gtest.h>

#include <string>

#include "frame/GameComponents.h"
#include "platform/core/Engine.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/CopyObject.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Text.h"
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
