/*
 * Hands out reusable object copies and takes them back. all_ holds every copy made and inactive_
 * is a stack of the idle ones, so a copy is spawned when it is in the first but not the second.
 * Spawning activates before notifying; despawning notifies before deactivating.
 */
#include "platform/pool/ObjectPool.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace engine {

namespace {
// Looks at the object's own components only, not its children's, unlike Renew, which walks the
// whole tree.
void ForEachPoolable(GameObject& object, const std::function<void(IPoolable&)>& action) {
    for (std::size_t i = 0; i < object.Components().size(); ++i) {
        if (auto* poolable = dynamic_cast<IPoolable*>(object.Components()[i].get())) action(*poolable);
    }
}
}  // namespace

void ObjectPool::Renew(GameObject& object) {
    for (const auto& c : object.Components()) c->Renew();
    for (Transform* child : object.transform().Children()) Renew(child->gameObject());
}

ObjectPool::ObjectPool(Factory create, std::size_t initialSize) : create_(std::move(create)) {
    all_.reserve(initialSize);
    inactive_.reserve(initialSize);
    for (std::size_t i = 0; i < initialSize; ++i) inactive_.push_back(&Grow());
    // The first spawn takes the first copy made.
    std::reverse(inactive_.begin(), inactive_.end());
}

GameObject& ObjectPool::Grow() {
    GameObject& object = create_();
    object.SetActive(false);
    all_.push_back(&object);
    return object;
}

GameObject& ObjectPool::Spawn() {
    GameObject* object;
    if (!inactive_.empty()) {
        object = inactive_.back();
        // Popped before OnSpawned runs, so a nested Spawn gets a different copy.
        inactive_.pop_back();
    } else {
        object = &Grow();
    }
    // Handed out anew: handles to the object's last life go stale.
    Renew(*object);
    object->SetActive(true);
    ForEachPoolable(*object, [this](IPoolable& p) { p.OnSpawned(*this); });
    return *object;
}

bool ObjectPool::Owns(const GameObject& object) const {
    return std::find(all_.begin(), all_.end(), &object) != all_.end();
}

std::size_t ObjectPool::IndexOf(const GameObject& object) const {
    return static_cast<std::size_t>(std::find(all_.begin(), all_.end(), &object) - all_.begin());
}

bool ObjectPool::IsSpawned(const GameObject& object) const {
    // Without this, a foreign object, absent from inactive_, would count as spawned.
    if (!Owns(object)) return false;
    return std::find(inactive_.begin(), inactive_.end(), &object) == inactive_.end();
}

void ObjectPool::Despawn(GameObject& object) {
    // A second despawn would push the copy twice, and two later spawns would share it.
    if (!IsSpawned(object)) return;
    ForEachPoolable(object, [](IPoolable& p) { p.OnDespawned(); });
    object.SetActive(false);
    inactive_.push_back(&object);
}

}  // namespace engine
