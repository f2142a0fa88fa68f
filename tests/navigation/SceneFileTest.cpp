/*
 * Loads the yard scene from its JSON file through the component registry and checks the result in
 * two stages. First the values read from the file are compared on each component, then the farmer
 * is sent across the yard in simulated time. The walk depends on the loaded ground, barn and agent
 * together, so it also shows that they work as a navigable scene.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/input/JoystickModel.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/EngineComponents.h"
#include "platform/scene/SceneLoader.h"

using namespace engine;

TEST(NavigationSceneFile, FieldsComeFromTheSceneAndTheYardIsWalkable) {
    ComponentRegistry registry;
    RegisterEngineComponents(registry);
    Engine engine;
    NavigationWorld world(engine);
    SceneErrors errors;
    Scene* scene = LoadScene(engine, registry,
                             {std::string(BARNLOOP_SOURCE_DIR) + "/tests/navigation/fixtures/yard.json", "Yard", 1, {}, {}},
                             errors);
    // The lines below dereference the scene, so a failed load has to end the test here with the
    // collected errors.
    ASSERT_NE(scene, nullptr) << errors.ToString();

    auto* ground = scene->Find("Ground")->GetComponent<NavMeshSurface>();
    EXPECT_EQ(ground->Size(), (Vector3{16, 0.5f, 12}));
    auto* barn = scene->Find("Barn")->GetComponent<NavMeshObstacle>();
    EXPECT_EQ(barn->Center(), (Vector3{0, 1, 0}));
    EXPECT_EQ(barn->Size(), (Vector3{3, 2, 3}));
    auto* stick = scene->Find("Stick")->GetComponent<JoystickModel>();
    EXPECT_EQ(stick->Radius(), 80.f);
    EXPECT_EQ(stick->DeadZone(), 0.2f);
    auto* farmer = scene->Find("Farmer")->GetComponent<NavMeshAgent>();
    EXPECT_EQ(farmer->Speed(), 5.f);
    EXPECT_EQ(farmer->Acceleration(), 20.f);
    EXPECT_EQ(farmer->AngularSpeed(), 360.f);
    EXPECT_EQ(farmer->Radius(), 0.4f);
    EXPECT_EQ(farmer->Height(), 1.8f);
    EXPECT_EQ(farmer->StoppingDistance(), 0.25f);
    EXPECT_FALSE(farmer->UpdateRotation());

    // The barn (turned 45 degrees, so 2.1 from its centre to a corner) stands in the way.
    ASSERT_TRUE(farmer->SetDestination({6, 0, 0}));
    // Tracks the closest approach to the barn's centre, measured flat in x and z, over 360 steps
    // of 1/60 s, which is six simulated seconds.
    float nearest = 100.f;
    for (int i = 0; i < 60 * 6; ++i) {
        engine.Step(1.f / 60.f);
        const Vector3 p = farmer->transform().Position();
        nearest = std::min(nearest, std::hypot(p.x, p.z));
    }
    // The barn is 3 wide, so its faces lie 1.5 from the centre however it is turned; coming nearer
    // would mean walking through it.
    EXPECT_GT(nearest, 1.5f);
    const Vector3 end = farmer->transform().Position();
    // The agent may halt up to its stopping distance of 0.25 short of the target, so the tolerance
    // is slightly wider.
    EXPECT_LT(std::hypot(end.x - 6.f, end.z), 0.3f);
    EXPECT_NEAR(end.y, 0.f, 0.1f) << "on the ground's top face";
}
