// Every level of the manifest, read as it ships (a new level is covered without
// a new test): what its customers may order and where its hands stand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "customers/AvailableShelfs.h"
#include "customers/ConsumersQueue.h"
#include "customers/OrderGenerator.h"
#include "customers/TableOrderLoader.h"
#include "platform/container/Container.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"
#include "production/BaseFabric.h"
#include "purchases/BuildPlace.h"
#include "staff/Assistant.h"
#include "storages/BaseStorage.h"
#include "support/GameWorld.h"
#include "support/TemporaryDataDirectory.h"

using namespace engine;

namespace {

std::vector<SceneManifest::Entry> Levels() {
    SceneErrors errors;
    auto manifest = SceneManifest::Load(BARNLOOP_SOURCE_DIR "/levels/scenes.json", errors);
    if (!manifest) return {};
    // Build index 0 is the boot scene.
    return {manifest->scenes.begin() + 1, manifest->scenes.end()};
}

template <class T>
std::vector<T*> All(Scene& scene) {
    std::vector<T*> found;
    for (const auto& object : scene.Objects())
        for (const auto& component : object->Components())
            if (auto* c = dynamic_cast<T*>(component.get())) found.push_back(c);
    return found;
}

}  // namespace

namespace engine {
// A level of the manifest prints as its name, not as the bytes of its entry.
void PrintTo(const SceneManifest::Entry& level, std::ostream* out) { *out << level.name << " (" << level.file << ")"; }
}  // namespace engine

namespace {

class ShippedLevel : public ::testing::TestWithParam<SceneManifest::Entry> {
protected:
    testsupport::TemporaryDataDirectory data{"barnloop-shipped-levels"};
    testsupport::GameWorld game;

    Scene* Load() {
        SceneErrors errors;
        Scene* scene = LoadScene(game.engine, game.registry, {GetParam().file, GetParam().name, 1, {}, {}}, errors);
        EXPECT_NE(scene, nullptr) << errors.ToString();
        return scene;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) game.engine.Step(1.f / 60.f);
    }
    // Every kind the level's order generators may draw now is on an open
    // shelf; a restaurant's guests are served at their tables instead, so what
    // a table may be asked for is made by a fabric standing in the level.
    static void EveryOrderableKindHasAnOpenShelf(Scene& scene, const std::string& when) {
        const AvailableShelfs& shelfs = Container::Of(scene)->Resolve<AvailableShelfs>();
        const std::vector<TableOrderLoader*> tables = All<TableOrderLoader>(scene);
        for (const OrderGenerator* orders : All<OrderGenerator>(scene)) {
            const bool atTables = std::any_of(tables.begin(), tables.end(),
                                              [orders](const TableOrderLoader* t) { return t->OrderGenerator() == orders; });
            for (ConsumableType kind : orders->AvailableConsumables()) {
                if (atTables) {
                    const std::vector<BaseFabric*> fabrics = All<BaseFabric>(scene);
                    EXPECT_TRUE(std::any_of(fabrics.begin(), fabrics.end(), [kind](const BaseFabric* f) {
                        return f->gameObject().ActiveInHierarchy() && f->OutputStorage() &&
                               f->OutputStorage()->ConsumableType() == kind;
                    })) << when << ": " << ConsumableTypeName(kind) << " is ordered at a table, no fabric makes it";
                    continue;
                }
                EXPECT_TRUE(shelfs.HasItemOf(kind)) << when << ": " << ConsumableTypeName(kind) << " is ordered, no shelf sells it";
            }
        }
    }
};

// At the start, and after any one building is raised on a fresh level: a
// customer never wants what no shelf of the shop sells (it would wait in the
// shop with nothing to take).
TEST_P(ShippedLevel, NothingIsOrderedBeforeAShelfSellsIt) {
    Scene* scene = Load();
    ASSERT_NE(scene, nullptr);
    Frames(2);
    EveryOrderableKindHasAnOpenShelf(*scene, "at the start");
    std::vector<std::string> places;
    for (BuildPlace* place : All<BuildPlace>(*scene)) places.push_back(place->gameObject().Path());
    game.engine.UnloadAllScenes();

    for (const std::string& path : places) {
        scene = Load();
        ASSERT_NE(scene, nullptr);
        Frames(2);
        auto* place = scene->Find(path)->GetComponent<BuildPlace>();
        ASSERT_NE(place->Building(), nullptr) << path;
        place->Building()->gameObject().SetActive(true);
        Frames(2);
        EveryOrderableKindHasAnOpenShelf(*scene, path + " raised");
        game.engine.UnloadAllScenes();
    }
}

float GroundDistance(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// A hand unloads standing at its load point, inside its target's volume; a
// customer waiting in a line there would keep it off that point for good.
TEST_P(ShippedLevel, HandsUnloadWhereNoCustomerWaits) {
    Scene* scene = Load();
    ASSERT_NE(scene, nullptr);
    constexpr float kRoom = 1.f;  // two bodies' width and the hand's stop distance
    for (const Assistant* hand : All<Assistant>(*scene))
        for (const StorageWithPath& path : hand->StoragesWithPath()) {
            ASSERT_NE(path.LoadPoint(), nullptr);
            ASSERT_NE(path.GetStorage(), nullptr);
            const Vector3 at = path.LoadPoint()->Position();
            const std::string where = hand->gameObject().Path() + " at " + path.LoadPoint()->gameObject().Path();
            for (const ConsumersQueue* line : All<ConsumersQueue>(*scene))
                for (const Transform* place : line->QueuePoses())
                    EXPECT_GE(GroundDistance(at, place->Position()), kRoom)
                        << where << ": a customer waits at " << place->gameObject().Path();
            const auto* volume = path.GetStorage()->gameObject().GetComponent<BoxCollider>();
            ASSERT_NE(volume, nullptr) << path.GetStorage()->gameObject().Path();
            const Bounds box = volume->WorldBounds();
            EXPECT_TRUE(at.x > box.min.x && at.x < box.max.x && at.z > box.min.z && at.z < box.max.z)
                << where << " stands outside " << path.GetStorage()->gameObject().Path();
        }
    game.engine.UnloadAllScenes();
}

INSTANTIATE_TEST_SUITE_P(Manifest, ShippedLevel, ::testing::ValuesIn(Levels()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
