// Handles and event connections: a reference or a subscription that outlives
// what it points at reports it gone and calls nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Handle.h"
#include "platform/events/Event.h"
#include "platform/pool/ObjectPool.h"

using namespace engine;

namespace {

// Something others listen to.
struct Bell : Component {
    Event<int> Rung;
};

// Listens to a bell and notes what it hears.
struct Ear : Component {
    std::vector<int>* heard = nullptr;
    void Hear(int n) { heard->push_back(n); }
};

struct PooledThing : Component, IPoolable {
    void OnSpawned(ObjectPool&) override {}
    void OnDespawned() override {}
};

class SafeReferences : public ::testing::Test {
protected:
    Engine engine;
    Scene& scene = engine.CreateScene("Refs", 1);
    std::vector<int> heard;

    void SetUp() override { scene.Awaken(); }
    Ear& NewEar(const std::string& name) {
        Ear* ear = scene.CreateObject(name).AddComponent<Ear>();
        ear->heard = &heard;
        return *ear;
    }
    Bell& NewBell() { return *scene.CreateObject("Bell").AddComponent<Bell>(); }
    void EndFrame() { engine.Step(1.f / 60.f); }
};

}  // namespace

// A destroyed listener is heard no more, with no unsubscribing of its own; the
// others go on hearing, and a handle to it reports it gone.
TEST_F(SafeReferences, AListenerDestroyedIsNoLongerCalledAndItsHandleIsEmpty) {
    Bell& bell = NewBell();
    Ear& gone = NewEar("Gone");
    Ear& stays = NewEar("Stays");
    bell.Rung.Subscribe(&gone, &Ear::Hear);
    Connection connection = bell.Rung.Connect(&gone, &Ear::Hear);
    bell.Rung.Subscribe(&stays, &Ear::Hear);
    Handle<Ear> handle(&gone);
    bell.Rung.Invoke(1);
    EXPECT_EQ(heard, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(handle.Get(), &gone);
    EXPECT_TRUE(connection.Connected());

    engine.Destroy(gone.gameObject());
    EndFrame();  // the object goes at the end of the frame, and its memory with it
    EXPECT_EQ(handle.Get(), nullptr);
    EXPECT_FALSE(handle);
    EXPECT_FALSE(connection.Connected());
    heard.clear();
    bell.Rung.Invoke(2);
    EXPECT_EQ(heard, (std::vector<int>{2}));
    EXPECT_EQ(bell.Rung.HandlerCount(), 1u);
    connection.Disconnect();  // nothing left to do, and nothing touched
    bell.Rung.Invoke(3);
    EXPECT_EQ(heard, (std::vector<int>{2, 3}));
}

// The event's owner goes first: its listeners' connections report it and
// disconnecting them later is harmless (the old pairs in OnDestroy reached into it).
TEST_F(SafeReferences, ConnectionsOutliveTheEventTheyWereMadeOn) {
    Bell& bell = NewBell();
    Ear& ear = NewEar("Ear");
    Connection byMethod = bell.Rung.Connect(&ear, &Ear::Hear);
    Connection byHandler = bell.Rung.Connect([this](int n) { heard.push_back(-n); });
    Handle<Bell> bellHandle(&bell);
    bell.Rung.Invoke(3);
    EXPECT_EQ(heard, (std::vector<int>{3, -3}));

    engine.Destroy(bell.gameObject());
    EndFrame();
    EXPECT_EQ(bellHandle.Get(), nullptr);
    EXPECT_FALSE(byMethod.Connected());
    EXPECT_FALSE(byHandler.Connected());
    byMethod.Disconnect();
    byHandler.Disconnect();
}

// A connection ends its own subscription only: the same handler subscribed
// otherwise, or connected twice, is still heard.
TEST_F(SafeReferences, DisconnectEndsThatOneSubscription) {
    Bell& bell = NewBell();
    Ear& ear = NewEar("Ear");
    bell.Rung.Subscribe(&ear, &Ear::Hear);
    Connection first = bell.Rung.Connect(&ear, &Ear::Hear);
    Connection second = bell.Rung.Connect(&ear, &Ear::Hear);
    first.Disconnect();
    EXPECT_FALSE(first.Connected());
    EXPECT_TRUE(second.Connected());
    bell.Rung.Invoke(4);
    EXPECT_EQ(heard, (std::vector<int>{4, 4}));
    bell.Rung.Unsubscribe(&ear, &Ear::Hear);  // the plain subscription, not a connected one
    heard.clear();
    bell.Rung.Invoke(5);
    EXPECT_EQ(heard, (std::vector<int>{5}));
    EXPECT_TRUE(second.Connected());
}

// A pooled object handed out again is another object for the handles made
// before: the old handle reports it gone, a new one sees it.
TEST_F(SafeReferences, APooledObjectHandedOutAgainLeavesOldHandlesEmpty) {
    ObjectPool pool(
        [this]() -> GameObject& {
            GameObject& o = scene.CreateObject("Customer");
            o.AddComponent<PooledThing>();
            scene.CreateObject("Hat").transform().SetParent(&o.transform(), false);
            o.transform().Children().front()->gameObject().AddComponent<PooledThing>();
            return o;
        },
        1);
    GameObject& first = pool.Spawn();
    Handle<PooledThing> customer(first.GetComponent<PooledThing>());
    Handle<PooledThing> hat(first.transform().Children().front()->gameObject().GetComponent<PooledThing>());
    ASSERT_NE(customer.Get(), nullptr);
    pool.Despawn(first);
    EXPECT_NE(customer.Get(), nullptr) << "despawned but not handed out yet: still the one it was";

    GameObject& again = pool.Spawn();
    ASSERT_EQ(&again, &first);  // the same copy, at the same address
    EXPECT_EQ(customer.Get(), nullptr);
    EXPECT_EQ(hat.Get(), nullptr) << "its children go with it";
    EXPECT_TRUE(customer.Refers(again.GetComponent<PooledThing>()));
    Handle<PooledThing> fresh(again.GetComponent<PooledThing>());
    EXPECT_EQ(fresh.Get(), again.GetComponent<PooledThing>());
}

// A scene's unload ends every handle into it and every subscription of its
// objects to an event that lives on.
TEST_F(SafeReferences, AnUnloadedSceneLeavesNoLiveHandleOrListener) {
    Scene& boot = engine.CreateScene("Boot", 0);
    boot.Awaken();
    Bell& bell = *boot.CreateObject("Bell").AddComponent<Bell>();
    Ear& ear = NewEar("Ear");
    bell.Rung.Subscribe(&ear, &Ear::Hear);
    Handle<Ear> handle(&ear);
    engine.UnloadScene(scene);
    EXPECT_EQ(handle.Get(), nullptr);
    bell.Rung.Invoke(7);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(bell.Rung.HandlerCount(), 0u);
}
