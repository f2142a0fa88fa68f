#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "items/AvailableConsumables.h"
#include "frame/GameComponents.h"
#include "gatherers/HumanGatherer.h"
#include "items/Plants.h"
#include "platform/animation/Animator.h"
#include "platform/container/Container.h"
#include "support/FixtureScene.h"

using namespace engine;

namespace {

// A worker walking through a field of one wheat and one corn plant, as the
// scene files describe it.
class FieldScene : public testsupport::FixtureScene {
protected:
    FieldScene() : FixtureScene("barnloop-field-scene") {}

    HumanGatherer* worker = nullptr;
    Animator* animator = nullptr;
    std::vector<ConsumableType> gathered;

    void Load(const std::string& file) {
        RegisterGameComponents(registry);
        LoadFixture("gatherers", file, "Farm", 1);
        if (!scene) return;
        worker = scene->Find("Worker")->GetComponent<HumanGatherer>();
        animator = scene->Find("Worker")->GetComponent<Animator>();
        worker->GatherEvent.Subscribe([this](ConsumableType kind) { gathered.push_back(kind); });
    }
    void WalkTo(float x, int frames = 15) {
        worker->transform().SetPosition({x, 0.f, 0.f});
        Frames(frames);
    }
};

}  // namespace

TEST_F(FieldScene, AWorkerHarvestsWhatItWalksIntoUntilFull) {
    Load("field.json");
    AvailableConsumables& offered = Container::Of(*scene)->Resolve<AvailableConsumables>();
    EXPECT_TRUE(offered.Available().empty());  // announced before the first frame, not at load
    WalkTo(0.f, 1);
    EXPECT_EQ(offered.Available(), (std::vector<ConsumableType>{ConsumableType::Wheat, ConsumableType::Corn}));

    WalkTo(5.f);
    ASSERT_EQ(worker->Stack().Count(), 1);
    EXPECT_FLOAT_EQ(animator->GetFloat("handSpace"), 1.25f);  // the plant's, on an empty stack
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 1.f);

    WalkTo(8.f);
    ASSERT_EQ(worker->Stack().Count(), 2);
    EXPECT_FLOAT_EQ(animator->GetFloat("handSpace"), 1.5f);  // the wheat at the bottom
    EXPECT_EQ(worker->Stack().ConsumableObjects()[1]->ConsumableType(), ConsumableType::Corn);

    WalkTo(0.f, 15);  // the wheat grows back meanwhile
    WalkTo(5.f);  // full: nothing taken, still reported
    EXPECT_EQ(worker->Stack().Count(), 2);
    EXPECT_EQ(gathered, (std::vector<ConsumableType>{ConsumableType::Wheat, ConsumableType::Corn, ConsumableType::Wheat}));
    EXPECT_EQ(worker->Priority(), 1);
}

TEST_F(FieldScene, APlantInALevelWithoutARegistryStillYields) {
    Load("field_without_registry.json");
    EXPECT_EQ(Container::Of(*scene)->TryResolve<AvailableConsumables>(), nullptr);
    WalkTo(5.f);
    EXPECT_EQ(worker->Stack().Count(), 1);
}
