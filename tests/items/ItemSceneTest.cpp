/*
 * Loads a small scene file through the component registry and checks that carried items take their
 * price, size, tilt and hand spacing from it.
 */
#include <gtest/gtest.h>

#include "frame/GameComponents.h"
#include "items/CarriedGoods.h"
#include "items/CarriedMaxIdentifier.h"
#include "items/CarriedMoney.h"
#include "platform/core/Engine.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneLoader.h"

using namespace engine;

TEST(ItemScene, TemplatesReadTheirFieldsFromSceneFiles) {
    Engine engine;
    ComponentRegistry registry;
    // The registry must know the component classes before LoadScene uses it to build them from the
    // file.
    RegisterGameComponents(registry);
    SceneErrors errors;
    Scene* scene = LoadScene(engine, registry,
                             {std::string(BARNLOOP_SOURCE_DIR) + "/tests/items/fixtures/items.json", "Items", 1, {}, {}},
                             errors);
    // Stops the test with the loader's collected errors before the null scene would be used below.
    ASSERT_NE(scene, nullptr) << errors.ToString();
    auto* bread = scene->Find("Bread")->GetComponent<CarriedBread>();
    ASSERT_NE(bread, nullptr);
    EXPECT_EQ(bread->ConsumableType(), ConsumableType::Bread);  // the class's own kind when the file is silent
    EXPECT_EQ(bread->Cost(), 12);
    // Exact equality holds because the value read from the file must become the same float as the
    // literal.
    EXPECT_EQ(bread->Size().y, 0.3f);
    EXPECT_EQ(bread->RotationInStack(), (Vector3{0.f, 0.f, 8.f}));
    EXPECT_EQ(bread->HandSpace(), 0.7f);
    EXPECT_EQ(scene->Find("Bill")->GetComponent<CarriedMoney>()->Cost(), 10);
    EXPECT_EQ(scene->Find("Full")->GetComponent<CarriedMaxIdentifier>()->ConsumableType(), ConsumableType::Null);
}
