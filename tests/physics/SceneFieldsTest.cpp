/*
 * Loads physics scenes from JSON and checks both the good and the refused path. A valid file must
 * give colliders and a body with the written values, which then take part in trigger detection
 * after a step. A file with a misspelled field must give no scene, an error that says where the
 * fault is, and no colliders left in the trigger world.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/TriggerWorld.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/EngineComponents.h"
#include "platform/scene/SceneLoader.h"

using namespace engine;

namespace {

std::string Fixture(const char* name) { return std::string(BARNLOOP_SOURCE_DIR) + "/tests/physics/fixtures/" + name; }

// Each test gets a fresh fixture, so collider counts start from nothing. The world is declared
// after the engine it is built on and is therefore destroyed before it, and the component types
// are registered before any test body loads a scene.
struct SceneFile : ::testing::Test {
    ComponentRegistry registry;
    Engine engine;
    TriggerWorld world{engine};
    SceneErrors errors;
    SceneFile() { RegisterEngineComponents(registry); }
};

}  // namespace

TEST_F(SceneFile, VolumesAndBodiesComeFromTheirFieldsAndMeet) {
    Scene* scene = LoadScene(engine, registry, {Fixture("trigger_scene.json"), "Triggers", 1, {}, {}}, errors);
    ASSERT_NE(scene, nullptr) << errors.ToString();
    auto* shelf = scene->Find("Shelf")->GetComponent<BoxCollider>();
    auto* bill = scene->Find("Bill")->GetComponent<SphereCollider>();
    auto* capsule = scene->Find("Player")->GetComponent<CapsuleCollider>();
    ASSERT_TRUE(shelf && bill && capsule);
    EXPECT_TRUE(shelf->IsTrigger());
    EXPECT_EQ(shelf->Size(), Vector3(4, 2, 1));
    EXPECT_EQ(shelf->Center(), Vector3(0, 1, 0));
    EXPECT_FLOAT_EQ(bill->Radius(), 0.25f);
    EXPECT_FALSE(capsule->IsTrigger());
    EXPECT_FLOAT_EQ(capsule->Height(), 1.8f);
    EXPECT_TRUE(scene->Find("Player")->GetComponent<Rigidbody>()->IsKinematic());
    // Counted before any step: loading alone must have registered the colliders.
    EXPECT_EQ(world.ColliderCount(), 3u);

    // Contacts are asked for only after a step has let the world compare the volumes.
    engine.Step(1.f / 60.f);
    EXPECT_TRUE(world.Touching(*shelf, *capsule));
    EXPECT_FALSE(world.Touching(*bill, *capsule));
}

TEST_F(SceneFile, MisspelledFieldIsRefusedWithItsPath) {
    EXPECT_EQ(LoadScene(engine, registry, {Fixture("trigger_scene_typo.json"), "Typo", 1, {}, {}}, errors), nullptr);
    const std::string message = errors.ToString();
    EXPECT_NE(message.find("Shelf"), std::string::npos) << message;
    EXPECT_NE(message.find("isTriger"), std::string::npos) << message;
    EXPECT_EQ(world.ColliderCount(), 0u);
}
