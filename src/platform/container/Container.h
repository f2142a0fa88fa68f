// The per-scene dependency container.
//
// One container hangs on every loaded scene (Container::Of(scene)). When a
// scene loads, in this order:
//   1. every Installer component of the scene, in scene order, binds what it
//      provides (InstallBindings);
//   2. non-lazy bindings are created, in binding order (pools pre-create
//      their copies here, after every installer has bound what copies need);
//   3. every component of the scene gets Inject(container), in scene order;
//   4. the scene goes live: creation steps (Awake), OnEnable, then Start.
//
// How a component receives its dependencies (C++ has no reflection, so each
// component says it itself): override Component::Inject and call your own
// Constructor with what you resolve:
//
//   class PlayerGatherer : public BaseGatherer {
//   public:
//       void Constructor(BaseCarriedObject::Factory<CarriedMoney>& moneyFactory);
//       void Inject(engine::Container& c) override {
//           BaseGatherer::Inject(c);   // when the base injects too
//           Constructor(c.Resolve<BaseCarriedObject::Factory<CarriedMoney>>());
//       }
//   };
//
// Kinds of binding:
//   BindInstance<T>(object)   Resolve<T>() hands out that object (a scene component, say)
//   BindSingle<T>()           created by the container once per scene, on first use, owned by it
//   BindSingle<T>(make)       the same, built by `make(container)`
//   BindNonLazy<T>(make)      like BindSingle, but created in step 2 even if nobody asks
//   BindOwned<T>(instance)    an instance the container takes ownership of
// Factories backed by pools: CreatePool() inside a BindNonLazy maker, so the
// copies are pre-created in step 2, e.g.
//   c.BindNonLazy<BaseCarriedObject::Factory<CarriedWheat>>([&templ](engine::Container& c) {
//       return std::make_unique<BaseCarriedObject::Factory<CarriedWheat>>(c.CreatePool(templ, 20, parent));
//   });
// T may be a base class or interface of the bound object. Binding one type
// twice, and resolving a type nobody bound, throw ContainerError; the scene
// loader turns that into a scene error naming the object and component.
//
// Objects made after loading go through the container so they are injected
// too: Instantiate() copies an object (or a prefab template) into the scene,
// injects its components and activates it; InstantiateInactive() leaves it
// inactive (what pools want).
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/pool/ObjectPool.h"
#include "platform/scene/TypeName.h"

namespace engine {

class ComponentRegistry;
class GameObject;
class Transform;

class ContainerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Container : public Scene::Extension {
public:
    // The registry is what copies of objects are made with.
    Container(Scene& scene, const ComponentRegistry& registry);
    ~Container() override;

    // The container of `scene`, or nullptr.
    static Container* Of(const Scene& scene);

    Scene& scene() const { return *scene_; }
    const ComponentRegistry& Registry() const { return *registry_; }

    // ---- binding
    template <class T>
    void BindInstance(T& instance) {
        Add(typeid(T), TypeName<T>(), static_cast<void*>(&instance), nullptr, {}, false);
    }
    template <class T>
    void BindOwned(std::unique_ptr<T> instance) {
        std::shared_ptr<T> shared(std::move(instance));
        void* raw = shared.get();
        Add(typeid(T), TypeName<T>(), raw, std::move(shared), {}, false);
    }
    template <class T>
    void BindSingle() {
        BindSingle<T>([](Container&) { return std::make_unique<T>(); });
    }
    template <class T, class Make>
    void BindSingle(Make make) {
        Add(typeid(T), TypeName<T>(), nullptr, nullptr, Maker<T>(std::move(make)), false);
    }
    template <class T, class Make>
    void BindNonLazy(Make make) {
        Add(typeid(T), TypeName<T>(), nullptr, nullptr, Maker<T>(std::move(make)), true);
    }

    // ---- resolving
    template <class T>
    T& Resolve() {
        return *static_cast<T*>(Get(typeid(T), TypeName<T>(), true));
    }
    template <class T>
    T* TryResolve() {
        return static_cast<T*>(Get(typeid(T), TypeName<T>(), false));
    }
    template <class T>
    bool HasBinding() const {
        return byType_.contains(typeid(T));
    }
    std::size_t BindingCount() const { return bindings_.size(); }

    // Step 2 of the load: creates the non-lazy bindings in binding order.
    void CreateNonLazy();

    // ---- injection and copies
    // Injects every component of `root` and of its descendants, parents first.
    void Inject(GameObject& root);
    // A copy of `original` (any object, a prefab template included) made in
    // this scene under `parent`, injected, and left inactive.
    GameObject& InstantiateInactive(GameObject& original, Transform* parent);
    // The same, then active as the original is.
    GameObject& Instantiate(GameObject& original, Transform* parent);

    // The object at path `name`, or a new empty root object of that name.
    GameObject& Group(const std::string& name);

    // A pool of copies of `original` made under `parent`, each injected; owned
    // by the container, so it lives as long as the scene. Bind a factory over it.
    ObjectPool& CreatePool(GameObject& original, std::size_t initialSize, Transform* parent);
    std::size_t PoolCount() const { return pools_.size(); }
    const std::vector<std::unique_ptr<ObjectPool>>& Pools() const { return pools_; }

private:
    using MakeFn = std::function<std::shared_ptr<void>(Container&)>;
    struct Binding {
        std::type_index type;
        std::string typeName;
        void* instance = nullptr;
        std::shared_ptr<void> owned;
        MakeFn make;
        bool nonLazy = false;
        bool making = false;
    };

    template <class T, class Make>
    static MakeFn Maker(Make make) {
        return [make = std::move(make)](Container& c) -> std::shared_ptr<void> {
            std::shared_ptr<T> made(make(c));
            return made;
        };
    }

    void Add(std::type_index type, const std::string& name, void* instance, std::shared_ptr<void> owned, MakeFn make,
             bool nonLazy);
    void* Get(std::type_index type, const std::string& name, bool required);
    void* Make(Binding& binding);

    Scene* scene_;
    const ComponentRegistry* registry_;
    std::vector<std::unique_ptr<ObjectPool>> pools_;
    std::vector<std::unique_ptr<Binding>> bindings_;  // binding order
    std::unordered_map<std::type_index, Binding*> byType_;
};

}  // namespace engine
