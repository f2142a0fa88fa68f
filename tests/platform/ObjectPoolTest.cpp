/*
 * Takes an ObjectPool through creation, spawning, growth and reuse. The factory numbers its copies
 * and gives each a Tracked component, whose hooks write to one shared log. That log shows the
 * order of the hooks and whether the object was active at the time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/pool/ObjectPool.h"

using namespace engine;

namespace {

struct Tracked : Component, IPoolable {
    std::vector<std::string>* log;
    explicit Tracked(std::vector<std::string>* l) : log(l) {}
    ObjectPool* pool = nullptr;
    void OnSpawned(ObjectPool& p) override {
        pool = &p;
        log->push_back("spawned " + gameObject().Name() + (gameObject().ActiveSelf() ? " active" : " inactive"));
    }
    void OnDespawned() override {
        pool = nullptr;
        log->push_back("despawned " + gameObject().Name() + (gameObject().ActiveSelf() ? " active" : " inactive"));
    }
};

}  // namespace

TEST(ObjectPool, PreCreatesReusesAndGrowsOnDemand) {
    Engine engine;
    Scene& scene = engine.CreateScene("Pools", 1);
    scene.Awaken();
    std::vector<std::string> log;
    int made = 0;
    ObjectPool pool(
        [&]() -> GameObject& {
            GameObject& o = scene.CreateObject("copy" + std::to_string(made++));
            // Copies start inactive, so an "active" in the spawn log can only come from the pool
            // having switched the object on before the hook.
            o.SetActive(false);
            o.AddComponent<Tracked>(&log);
            return o;
        },
        2);
    EXPECT_EQ(pool.Size(), 2u);
    EXPECT_EQ(pool.ActiveCount(), 0u);

    GameObject& a = pool.Spawn();
    GameObject& b = pool.Spawn();
    GameObject& c = pool.Spawn();  // past the initial size
    EXPECT_EQ(a.Name(), "copy0");
    EXPECT_EQ(c.Name(), "copy2");
    EXPECT_EQ(pool.Size(), 3u);
    EXPECT_TRUE(a.ActiveSelf() && b.ActiveSelf() && c.ActiveSelf());
    EXPECT_EQ(a.GetComponent<Tracked>()->pool, &pool);

    pool.Despawn(b);
    // If this were not ignored, b would be free twice and could be handed to two users at once.
    pool.Despawn(b);  // twice: ignored
    EXPECT_FALSE(b.ActiveSelf());
    EXPECT_EQ(b.GetComponent<Tracked>()->pool, nullptr);
    EXPECT_EQ(&pool.Spawn(), &b);  // the copy despawned last comes back first
    EXPECT_EQ(pool.Size(), 3u);

    // Hooks run with the object active (spawn) and before deactivation (despawn).
    EXPECT_EQ(log.front(), "spawned copy0 active");
    EXPECT_EQ(log[3], "despawned copy1 active");
    // Three first spawns, one despawn and one respawn make five entries; the ignored despawn adds
    // none.
    EXPECT_EQ(log.size(), 5u);
}
