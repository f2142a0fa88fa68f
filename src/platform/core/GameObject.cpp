/*
 * Carries activity changes down the object tree and on to the components. SetActive and
 * OnParentChanged both end in RefreshHierarchy, which works out the effective flag from the
 * object's own flag and its parent's, then refreshes this object's components before it goes on to
 * the children.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

std::string GameObject::Path() const {
    std::string path = name_;
    for (const Transform* t = transform_.Parent(); t; t = t->Parent()) path = t->gameObject().Name() + "/" + path;
    return path;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || destroyed_) return;
    activeSelf_ = active;
    RefreshHierarchy();
}

void GameObject::OnParentChanged() {
    if (!destroyed_) RefreshHierarchy();
}

void GameObject::RefreshHierarchy() {
    const Transform* parent = transform_.Parent();
    const bool inHierarchy = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
    // Children see this object only through its effective flag, so an unchanged one ends the walk:
    // switching on a child of an inactive parent refreshes nothing.
    if (inHierarchy == activeInHierarchy_) return;
    activeInHierarchy_ = inHierarchy;
    // Handlers may re-parent or (de)activate; re-check bounds every step.
    RefreshComponents();
    for (std::size_t i = 0; i < transform_.Children().size(); ++i) {
        transform_.Children()[i]->gameObject().RefreshHierarchy();
    }
}

void GameObject::RefreshComponents() {
    for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->RefreshLive();
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // The owner must be set before RefreshLive runs below.
    raw->object_ = this;
    components_.push_back(std::move(component));
    raw->RefreshLive();
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    Attach(std::move(component));
    return raw;
}

}  // namespace engine
