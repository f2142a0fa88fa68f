// Level1's drop zones, played as a player does: the farmer walks on the stick
// to a point of a painted square (its middle or near a corner), lets go, and
// within half a second the place has moved goods to or from him (a checkout:
// counts him as its trader). Every zone's square is its trigger volume's
// footprint, and squares of different places do not overlap.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "customers/IndependentOrderLoader.h"
#include "gatherers/PlayerGatherer.h"
#include "items/CarriedGoods.h"
#include "movement/Player.h"
#include "movement/PlayerMover.h"
#include "platform/container/Container.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/JoystickModel.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/random/Random.h"
#include "platform/scene/Renderer.h"
#include "progression/DropZone.h"
#include "storages/BaseStorage.h"
#include "support/GameWorld.h"
#include "support/TemporaryDataDirectory.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.f / 60.f;

class Level1DropZones : public ::testing::Test {
protected:
    testsupport::TemporaryDataDirectory data{"barnloop-zones"};
    testsupport::GameWorld game;
    Scene* scene = nullptr;
    Player* player = nullptr;
    JoystickModel* stick = nullptr;
    std::vector<DropZone*> zones;

    void SetUp() override {
        Rng().Seed(7);
        SceneErrors errors;
        scene = game.LoadLevel("Level1", 1, errors);
        ASSERT_NE(scene, nullptr) << errors.ToString();
        // Every building stands, as once bought; their pads are gone.
        for (const char* building : {"Mill", "Bakery", "HenHouse"}) scene->Find(building)->SetActive(true);
        for (const char* pad : {"BuyMill", "BuyBakery", "BuyHenHouse", "HireCornHand"})
            scene->Find(pad)->SetActive(false);
        player = scene->Find("Player")->GetComponent<Player>();
        stick = scene->Find("UI/Joystick")->GetComponent<JoystickModel>();
        ASSERT_TRUE(player && player->Gatherer() && stick);
        Seconds(0.5f);
        for (const auto& object : scene->Objects())
            if (DropZone* zone = object->GetComponent<DropZone>(); zone && object->ActiveInHierarchy()) zones.push_back(zone);
    }
    void TearDown() override { game.engine.UnloadAllScenes(); }

    void Seconds(float seconds) {
        for (float t = 0.f; t < seconds; t += kFrame) game.engine.Step(kFrame);
    }
    template <class T>
    void GiveFarmer(int count) {
        auto& factory = Container::Of(*scene)->Resolve<BaseCarriedObject::Factory<T>>();
        for (int i = 0; i < count; ++i) player->Gatherer()->Gather(static_cast<BaseCarriedObject*>(factory.Create()));
    }
    void GiveFarmer(ConsumableType kind, int count) {
        switch (kind) {
            case ConsumableType::Wheat: GiveFarmer<CarriedWheat>(count); break;
            case ConsumableType::Corn: GiveFarmer<CarriedCorn>(count); break;
            case ConsumableType::Flour: GiveFarmer<CarriedFlour>(count); break;
            case ConsumableType::Bread: GiveFarmer<CarriedBread>(count); break;
            case ConsumableType::Egg: GiveFarmer<CarriedEgg>(count); break;
            default: FAIL() << "no goods of kind " << static_cast<int>(kind) << " in this test";
        }
    }
    // Empties the farmer's stack back into the pools.
    void EmptyFarmer() {
        PlayerGatherer& gatherer = *player->Gatherer();
        while (!gatherer.Stack().IsEmpty()) {
            BaseCarriedObject* item = gatherer.Stack().Pop();
            ASSERT_NE(item, nullptr);
            item->Despawn();
        }
    }
    // Walks on the stick from `from` to `to` along the navigation mesh and
    // lets go there; false when he did not get within a tenth of it.
    bool WalkTo(Vector3 from, Vector3 to) {
        NavMeshAgent* agent = player->gameObject().GetComponent<NavMeshAgent>();
        if (!agent->Warp(from)) return false;
        Seconds(0.3f);
        PlayerMover* mover = player->Mover();
        for (float t = 0.f; t < 6.f; t += kFrame) {
            const Vector3 at = player->transform().Position();
            float dx = to.x - at.x, dz = to.z - at.z;
            const float distance = std::sqrt(dx * dx + dz * dz);
            if (distance < 0.1f) break;
            dx /= distance;
            dz /= distance;
            // Slower on the last stretch, as a thumb eases off.
            const float push = std::clamp(distance / 0.6f, 0.25f, 1.f);
            const Vector3 right = mover->RelativeRight(), forward = mover->RelativeForward();
            stick->SetOffset({push * (dx * right.x + dz * right.z), push * (dx * forward.x + dz * forward.z)});
            game.engine.Step(kFrame);
        }
        stick->SetOffset({0.f, 0.f});
        const Vector3 at = player->transform().Position();
        return std::hypot(to.x - at.x, to.z - at.z) < 0.15f;
    }
    // The square's points the farmer stops on: its middle and near each corner.
    static std::vector<Vector3> PointsOf(const DropZone& zone) {
        const Renderer* square = zone.gameObject().GetComponent<Renderer>();
        const Transform& t = zone.transform();
        const Vector3 half = Vector3::Scale(square->Size(), t.LossyScale()) * 0.5f;
        std::vector<Vector3> points;
        for (const auto& [u, v] : {std::pair{0.f, 0.f}, {-0.85f, -0.85f}, {0.85f, -0.85f}, {-0.85f, 0.85f}, {0.85f, 0.85f}}) {
            const Vector3 p = t.Position() + t.Rotation() * Vector3{u * half.x, 0.f, v * half.z};
            points.push_back({p.x, 0.f, p.z});
        }
        return points;
    }
};

TEST_F(Level1DropZones, EverySquareIsItsPlacesTriggerAndNoneOverlapsAnother) {
    ASSERT_EQ(zones.size(), 11u) << "six pallets, four shelves and the checkout";
    struct Footprint {
        std::string name;
        float minX, maxX, minZ, maxZ;
    };
    std::vector<Footprint> footprints;
    for (const DropZone* zone : zones) {
        const Component* place = zone->Storage() ? static_cast<const Component*>(zone->Storage()) : zone->Checkout();
        const BoxCollider* box = place->gameObject().GetComponent<BoxCollider>();
        ASSERT_NE(box, nullptr) << zone->gameObject().Path();
        const Renderer* square = zone->gameObject().GetComponent<Renderer>();
        ASSERT_TRUE(square && square->Decal()) << zone->gameObject().Path() << " is painted on the ground";
        // The square and the trigger cover the same ground, in the place's own axes.
        const Transform& placeT = place->transform();
        const Vector3 squareCentre = placeT.Rotation().Inverse() * (zone->transform().Position() - placeT.Position());
        EXPECT_NEAR(squareCentre.x, box->Center().x, 1e-3f) << zone->gameObject().Path();
        EXPECT_NEAR(squareCentre.z, box->Center().z, 1e-3f) << zone->gameObject().Path();
        EXPECT_NEAR(square->Size().x, box->Size().x, 1e-3f) << zone->gameObject().Path();
        EXPECT_NEAR(square->Size().z, box->Size().z, 1e-3f) << zone->gameObject().Path();
        const std::vector<Vector3> corners = PointsOf(*zone);
        Footprint f{zone->gameObject().Path(), 1e9f, -1e9f, 1e9f, -1e9f};
        for (const Vector3& c : corners) {
            f.minX = std::min(f.minX, c.x);
            f.maxX = std::max(f.maxX, c.x);
            f.minZ = std::min(f.minZ, c.z);
            f.maxZ = std::max(f.maxZ, c.z);
        }
        footprints.push_back(f);
    }
    for (std::size_t i = 0; i < footprints.size(); ++i)
        for (std::size_t j = i + 1; j < footprints.size(); ++j) {
            const Footprint &a = footprints[i], &b = footprints[j];
            const bool overlap = a.minX < b.maxX && b.minX < a.maxX && a.minZ < b.maxZ && b.minZ < a.maxZ;
            EXPECT_FALSE(overlap) << a.name << " and " << b.name;
        }
}

TEST_F(Level1DropZones, AFarmerWhoStopsAnywhereOnASquareIsServedWithinHalfASecond) {
    ASSERT_FALSE(zones.empty());
    for (DropZone* zone : zones) {
        const std::string path = zone->gameObject().Path();
        for (const Vector3& point : PointsOf(*zone)) {
            EmptyFarmer();
            BaseStorage* storage = zone->Storage();
            const ConsumableType kind = storage ? storage->ConsumableType() : ConsumableType::Null;
            if (storage && !zone->Gives()) GiveFarmer(kind, 1);
            if (storage && zone->Gives() && storage->IsEmpty()) {
                // The building's last cycle: one piece of its product on the pallet.
                GiveFarmer(kind, 1);
                storage->PushObject(player->Gatherer()->Stack().Pop(), 1.f, 0.1f);
                Seconds(0.3f);
            }
            const int carried = player->Gatherer()->Stack().GetCountOf(kind);
            // From three steps towards the camera, clear of the square.
            const Vector3 from{point.x, 0.f, point.z - 3.f};
            ASSERT_TRUE(WalkTo(from, point)) << path << " at " << point.x << ", " << point.z;
            Seconds(0.5f);
            const int now = player->Gatherer()->Stack().GetCountOf(kind);
            const std::string where = path + " at " + std::to_string(point.x) + ", " + std::to_string(point.z);
            if (!storage) {
                const auto& traders = zone->Checkout()->Traders();
                EXPECT_NE(std::find(traders.begin(), traders.end(), static_cast<ITrader*>(player)), traders.end()) << where;
            } else if (zone->Gives()) {
                EXPECT_GT(now, carried) << where << " hands its goods over";
            } else {
                EXPECT_LT(now, carried) << where << " takes the farmer's goods";
            }
            // Off the square again, so that the next stop is a new arrival.
            ASSERT_TRUE(WalkTo(player->transform().Position(), from));
        }
    }
}

}  // namespace

namespace {

// Trees stand clear of every place the farmer stands to pay or to work: the
// pads, the farm gate and the drop zones (a canopy's reach around each trunk).
TEST_F(Level1DropZones, NoTreeStandsWhereTheFarmerWorks) {
    std::vector<const GameObject*> places;
    for (const char* pad : {"BuyMill", "BuyBakery", "BuyHenHouse", "HireCornHand", "BuyFarm", "WayOut/Gate"})
        places.push_back(scene->Find(pad));
    for (const DropZone* zone : zones) places.push_back(&zone->gameObject());
    int trees = 0;
    for (const Transform* child : scene->Find("Scenery")->transform().Children()) {
        const std::string& name = child->gameObject().Name();
        if (name.rfind("Tree", 0) != 0) continue;
        ++trees;
        const Vector3 trunk = child->Position();
        for (const GameObject* place : places) {
            ASSERT_NE(place, nullptr);
            const BoxCollider* box = place->GetComponent<BoxCollider>();
            const Renderer* square = place->GetComponent<Renderer>();
            const Vector3 size = box ? box->Size() : square->Size();
            const Vector3 centre = place->transform().Position() + (box ? box->Center() : Vector3{});
            constexpr float kCanopy = 1.2f;
            const bool on = std::abs(trunk.x - centre.x) < 0.5f * size.x + kCanopy &&
                            std::abs(trunk.z - centre.z) < 0.5f * size.z + kCanopy;
            EXPECT_FALSE(on) << name << " stands on " << place->Path();
        }
    }
    EXPECT_GT(trees, 5);
}

}  // namespace
