#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "presentation/BuildAnimation.h"
#include "presentation/PlantAnimation.h"
#include "purchases/PurchaseFixture.h"

using namespace engine;

namespace {

class Animations : public PurchaseScene {
protected:
    void SetUp() override {
        folder = "presentation";
        Load("plant.json");
    }
    float StalkHeight() { return scene->Find("Plant/Stalk")->transform().Position().y; }
};

}  // namespace

// Sinks at once, pulses 0.2 s, settles 0.05 s, rises 1 s: back up after 1.25 s.
TEST_F(Animations, AHarvestedPlantCannotBeTakenUntilItIsBackUp) {
    auto& plant = Get<PlantAnimation>("Plant");
    auto& volume = Get<Collider>("Plant");
    EXPECT_FLOAT_EQ(StalkHeight(), 0.8f);
    plant.Play();
    EXPECT_FALSE(volume.Enabled());
    EXPECT_FLOAT_EQ(StalkHeight(), -1.2f);
    Seconds(0.75f);
    EXPECT_FALSE(volume.Enabled());
    const float rising = StalkHeight();
    EXPECT_GT(rising, -1.2f);
    EXPECT_LT(rising, 0.8f);

    // Taken again mid-way: it starts over, down at once, and rises to where it first stood.
    plant.Play();
    EXPECT_FALSE(volume.Enabled());
    EXPECT_FLOAT_EQ(StalkHeight(), -1.2f);
    Seconds(1.15f);
    EXPECT_FALSE(volume.Enabled());
    Seconds(0.2f);
    EXPECT_TRUE(volume.Enabled());
    EXPECT_NEAR(StalkHeight(), 0.8f, 1e-4f);
    EXPECT_NEAR(scene->Find("Plant")->transform().LocalScale().x, 1.f, 1e-4f);
}

TEST_F(Animations, ABuildingPopsUpPartByPartAndThenReportsItsEnd) {
    auto& build = Get<BuildAnimation>("Coop");
    Transform& house = scene->Find("Coop/House")->transform();
    for (Transform* t : {&house, house.Children()[0], house.Children()[1]})
        t->SetLocalScale({0.f, 0.f, 0.f});
    int finished = 0;
    build.FinishAnimEvent.Subscribe([&] { ++finished; });
    build.Play();
    Seconds(0.1f);
    EXPECT_NEAR(house.LocalScale().x, 1.5f, 0.05f);  // the overshoot
    Seconds(0.15f);
    EXPECT_NEAR(house.LocalScale().x, 1.f, 0.05f);
    EXPECT_NEAR(scene->Find("Coop/House/Roof")->transform().LocalScale().x, 1.5f, 0.2f);  // its turn at 0.2 s
    EXPECT_NEAR(scene->Find("Coop/House/Door")->transform().LocalScale().x, 0.f, 1e-4f);  // 0.2 s later
    Seconds(0.4f);
    EXPECT_EQ(finished, 0);
    Seconds(0.1f);  // the last part started at 0.4 s; the end comes 0.3 s after
    EXPECT_EQ(finished, 1);
    EXPECT_NEAR(scene->Find("Coop/House/Door")->transform().LocalScale().x, 1.f, 1e-4f);
}
