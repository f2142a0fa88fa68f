/*
 * Maps each type to one binding and hands out its instance, making it on first request. bindings_
 * owns the bindings in binding order and byType_ points into it. A maker receives the container
 * and may resolve other types, so creation recurses through Get and Make. Copies of scene objects,
 * pooled ones included, go through InstantiateInactive, which injects them.
 */
#include "platform/container/Container.h"

#include "platform/core/GameObject.h"
#include "platform/scene/CopyObject.h"

namespace engine {

Container::Container(Scene& scene, const ComponentRegistry& registry) : scene_(&scene), registry_(&registry) {}

Container::~Container() {
    // Later bindings may use earlier ones: drop them newest first.
    while (!bindings_.empty()) bindings_.pop_back();
}

Container* Container::Of(const Scene& scene) { return scene.GetExtension<Container>(); }

void Container::Add(std::type_index type, const std::string& name, void* instance, std::shared_ptr<void> owned,
                    MakeFn make, bool nonLazy) {
    // Checked before either collection changes, so a refused duplicate leaves the first binding
    // intact.
    if (byType_.contains(type)) throw ContainerError(name + " is bound twice");
    auto binding = std::make_unique<Binding>(Binding{type, name, instance, std::move(owned), std::move(make), nonLazy});
    byType_.emplace(type, binding.get());
    bindings_.push_back(std::move(binding));
}

void* Container::Get(std::type_index type, const std::string& name, bool required) {
    auto it = byType_.find(type);
    if (it == byType_.end()) {
        if (required) throw ContainerError("nothing is bound for " + name);
        return nullptr;
    }
    Binding& binding = *it->second;
    return binding.instance ? binding.instance : Make(binding);
}

void* Container::Make(Binding& binding) {
    // Catches cycles: if making A resolves B and making B resolves A, the second request for A
    // finds the flag set and throws instead of recursing without end.
    if (binding.making) throw ContainerError(binding.typeName + " needs itself to be made");
    binding.making = true;
    std::shared_ptr<void> made;
    try {
        made = binding.make(*this);
    } catch (...) {
        // Cleared on failure too, so a later request runs the maker again rather than reporting a
        // false cycle.
        binding.making = false;
        throw;
    }
    binding.making = false;
    if (!made) throw ContainerError("making " + binding.typeName + " gave nothing");
    binding.owned = std::move(made);
    // Maker converts from shared_ptr<T>, so this is the address of the T itself and Resolve<T> can
    // cast it straight back, even if the made object is of a derived class.
    binding.instance = binding.owned.get();
    return binding.instance;
}

void Container::CreateNonLazy() {
    // Making one binding may add none, but index rather than iterate to stay safe.
    for (std::size_t i = 0; i < bindings_.size(); ++i) {
        // The reference stays valid if bindings_ grows, because the vector holds pointers to the
        // bindings.
        Binding& binding = *bindings_[i];
        // An earlier maker may already have resolved this one, hence the instance check.
        if (binding.nonLazy && !binding.instance) Make(binding);
    }
}

void Container::Inject(GameObject& root) {
    for (std::size_t i = 0; i < root.Components().size(); ++i) root.Components()[i]->Inject(*this);
    for (std::size_t i = 0; i < root.transform().ChildCount(); ++i) Inject(root.transform().GetChild(i)->gameObject());
}

GameObject& Container::InstantiateInactive(GameObject& original, Transform* parent) {
    GameObject& copy = CopyObject(*registry_, original, *scene_, parent);
    // Done while the copy is inactive, so Awake finds its dependencies in place once the copy is
    // activated.
    Inject(copy);
    return copy;
}

GameObject& Container::Instantiate(GameObject& original, Transform* parent) {
    GameObject& copy = InstantiateInactive(original, parent);
    copy.SetActive(original.ActiveSelf());
    return copy;
}

GameObject& Container::Group(const std::string& name) {
    if (GameObject* found = scene_->Find(name)) return *found;
    return scene_->CreateObject(name);
}

ObjectPool& Container::CreatePool(GameObject& original, std::size_t initialSize, Transform* parent) {
    GameObject* templ = &original;
    auto pool = std::make_unique<ObjectPool>(
        [this, templ, parent]() -> GameObject& { return InstantiateInactive(*templ, parent); }, initialSize);
    // pools_ is declared before bindings_ and so is destroyed after it; factories bound over a
    // pool go first.
    pools_.push_back(std::move(pool));
    return *pools_.back();
}

}  // namespace engine
