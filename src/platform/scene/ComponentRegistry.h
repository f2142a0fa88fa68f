// The component registry: scene type names to factories, plus authoring rules.
//
// A scene file names each component by its registered type name; the loader
// creates it here and fills it through its Fields(). Names are the classes'
// own names ("ShelfStorage<CarriedWheat>" may be registered as
// "WheatShelfStorage" when the class has one; otherwise the C++ spelling).
//
// Registration is explicit: the engine's own components are registered by
// RegisterEngineComponents() (EngineComponents.h); the game's by
// RegisterGameComponents() (src/frame/GameComponents.h), which calls one
// registration function per game folder. A new component class is added to
// its folder's function; nothing registers itself behind your back.
//
// Authoring rules are checks and autofills that a level editor would apply
// when a scene is edited; here they run on every load and in
// `barnloop validate`, after fields and references are read and before the
// container is filled. A rule registered for a base class runs for every
// component derived from it. Rules run in registration order, per component in
// scene order.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/scene/SceneError.h"

namespace engine {

class GameObject;
class Scene;

// What an authoring rule sees of the component it checks.
class AuthoringContext {
public:
    AuthoringContext(Scene& scene, GameObject& object, std::string file, std::string componentName, SceneErrors& errors)
        : scene_(scene), object_(object), file_(std::move(file)), component_(std::move(componentName)), errors_(errors) {}

    Scene& scene() const { return scene_; }
    GameObject& gameObject() const { return object_; }
    // Reports a problem with one of the component's fields.
    void Error(std::string_view field, std::string message);

private:
    Scene& scene_;
    GameObject& object_;
    std::string file_;
    std::string component_;
    SceneErrors& errors_;
};

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    template <class T>
    void Register(std::string name) {
        static_assert(std::is_base_of_v<Component, T>);
        Register(std::move(name), typeid(T), [] { return std::unique_ptr<Component>(std::make_unique<T>()); });
    }
    // Throws std::logic_error when the name or the type is registered already.
    void Register(std::string name, std::type_index type, Factory factory);

    bool Contains(std::string_view name) const;
    std::unique_ptr<Component> Create(std::string_view name) const;
    // The registered name of the component's own class; empty when unregistered.
    std::string_view NameOf(const Component& component) const;
    // Sorted, for listings.
    std::vector<std::string> Names() const;

    template <class T>
    void AddRule(std::string description, std::function<void(T&, AuthoringContext&)> rule) {
        rules_.push_back({std::move(description), [rule = std::move(rule)](Component& c, AuthoringContext& context) {
                              if (auto* typed = dynamic_cast<T*>(&c)) rule(*typed, context);
                          }});
    }
    void RunRules(Component& component, AuthoringContext& context) const;
    std::size_t RuleCount() const { return rules_.size(); }

private:
    struct Entry {
        std::string name;
        Factory factory;
    };
    struct Rule {
        std::string description;
        std::function<void(Component&, AuthoringContext&)> apply;
    };

    std::unordered_map<std::string, Entry> byName_;
    std::unordered_map<std::type_index, std::string> byType_;
    std::vector<Rule> rules_;
};

}  // namespace engine
