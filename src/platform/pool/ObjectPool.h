// A pool of copies of one template object.
//
//   engine::ObjectPool pool([&]() -> GameObject& { return MakeCopy(); }, 20);
//   GameObject& bill = pool.Spawn();   // active, OnSpawned(pool) ran on its IPoolable components
//   pool.Despawn(bill);                // OnDespawned ran, inactive, ready for reuse
//
// The factory makes one new copy, inactive and already injected; the pool
// pre-creates `initialSize` of them and grows on demand, so a spawn never fails.
// Pooled objects are never destroyed by the pool; they live as long as their scene.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

namespace engine {

class GameObject;
class ObjectPool;

// Implemented by components of pooled objects that react to spawn and despawn.
class IPoolable {
public:
    virtual ~IPoolable() = default;
    virtual void OnSpawned(ObjectPool& pool) = 0;
    virtual void OnDespawned() = 0;
};

class ObjectPool {
public:
    using Factory = std::function<GameObject&()>;

    ObjectPool(Factory create, std::size_t initialSize);
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    // Reuses the copy despawned last (a stack, like the container's pools), or makes a new one.
    GameObject& Spawn();
    // Ignored for an object that is not a spawned member of this pool.
    void Despawn(GameObject& object);

    std::size_t Size() const { return all_.size(); }
    std::size_t ActiveCount() const { return all_.size() - inactive_.size(); }
    std::size_t InactiveCount() const { return inactive_.size(); }
    bool Owns(const GameObject& object) const;
    bool IsSpawned(const GameObject& object) const;
    // Every copy, in the order made; the despawned ones, last despawned on top.
    const std::vector<GameObject*>& Objects() const { return all_; }
    const std::vector<GameObject*>& Despawned() const { return inactive_; }
    // Place of `object` in the order the copies were made; Size() when not a member.
    std::size_t IndexOf(const GameObject& object) const;

private:
    static void Renew(GameObject& object);
    GameObject& Grow();

    Factory create_;
    std::vector<GameObject*> all_;
    std::vector<GameObject*> inactive_;  // top is the copy despawned last
};

}  // namespace engine
