// The trigger world: finds which colliders overlap and tells their components.
//
// Set-up. One world per engine, created after the engine and destroyed before
// it:
//     engine::Engine engine;
//     engine::TriggerWorld triggers(engine);   // hangs itself on FrameStage::Triggers
// Colliders and rigidbodies find the world through their engine
// (TriggerWorld::Of) when they are enabled; those enabled before the world
// existed are picked up by its constructor, in scene, object and component order.
//
// Who is tested. A pair of colliders counts when at least one is a trigger and
// at least one has an attached Rigidbody, and they do not share that body.
// Volumes without a body are never tested against each other, which is what
// keeps the cost near linear: bodies are few, volumes are many.
//
// What is sent, once per engine frame (frame step 3):
//   exits   pairs that stopped overlapping, then
//   enters  pairs that started, then
//   stays   pairs that went on,
// each group in order of the pair's (earlier, later) registration, never by
// address. A notification reaches every not yet destroyed component on the
// collider's object and, if it is another object, on its body's object, first
// for the earlier registered collider, then for the later one; each side is
// handed the other side's collider. Disabled components hear it too, so that a
// switched-off listener still learns that a body has left; objects being
// destroyed, and every object of a scene being unloaded, hear nothing.
//
// Switching off. Disabling a collider, deactivating its object or destroying it
// sends its exits at once, while both colliders still stand; so does disabling
// a Rigidbody for its colliders. Switched on again, the collider is a new one to
// the world: it re-enters at the next step. A body moved any distance between
// two steps leaves what it left and enters what it entered: there is no sweep.
// The one delay: a pair switched off while its own enter or stay is being sent
// gets its exit right after that notification has reached everybody (unless a
// collider of it is being destroyed: then the exit goes out at once and the
// rest of the enter or stay is dropped).
//
// Geometry is in Overlap.h; the broad phase is a uniform grid over x and z,
// rebuilt every step in buffers that keep their capacity, so a running game
// allocates nothing here per frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/Overlap.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

class TriggerWorld : public FrameSystem {
public:
    explicit TriggerWorld(Engine& engine);
    TriggerWorld(const TriggerWorld&) = delete;
    TriggerWorld& operator=(const TriggerWorld&) = delete;
    ~TriggerWorld() override;

    // The world hung on the engine, if any.
    static TriggerWorld* Of(Engine& engine);

    void Step(Engine& engine) override;

    // Side of a grid cell in scene units; pick it near the size of a typical
    // volume. Volumes spanning very many cells are tested against every body.
    float CellSize() const { return cellSize_; }
    void SetCellSize(float size);

    std::size_t ColliderCount() const;
    // Pairs announced with an enter and not yet left.
    std::size_t ContactCount() const;
    bool Touching(const Collider& a, const Collider& b) const;

private:
    friend class Collider;
    friend class Rigidbody;

    enum class Kind : std::uint8_t { Enter, Stay, Exit };

    struct Proxy {
        Collider* collider;
        Rigidbody* body;
        Bounds bounds;
        std::uint64_t id;
        bool trigger;
        bool big;
        bool skip;
    };
    struct Contact {
        std::uint64_t lo;
        std::uint64_t hi;
        Collider* a;  // the one registered first
        Collider* b;
        bool entered;
    };
    struct PendingExit {
        std::uint64_t lo;
        std::uint64_t hi;
        Collider* a;
        Collider* b;
        bool done;
    };
    struct Key {
        std::uint64_t lo;
        std::uint64_t hi;
    };
    struct Delivery {
        Collider* a;
        Collider* b;
        Rigidbody* bodyA;
        Rigidbody* bodyB;
        std::uint64_t lo;
        std::uint64_t hi;
        Kind kind;
        bool ended;  // the pair ended while this was being sent
        bool gone;   // a collider of the pair was destroyed: stop
    };
    struct CellEntry {
        std::int32_t proxy;
        std::int32_t cx;
        std::int32_t cz;
        std::uint32_t bucket;
        bool body;
        bool trigger;
    };

    // ---- called by colliders and bodies
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void Forget(Collider& collider);
    void RegisterBody(Rigidbody& body);
    void UnregisterBody(Rigidbody& body);
    void ForgetBody(Rigidbody& body);

    // ---- step
    void Compact();
    void RefreshAttachments();
    void BuildProxies();
    void FindPairs();
    void Consider(std::int32_t p, std::int32_t q, bool checkCell, std::int32_t cx, std::int32_t cz);
    void Merge();
    void Dispatch();

    // ---- notifications
    Rigidbody* FindBody(const Collider& collider) const;
    void MarkForReattach(GameObject& root);
    void EndContactsOf(std::uint64_t id, bool now);
    void Deliver(Kind kind, Collider* a, Collider* b, std::uint64_t lo, std::uint64_t hi);
    void DeliverSide(std::size_t delivery, bool sideB);
    void NotifyObject(std::size_t delivery, GameObject& target, bool sideB, bool viaBody);
    Delivery* InFlight(std::uint64_t lo, std::uint64_t hi);
    std::ptrdiff_t FindContact(std::uint64_t lo, std::uint64_t hi) const;
    void ReleaseLingering();

    Engine* engine_;
    float cellSize_ = 4.f;
    std::uint64_t nextId_ = 0;
    bool collidersDirty_ = false;

    std::vector<Collider*> colliders_;  // registration order; nullptr until compacted
    std::vector<Rigidbody*> bodies_;
    std::vector<Contact> contacts_;     // sorted by (lo, hi)

    // Per-step buffers, kept between steps for their capacity.
    std::vector<Proxy> proxies_;
    std::vector<Shape> shapes_;  // beside proxies_, read only past the bounds test
    std::vector<CellEntry> entries_;
    std::vector<CellEntry> sorted_;
    std::vector<std::uint32_t> bucketStart_;
    std::vector<std::int32_t> big_;
    std::vector<Contact> next_;
    std::vector<Contact> merged_;
    std::vector<PendingExit> exits_;
    std::vector<Key> enters_;
    std::vector<Key> stays_;

    std::vector<Delivery> deliveries_;  // a stack: notifications being sent
    // Left the world while a notification was being sent; they keep their
    // pointer to the world until it is over, so that their destruction can
    // still cancel what names them.
    std::vector<Collider*> lingering_;
    std::vector<Rigidbody*> lingeringBodies_;
};

}  // namespace engine
