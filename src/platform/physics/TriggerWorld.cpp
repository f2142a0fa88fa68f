/*
 * Turns the registered colliders into proxies with world bounds, finds candidate pairs through a
 * hashed grid over x and z, tests them exactly, and merges the sorted result with the previous
 * contacts to get exits, enters and stays. Contacts are keyed by registration ids, lower first,
 * and stay sorted by that key; the merge and the binary lookup rely on it. Handlers may change the
 * world while being told, so removal blanks slots instead of shifting them, deliveries sit on a
 * stack whose entries can be flagged, and leaving colliders keep their world pointer until that
 * stack is empty.
 */
#include "platform/physics/TriggerWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

namespace {

// A volume covering more cells than this is kept out of the grid.
constexpr float kMaxCellsPerAxis = 16.f;
// Cell coordinates stay far inside int32.
constexpr float kMaxCellCoordinate = 1.0e8f;

// Orders pairs by lower id, then higher id, so (2, 9) comes before (3, 1). Sorting, merging and
// lookup must share this one order.
bool KeyLess(std::uint64_t lo1, std::uint64_t hi1, std::uint64_t lo2, std::uint64_t hi2) {
    return lo1 < lo2 || (lo1 == lo2 && hi1 < hi2);
}

// One NaN or infinite component is enough to fail. Such a collider sits out the step, so its
// existing contacts end in Merge.
bool Finite(const Bounds& b) {
    return std::isfinite(b.min.x) && std::isfinite(b.min.y) && std::isfinite(b.min.z) && std::isfinite(b.max.x) &&
           std::isfinite(b.max.y) && std::isfinite(b.max.z);
}

// The casts make negative coordinates wrap in a defined way. Different cells can still share a
// bucket, so FindPairs compares the coordinates again.
std::uint32_t CellHash(std::int32_t cx, std::int32_t cz) {
    return static_cast<std::uint32_t>(cx) * 73856093u ^ static_cast<std::uint32_t>(cz) * 19349663u;
}

}  // namespace

TriggerWorld::TriggerWorld(Engine& engine) : engine_(&engine) {
    deliveries_.reserve(16);
    lingering_.reserve(16);
    lingeringBodies_.reserve(16);
    engine.SetSystem(FrameStage::Triggers, this);
    // Bodies first, so that the colliders find them.
    for (const auto& scene : engine.Scenes()) {
        for (const auto& object : scene->Objects()) {
            for (const auto& c : object->Components()) {
                if (auto* body = dynamic_cast<Rigidbody*>(c.get()); body && body->IsActiveAndEnabled()) RegisterBody(*body);
            }
        }
    }
    for (const auto& scene : engine.Scenes()) {
        for (const auto& object : scene->Objects()) {
            for (const auto& c : object->Components()) {
                if (auto* collider = dynamic_cast<Collider*>(c.get()); collider && collider->IsActiveAndEnabled()) Register(*collider);
            }
        }
    }
}

TriggerWorld::~TriggerWorld() {
    // Another system may have taken the stage since, and that one must stay.
    if (engine_->System(FrameStage::Triggers) == this) engine_->SetSystem(FrameStage::Triggers, nullptr);
    // Colliders and bodies that outlive the world must not call into it from their destructors, so
    // their pointers are cleared here. The null test covers slots blanked since the last Compact.
    auto drop = [](Collider* c) {
        if (!c) return;
        c->world_ = nullptr;
        c->slot_ = -1;
        c->attached_ = nullptr;
        c->contacts_ = 0;
    };
    for (Collider* c : colliders_) drop(c);
    for (Collider* c : lingering_) drop(c);
    for (Rigidbody* b : bodies_) {
        b->world_ = nullptr;
        b->registered_ = false;
    }
    for (Rigidbody* b : lingeringBodies_) b->world_ = nullptr;
}

TriggerWorld* TriggerWorld::Of(Engine& engine) { return dynamic_cast<TriggerWorld*>(engine.System(FrameStage::Triggers)); }

// FindPairs divides by the size, so zero, negative, NaN and infinite values are ignored and the
// old size stays.
void TriggerWorld::SetCellSize(float size) {
    if (std::isfinite(size) && size > 0.f) cellSize_ = size;
}

std::size_t TriggerWorld::ColliderCount() const {
    return static_cast<std::size_t>(std::count_if(colliders_.begin(), colliders_.end(), [](Collider* c) { return c; }));
}

std::size_t TriggerWorld::ContactCount() const {
    return static_cast<std::size_t>(std::count_if(contacts_.begin(), contacts_.end(), [](const Contact& c) { return c.entered; }));
}

// The ids are sorted into the contact key, so argument order does not matter. Inside a handler, a
// new pair whose enter has not begun yet still reads as not touching.
bool TriggerWorld::Touching(const Collider& a, const Collider& b) const {
    if (a.world_ != this || b.world_ != this || a.slot_ < 0 || b.slot_ < 0) return false;
    const std::ptrdiff_t i = FindContact(std::min(a.id_, b.id_), std::max(a.id_, b.id_));
    return i >= 0 && contacts_[static_cast<std::size_t>(i)].entered;
}

// ---- registration -------------------------------------------------------------

void TriggerWorld::Register(Collider& collider) {
    if (collider.slot_ >= 0) return;
    collider.world_ = this;
    // A fresh id on each registration, starting at 1. A collider switched off and on again
    // therefore sorts after those already present and cannot be mistaken for its former self in
    // pending keys.
    collider.id_ = ++nextId_;
    collider.slot_ = static_cast<std::int64_t>(colliders_.size());
    collider.contacts_ = 0;
    collider.attached_ = FindBody(collider);
    collider.parentSeen_ = collider.transform().Parent();
    collider.reattach_ = false;
    colliders_.push_back(&collider);
}

void TriggerWorld::Unregister(Collider& collider) {
    if (collider.slot_ < 0) return;
    // Blanked rather than erased: loops further up the call stack may be walking colliders_ by
    // index while a handler brings us here.
    colliders_[static_cast<std::size_t>(collider.slot_)] = nullptr;
    collider.slot_ = -1;
    collidersDirty_ = true;
    const std::uint64_t id = collider.id_;
    // Exits found by this step and not sent yet go out now, with both standing.
    for (std::size_t k = 0; k < exits_.size(); ++k) {
        if (exits_[k].done || (exits_[k].lo != id && exits_[k].hi != id)) continue;
        // Marked before sending, because a handler that switches off the other collider runs this
        // same loop and would send the exit twice.
        exits_[k].done = true;
        Deliver(Kind::Exit, exits_[k].a, exits_[k].b, exits_[k].lo, exits_[k].hi);
    }
    // A collider on its way out cannot wait for an enter being sent to finish:
    // once destroyed it could not be named in the exit.
    const bool leaving = collider.IsDestroyed() || collider.gameObject().IsDestroyed() || collider.scene().IsUnloading();
    EndContactsOf(id, leaving);
    if (collider.slot_ >= 0) return;  // switched on again by a handler
    collider.attached_ = nullptr;
    // A delivery on the stack may still name this collider, so it keeps its world pointer; should
    // it be destroyed before the stack empties, Forget can still cancel that delivery.
    if (deliveries_.empty()) collider.world_ = nullptr;
    else lingering_.push_back(&collider);
}

// The collider is being destroyed: whatever still names it is dropped silently.
// Normally it left the world in OnDisable and nothing names it any more.
void TriggerWorld::Forget(Collider& collider) {
    if (collider.slot_ >= 0) {
        colliders_[static_cast<std::size_t>(collider.slot_)] = nullptr;
        collider.slot_ = -1;
        collidersDirty_ = true;
    }
    const std::uint64_t id = collider.id_;
    for (const Contact& c : contacts_) {
        // Only the partner's count matters here, since the collider itself is going away. No
        // handler is called anywhere in this method.
        if (c.lo != id && c.hi != id) continue;
        (c.a == &collider ? c.b : c.a)->contacts_--;
    }
    std::erase_if(contacts_, [&](const Contact& c) { return c.lo == id || c.hi == id; });
    for (PendingExit& e : exits_) {
        if (e.lo == id || e.hi == id) e.done = true;
    }
    for (Delivery& d : deliveries_) {
        // Matched by address, not by id: a collider switched off and on during the delivery has a
        // new id but is still the object being named.
        if (d.a == &collider || d.b == &collider) d.gone = true;
    }
    std::erase(lingering_, &collider);
    collider.world_ = nullptr;
}

void TriggerWorld::RegisterBody(Rigidbody& body) {
    if (body.registered_) return;
    body.world_ = this;
    body.registered_ = true;
    bodies_.push_back(&body);
    // Attachments do not change here; the marked colliders look for their body again in the next
    // RefreshAttachments, which also ends contacts held under the old one.
    MarkForReattach(body.gameObject());
}

// Only colliders at or below a body can belong to it.
void TriggerWorld::MarkForReattach(GameObject& root) {
    // Descends through nested bodies as well. Colliders under those find the nearer body again and
    // keep their contacts. Unregistered colliders need no mark, since Register looks for the body
    // itself.
    for (const auto& c : root.Components()) {
        if (auto* collider = dynamic_cast<Collider*>(c.get()); collider && collider->slot_ >= 0 && collider->world_ == this) {
            collider->reattach_ = true;
        }
    }
    for (Transform* child : root.transform().Children()) MarkForReattach(child->gameObject());
}

void TriggerWorld::UnregisterBody(Rigidbody& body) {
    if (!body.registered_) return;
    // Cleared first, so that FindBody passes this body over and a nested call from a handler
    // returns at once.
    body.registered_ = false;
    std::erase(bodies_, &body);
    // The colliders' contacts end while they still belong to the body, so the
    // body's object hears the exits it heard the enters of.
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
        Collider* c = colliders_[i];
        if (!c || c->attached_ != &body) continue;
        EndContactsOf(c->id_, body.IsDestroyed());
        // The exit handlers may have switched this collider off or given it another body; then it
        // is no longer ours to detach.
        if (colliders_[i] != c || c->attached_ != &body) continue;
        c->attached_ = nullptr;
        c->reattach_ = true;  // a body further up may take it
    }
    // A handler may have enabled the body again, in which case it must keep its world pointer.
    if (body.registered_) return;
    if (deliveries_.empty()) body.world_ = nullptr;
    else lingeringBodies_.push_back(&body);
}

// Sends nothing, as the body is being destroyed. Its colliders stay registered and look for
// another body in the next step.
void TriggerWorld::ForgetBody(Rigidbody& body) {
    if (body.registered_) {
        body.registered_ = false;
        std::erase(bodies_, &body);
    }
    for (Collider* c : colliders_) {
        if (!c || c->attached_ != &body) continue;
        c->attached_ = nullptr;
        c->reattach_ = true;
    }
    for (Delivery& d : deliveries_) {
        // A null body makes NotifyObject stop telling the body's object, while the collider's own
        // object is still told.
        if (d.bodyA == &body) d.bodyA = nullptr;
        if (d.bodyB == &body) d.bodyB = nullptr;
    }
    std::erase(lingeringBodies_, &body);
    body.world_ = nullptr;
}

// Starts at the collider's own object and climbs, so the nearest registered body wins. A disabled
// body is passed over, which lets one further up take the collider.
Rigidbody* TriggerWorld::FindBody(const Collider& collider) const {
    for (const Transform* t = &collider.transform(); t; t = t->Parent()) {
        for (const auto& c : t->gameObject().Components()) {
            if (auto* body = dynamic_cast<Rigidbody*>(c.get()); body && body->registered_ && body->world_ == this) return body;
        }
    }
    return nullptr;
}

// ---- the step -----------------------------------------------------------------

void TriggerWorld::Step(Engine&) {
    // The order matters. Refreshing may run exit handlers that blank slots, so Compact comes after
    // it, and BuildProxies then dereferences every slot without a null test. Merge needs next_
    // sorted like contacts_.
    RefreshAttachments();
    Compact();
    BuildProxies();
    FindPairs();
    std::sort(next_.begin(), next_.end(), [](const Contact& x, const Contact& y) { return KeyLess(x.lo, x.hi, y.lo, y.hi); });
    Merge();
    Dispatch();
}

// Slides the survivors down without changing their order and rewrites their slots: [A, null, C]
// becomes A in slot 0 and C in slot 1.
void TriggerWorld::Compact() {
    if (!collidersDirty_) return;
    std::size_t kept = 0;
    for (Collider* c : colliders_) {
        if (!c) continue;
        c->slot_ = static_cast<std::int64_t>(kept);
        colliders_[kept++] = c;
    }
    colliders_.resize(kept);
    collidersDirty_ = false;
}

// A collider whose body changed ends its contacts under the old body first;
// the pairs come back with an enter under the new one.
void TriggerWorld::RefreshAttachments() {
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
        Collider* c = colliders_[i];
        if (!c) continue;
        const Transform* parent = c->transform().Parent();
        if (!c->reattach_ && parent == c->parentSeen_) continue;
        c->parentSeen_ = parent;
        c->reattach_ = false;
        Rigidbody* body = FindBody(*c);
        if (body == c->attached_) continue;
        if (c->contacts_ > 0) {
            EndContactsOf(c->id_, false);
            // The exit handlers may have switched the collider off, or moved it or its bodies, so
            // both the slot and the body are looked up afresh.
            if (colliders_[i] != c) continue;
            body = FindBody(*c);
        }
        c->attached_ = body;
    }
}

void TriggerWorld::BuildProxies() {
    proxies_.clear();
    shapes_.resize(colliders_.size());
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
        Collider* c = colliders_[i];
        c->WorldShape(shapes_[i]);
        Proxy p;
        p.collider = c;
        p.body = c->attached_;
        p.bounds = BoundsOf(shapes_[i]);
        p.id = c->id_;
        p.trigger = c->IsTrigger();
        p.big = false;
        // A skipped collider still gets a proxy, which keeps one index valid across colliders_,
        // shapes_ and proxies_.
        p.skip = !Finite(p.bounds);
        proxies_.push_back(p);
    }
}

void TriggerWorld::FindPairs() {
    next_.clear();
    entries_.clear();
    big_.clear();
    const float inv = 1.f / cellSize_;
    for (std::size_t i = 0; i < proxies_.size(); ++i) {
        Proxy& p = proxies_[i];
        if (p.skip) continue;
        // Rounds down rather than toward zero, so cells left of the origin keep their full width.
        // With cell size 4, x from -1 to 5 covers cells -1, 0 and 1.
        const float x0 = std::floor(p.bounds.min.x * inv);
        const float x1 = std::floor(p.bounds.max.x * inv);
        const float z0 = std::floor(p.bounds.min.z * inv);
        const float z1 = std::floor(p.bounds.max.z * inv);
        const bool outside = std::fabs(x0) > kMaxCellCoordinate || std::fabs(x1) > kMaxCellCoordinate ||
                             std::fabs(z0) > kMaxCellCoordinate || std::fabs(z1) > kMaxCellCoordinate;
        // Tested before the casts below, which would be undefined for values outside int32. A span
        // of 16 cells has a difference of 15 and stays in the grid; 17 cells make the volume big.
        if (outside || x1 - x0 >= kMaxCellsPerAxis || z1 - z0 >= kMaxCellsPerAxis) {
            p.big = true;
            big_.push_back(static_cast<std::int32_t>(i));
            continue;
        }
        for (auto cx = static_cast<std::int32_t>(x0); cx <= static_cast<std::int32_t>(x1); ++cx) {
            for (auto cz = static_cast<std::int32_t>(z0); cz <= static_cast<std::int32_t>(z1); ++cz) {
                // Height plays no part in the grid; volumes stacked in one column are separated by
                // the bounds test in Consider.
                entries_.push_back({static_cast<std::int32_t>(i), cx, cz, 0u, p.body != nullptr, p.trigger});
            }
        }
    }

    // Counting sort of the entries into hash buckets; two buckets per entry
    // keep unrelated cells from sharing one.
    std::size_t buckets = 256;
    while (buckets < 2 * entries_.size()) buckets <<= 1;
    // The bucket count is a power of two, so masking replaces a modulo: 200 entries need at least
    // 400 buckets and get 512.
    const std::uint32_t mask = static_cast<std::uint32_t>(buckets - 1);
    bucketStart_.assign(buckets + 1, 0);
    for (CellEntry& e : entries_) {
        e.bucket = CellHash(e.cx, e.cz) & mask;
        // Counted one place up, so the running sum turns counts into start positions: counts 2, 0,
        // 3 become starts 0, 2, 2 and the end 5.
        ++bucketStart_[e.bucket + 1];
    }
    for (std::size_t b = 0; b < buckets; ++b) bucketStart_[b + 1] += bucketStart_[b];
    sorted_.resize(entries_.size());
    // Each placement advances its bucket's start, so afterwards bucketStart_ no longer holds
    // starts. The pair loop below finds bucket ends by comparing neighbours instead.
    for (const CellEntry& e : entries_) sorted_[bucketStart_[e.bucket]++] = e;

    const std::size_t count = sorted_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const CellEntry& ei = sorted_[i];
        for (std::size_t j = i + 1; j < count && sorted_[j].bucket == ei.bucket; ++j) {
            const CellEntry& ej = sorted_[j];
            // Uses the flags copied into the entries to reject most useless pairs without loading
            // their proxies.
            if ((!ei.body && !ej.body) || (!ei.trigger && !ej.trigger)) continue;
            if (ei.cx != ej.cx || ei.cz != ej.cz) continue;
            Consider(ei.proxy, ej.proxy, true, ei.cx, ei.cz);
        }
    }

    for (std::int32_t o : big_) {
        for (std::size_t q = 0; q < proxies_.size(); ++q) {
            const auto qi = static_cast<std::int32_t>(q);
            // Two big volumes meet only when o is the lower index: 2 and 5 are considered from 2
            // and passed over from 5.
            if (qi == o || proxies_[q].skip || (proxies_[q].big && qi < o)) continue;
            Consider(o, qi, false, 0, 0);
        }
    }
}

// A pair shared by several cells is kept only in the cell holding the low
// corner of the two bounds' intersection.
void TriggerWorld::Consider(std::int32_t pi, std::int32_t qi, bool checkCell, std::int32_t cx, std::int32_t cz) {
    const Proxy& p = proxies_[static_cast<std::size_t>(pi)];
    const Proxy& q = proxies_[static_cast<std::size_t>(qi)];
    // Big volumes arrive here unfiltered, so the trigger and body rules are tested again for them.
    if (!p.trigger && !q.trigger) return;
    if (!p.body && !q.body) return;
    if (p.body && p.body == q.body) return;
    if (checkCell) {
        const float inv = 1.f / cellSize_;
        // With cell size 4, x ranges 3 to 9 and 5 to 12 share cells 1 and 2; the larger minimum is
        // 5, so only cell 1 keeps the pair. The arithmetic must match FindPairs, or rounding could
        // pick a cell the pair does not share.
        const auto rx = static_cast<std::int32_t>(std::floor(std::max(p.bounds.min.x, q.bounds.min.x) * inv));
        const auto rz = static_cast<std::int32_t>(std::floor(std::max(p.bounds.min.z, q.bounds.min.z) * inv));
        if (rx != cx || rz != cz) return;
    }
    if (!p.bounds.Intersects(q.bounds)) return;
    if (!Overlaps(shapes_[static_cast<std::size_t>(pi)], shapes_[static_cast<std::size_t>(qi)])) return;
    // Lower id first gives the pair one key whichever way it was found. The entered flag starts
    // false and is carried over in Merge.
    if (p.id < q.id) next_.push_back({p.id, q.id, p.collider, q.collider, false});
    else next_.push_back({q.id, p.id, q.collider, p.collider, false});
}

// Walks two sorted lists side by side. Old (1,2), (1,4) against new (1,4), (3,5) gives an exit for
// (1,2), a stay for (1,4) and an enter for (3,5). No handler runs here; the results are only
// queued.
void TriggerWorld::Merge() {
    merged_.clear();
    exits_.clear();
    enters_.clear();
    stays_.clear();
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < contacts_.size() || j < next_.size()) {
        const bool takeOld = j == next_.size() ||
                             (i < contacts_.size() && KeyLess(contacts_[i].lo, contacts_[i].hi, next_[j].lo, next_[j].hi));
        const bool takeNew = i == contacts_.size() ||
                             (j < next_.size() && KeyLess(next_[j].lo, next_[j].hi, contacts_[i].lo, contacts_[i].hi));
        if (takeOld) {
            const Contact& c = contacts_[i++];
            c.a->contacts_--;
            c.b->contacts_--;
            // A pair that was never announced leaves without an exit.
            if (c.entered) exits_.push_back({c.lo, c.hi, c.a, c.b, false});
        } else if (takeNew) {
            Contact c = next_[j++];
            c.a->contacts_++;
            c.b->contacts_++;
            merged_.push_back(c);
            enters_.push_back({c.lo, c.hi});
        } else {
            Contact c = next_[j++];
            // The flag survives from the old contact, so an overlap whose enter has not been sent
            // is queued as an enter again, not as a stay.
            c.entered = contacts_[i++].entered;
            merged_.push_back(c);
            if (c.entered) stays_.push_back({c.lo, c.hi});
            else enters_.push_back({c.lo, c.hi});
        }
    }
    // merged_ was filled in key order, so contacts_ stays sorted; the old storage is reused in the
    // next step.
    contacts_.swap(merged_);
}

void TriggerWorld::Dispatch() {
    for (std::size_t k = 0; k < exits_.size(); ++k) {
        // Unregister may have sent this exit already, or Forget cancelled it.
        if (exits_[k].done) continue;
        exits_[k].done = true;
        Deliver(Kind::Exit, exits_[k].a, exits_[k].b, exits_[k].lo, exits_[k].hi);
    }
    for (std::size_t k = 0; k < enters_.size(); ++k) {
        // Looked up by key each time, because an earlier handler may have erased contacts and
        // shifted the rest.
        const std::ptrdiff_t i = FindContact(enters_[k].lo, enters_[k].hi);
        if (i < 0) continue;
        Contact& c = contacts_[static_cast<std::size_t>(i)];
        if (c.entered) continue;
        // Set before sending: EndContactsOf sends exits only for entered pairs, so a handler that
        // ends the pair during its own enter still causes an exit.
        c.entered = true;
        Deliver(Kind::Enter, c.a, c.b, c.lo, c.hi);
    }
    for (std::size_t k = 0; k < stays_.size(); ++k) {
        const std::ptrdiff_t i = FindContact(stays_[k].lo, stays_[k].hi);
        if (i < 0) continue;
        const Contact& c = contacts_[static_cast<std::size_t>(i)];
        if (c.entered) Deliver(Kind::Stay, c.a, c.b, c.lo, c.hi);
    }
    exits_.clear();
    enters_.clear();
    stays_.clear();
}

// ---- notifications ------------------------------------------------------------

std::ptrdiff_t TriggerWorld::FindContact(std::uint64_t lo, std::uint64_t hi) const {
    // Binary search, valid only while contacts_ is sorted. The index returned holds until the list
    // next changes, so callers must not keep it across a handler.
    auto it = std::lower_bound(contacts_.begin(), contacts_.end(), Key{lo, hi},
                               [](const Contact& c, const Key& k) { return KeyLess(c.lo, c.hi, k.lo, k.hi); });
    if (it == contacts_.end() || it->lo != lo || it->hi != hi) return -1;
    return it - contacts_.begin();
}

// One contact at a time, so that the list is whole whenever a handler runs.
void TriggerWorld::EndContactsOf(std::uint64_t id, bool now) {
    for (;;) {
        auto it = std::find_if(contacts_.begin(), contacts_.end(), [&](const Contact& c) { return c.lo == id || c.hi == id; });
        if (it == contacts_.end()) return;
        // Copied, because the erase invalidates the iterator and the handlers below may change the
        // list. For the same reason each round searches from the start.
        const Contact c = *it;
        contacts_.erase(it);
        c.a->contacts_--;
        c.b->contacts_--;
        if (!c.entered) continue;
        // Without now, the enter or stay runs to its end and Deliver sends the exit afterwards.
        // With now, that delivery is cut short and the exit goes out below.
        if (Delivery* sending = InFlight(c.lo, c.hi)) {
            if (!now) {
                sending->ended = true;
                continue;
            }
            sending->gone = true;
        }
        Deliver(Kind::Exit, c.a, c.b, c.lo, c.hi);
    }
}

// The pointer goes stale once the stack grows, so it must be used before the next Deliver.
TriggerWorld::Delivery* TriggerWorld::InFlight(std::uint64_t lo, std::uint64_t hi) {
    for (Delivery& d : deliveries_) {
        if (d.kind != Kind::Exit && d.lo == lo && d.hi == hi && !d.gone) return &d;
    }
    return nullptr;
}

void TriggerWorld::Deliver(Kind kind, Collider* a, Collider* b, std::uint64_t lo, std::uint64_t hi) {
    // The bodies are recorded at the start, so a change of attachment by a handler does not alter
    // who hears the rest. Nested deliveries can reallocate the stack, hence the index instead of a
    // reference.
    deliveries_.push_back({a, b, a->attached_, b->attached_, lo, hi, kind, false, false});
    const std::size_t me = deliveries_.size() - 1;
    DeliverSide(me, false);
    DeliverSide(me, true);
    const Delivery done = deliveries_[me];
    deliveries_.pop_back();
    // Sent after the pop, so the postponed exit follows the finished notification instead of
    // nesting inside it.
    if (done.kind != Kind::Exit && done.ended && !done.gone) Deliver(Kind::Exit, done.a, done.b, done.lo, done.hi);
    if (deliveries_.empty()) ReleaseLingering();
}

void TriggerWorld::DeliverSide(std::size_t delivery, bool sideB) {
    if (deliveries_[delivery].gone) return;
    Collider* self = sideB ? deliveries_[delivery].b : deliveries_[delivery].a;
    GameObject& own = self->gameObject();
    NotifyObject(delivery, own, sideB, false);
    const Delivery& d = deliveries_[delivery];
    if (d.gone) return;
    Rigidbody* body = sideB ? d.bodyB : d.bodyA;
    // A body on the collider's own object was already reached by the first call; telling it again
    // would double the notification.
    if (body && &body->gameObject() != &own) NotifyObject(delivery, body->gameObject(), sideB, true);
}

// Indexes are re-read after every call: a handler may add components, switch
// colliders off, or (unloading a scene) destroy the very objects being told.
void TriggerWorld::NotifyObject(std::size_t delivery, GameObject& target, bool sideB, bool viaBody) {
    for (std::size_t i = 0;; ++i) {
        const Delivery& d = deliveries_[delivery];
        if (d.gone) return;
        // Must come before target is touched: when the body has been destroyed its object may be
        // gone too, and ForgetBody has nulled the pointer.
        if (viaBody && !(sideB ? d.bodyB : d.bodyA)) return;
        if (target.IsDestroyed() || target.scene().IsUnloading()) return;
        const auto& components = target.Components();
        // The size is read afresh, so components a handler appends are told as well.
        if (i >= components.size()) return;
        Component* c = components[i].get();
        if (c->IsDestroyed()) continue;
        Collider& other = sideB ? *d.a : *d.b;
        switch (d.kind) {
        case Kind::Enter: c->OnTriggerEnter(other); break;
        case Kind::Stay: c->OnTriggerStay(other); break;
        case Kind::Exit: c->OnTriggerExit(other); break;
        }
    }
}

void TriggerWorld::ReleaseLingering() {
    for (Collider* c : lingering_) {
        // A collider enabled again in the meantime has a slot and must keep its world; the same
        // holds for registered bodies below.
        if (c->slot_ < 0) c->world_ = nullptr;
    }
    lingering_.clear();
    for (Rigidbody* b : lingeringBodies_) {
        if (!b->registered_) b->world_ = nullptr;
    }
    lingeringBodies_.clear();
}

}  // namespace engine
