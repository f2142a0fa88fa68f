#include <gtest/gtest.h>

#include <string>

#include "GathererFixture.h"
#include "movement/Player.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/TriggerWorld.h"

using namespace engine;

struct PlayerTesting {
    static void SetGatherer(Player& player, PlayerGatherer* gatherer) { player._gatherer = gatherer; }
};

namespace {

// Bills worth 15 with a sphere volume of radius 0.3 lying on the ground, a
// player body walking over them, and a building that blocks navigation.
class BillsOnTheGround : public GathererLevel {
protected:
    TriggerWorld world{engine};
    ObjectPool* bills = nullptr;
    PlayerGatherer* gatherer = nullptr;

    void SetUp() override {
        bills = &BillPool();
        gatherer = &MakeCarrier<PlayerGatherer>("Player", 4);
        GameObject& body = gatherer->gameObject();
        body.transform().SetPosition({-200.f, 0.f, 0.f});
        body.AddComponent<Rigidbody>()->SetIsKinematic(true);
        body.AddComponent<CapsuleCollider>();
        PlayerTesting::SetGatherer(*body.AddComponent<Player>(), gatherer);
        GathererTesting::SetInitCost(*gatherer, 0);
        GathererTesting::SetFlight(*gatherer, 0.1f);

        GameObject& building = scene.CreateObject("Barn");
        building.transform().SetPosition({20.f, 0.f, 0.f});
        building.AddComponent<NavMeshObstacle>();
        building.AddComponent<BoxCollider>()->SetSize({4.f, 4.f, 4.f});
        scene.Awaken();
    }
    // The bill prefab: a kinematic body with a sphere volume of radius 0.3.
    ObjectPool& BillPool() {
        return Pool<CarriedMoney>({0.05f, 1.f, {}, 15}, [](GameObject& o, CarriedMoney& bill) {
            o.AddComponent<Rigidbody>()->SetIsKinematic(true);
            auto* sphere = o.AddComponent<SphereCollider>();
            sphere->SetRadius(0.3f);
            sphere->SetIsTrigger(true);
            bill.SetCollider(sphere);
        });
    }
    CarriedMoney* Scatter(Vector3 at) {
        GameObject& o = bills->Spawn();
        o.transform().SetPosition(at);
        auto* bill = o.GetComponent<CarriedMoney>();
        bill->Collider()->SetEnabled(true);  // what the reward burst does
        return bill;
    }
    void WalkTo(Vector3 at, int frames = 1) {
        gatherer->transform().SetPosition(at);
        Frames(frames);
    }
};

}  // namespace

TEST_F(BillsOnTheGround, ThePlayerBanksABillItTouches) {
    CarriedMoney* bill = Scatter({0.f, 0.f, 0.f});
    Frames(2);
    EXPECT_EQ(gatherer->Money(), 0);
    WalkTo({0.f, 0.f, 0.f}, 30);
    EXPECT_EQ(gatherer->Money(), 15);
    EXPECT_FALSE(bills->IsSpawned(bill->gameObject()));  // flown in and returned
    EXPECT_FALSE(bill->Collider()->Enabled());
}

TEST_F(BillsOnTheGround, ABillTouchingABuildingGrowsAndComesBackFromThePoolSmallAndOff) {
    CarriedMoney* bill = Scatter({19.f, 0.f, 0.f});  // inside the barn's walls
    Frames(2);
    EXPECT_EQ(bill->Collider()->Radius(), CarriedMoney::ObstacleRadius);
    WalkTo({-60.f, 0.f, 0.f}, 2);  // 79 away: within reach of the grown sphere
    EXPECT_EQ(gatherer->Money(), 15);
    Frames(30);
    ASSERT_FALSE(bills->IsSpawned(bill->gameObject()));
    EXPECT_FLOAT_EQ(bill->Collider()->Radius(), 0.3f);
    EXPECT_FALSE(bill->Collider()->Enabled());

    // Reused without switching its volume on, the bill cannot be walked over.
    GameObject& again = bills->Spawn();
    ASSERT_EQ(&again, &bill->gameObject());
    again.transform().SetPosition({0.f, 0.f, 0.f});
    WalkTo({0.f, 0.f, 0.f}, 5);
    EXPECT_TRUE(bills->IsSpawned(again));
    EXPECT_EQ(gatherer->Money(), 15);
}

// The template's volume is on; a copy comes out of the pool with it off, the
// first time as every time after, and banks only once it is switched on.
TEST_F(BillsOnTheGround, ASpawnedBillIsWalkedOverUntilItsVolumeIsSwitchedOn) {
    for (const bool reused : {false, true}) {
        SCOPED_TRACE(reused ? "reused copy" : "fresh copy");
        const int before = gatherer->Money();
        GameObject& spawned = bills->Spawn();
        if (reused) {
            bills->Despawn(spawned);
            ASSERT_EQ(&bills->Spawn(), &spawned);
        }
        auto* bill = spawned.GetComponent<CarriedMoney>();
        EXPECT_FALSE(bill->Collider()->Enabled());
        spawned.transform().SetPosition({0.f, 0.f, 0.f});
        WalkTo({0.f, 0.f, 0.f}, 5);
        EXPECT_TRUE(bills->IsSpawned(spawned));
        EXPECT_EQ(gatherer->Money(), before);

        bill->Collider()->SetEnabled(true);
        Frames(30);
        EXPECT_EQ(gatherer->Money(), before + 15);
        EXPECT_FALSE(bills->IsSpawned(spawned));
        WalkTo({-200.f, 0.f, 0.f}, 2);
    }
}

TEST_F(BillsOnTheGround, ACatcherWalksOverABillWithoutBankingIt) {
    CarriedMoney* bill = Scatter({0.f, 0.f, 0.f});
    gatherer->TurnCatcher(true);
    WalkTo({0.f, 0.f, 0.f}, 30);
    EXPECT_TRUE(bills->IsSpawned(bill->gameObject()));
    EXPECT_EQ(bill->transform().Position(), (Vector3{0.f, 0.f, 0.f}));
    EXPECT_EQ(gatherer->Money(), 0);
}
