/*
 * Owns a scene's objects and takes them from creation through Awaken to TearDown. The list of
 * objects is flat and holds roots and descendants alike; the tree itself lives in the transforms,
 * so a root is recognised by its missing parent.
 */
#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace engine {

Scene::Scene(Engine& engine, std::string name, std::int32_t buildIndex)
    : engine_(&engine), name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() = default;

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& object = *objects_.back();
    if (parent) object.transform().SetParent(parent, false);
    return object;
}

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& o : objects_) {
        if (!o->transform().Parent() && !o->IsDestroyed()) roots.push_back(o.get());
    }
    return roots;
}

GameObject* Scene::Find(std::string_view path) const {
    const auto slash = path.find('/');
    // For "Root/Child" the slash is at 4, which gives "Root" here and "Child" below. Without a
    // slash, npos takes the whole path.
    const std::string_view rootName = path.substr(0, slash);
    for (const auto& o : objects_) {
        if (o->transform().Parent() || o->IsDestroyed() || o->Name() != rootName) continue;
        if (slash == std::string_view::npos) return o.get();
        // A root that lacks the rest of the path does not end the search, since another root may
        // carry the same name.
        if (Transform* t = o->transform().Find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

void Scene::Awaken() {
    if (live_) return;
    // Set before the walk, whose IsLive() test would otherwise skip the objects still in this
    // scene.
    live_ = true;
    // A creation step may hand its object to another scene (surviving loads),
    // which reorders objects_: walk a copy. What left for a live scene still
    // wakes (the children of a surviving object, say); waking twice is harmless.
    std::vector<GameObject*> order;
    order.reserve(objects_.size());
    for (const auto& o : objects_) order.push_back(o.get());
    for (GameObject* o : order) {
        if (!o->IsDestroyed() && o->ActiveInHierarchy() && o->scene_->IsLive()) o->RefreshComponents();
    }
}

void Scene::MoveRootObject(GameObject& root, Scene& target) {
    if (&root.scene() != this || root.transform().Parent() || &target == this) return;
    std::vector<std::unique_ptr<GameObject>> kept;
    for (auto& o : objects_) {
        // The list is flat, so each descendant has to be moved one by one; both scenes keep the
        // relative order.
        if (o->transform().IsChildOf(root.transform())) {
            o->scene_ = &target;
            target.objects_.push_back(std::move(o));
        } else {
            kept.push_back(std::move(o));
        }
    }
    objects_ = std::move(kept);
}

void Scene::Remove(GameObject& object) {
    if (tearingDown_) return;  // TearDown drops every object at once
    auto it = std::find_if(objects_.begin(), objects_.end(), [&](const auto& p) { return p.get() == &object; });
    if (it != objects_.end()) objects_.erase(it);
}

void Scene::TearDown() {
    tearingDown_ = true;
    for (GameObject* root : RootObjects()) engine_->DestroyNow(*root);
    objects_.clear();
    // Extensions go after the objects, so they still exist while the objects are being destroyed.
    extensions_.clear();
    live_ = false;
    tearingDown_ = false;
}

}  // namespace engine
