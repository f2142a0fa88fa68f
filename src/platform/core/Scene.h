// A loaded scene: its objects, its name and build index.
//
// A scene is built first (objects and components created, nothing awake), then
// made live with Awaken(): from then on every active object's components run
// their creation step, OnEnable, and the frame loop. Objects created in a live
// scene wake at once. The per-scene container and loader build on this.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"

namespace engine {

class Engine;

class Scene {
public:
    Scene(Engine& engine, std::string name, std::int32_t buildIndex);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& Name() const { return name_; }
    std::int32_t BuildIndex() const { return buildIndex_; }
    Engine& engine() const { return *engine_; }
    bool IsLive() const { return live_; }
    // True while the scene destroys its objects on unload.
    bool IsUnloading() const { return tearingDown_; }

    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    // Root objects in creation order.
    std::vector<GameObject*> RootObjects() const;
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects_; }
    // A root object by name, or a path "Root/Child/Grandchild".
    GameObject* Find(std::string_view path) const;

    // Runs the creation step and OnEnable of every active object, in creation order.
    void Awaken();

    // Hands a root object and everything below it to `target` (the scene of
    // objects that survive scene loads). Both scenes must be live, or neither.
    void MoveRootObject(GameObject& root, Scene& target);

    // Arbitrary per-scene services (the dependency container, say) hang here.
    struct Extension {
        virtual ~Extension() = default;
    };
    template <class T>
    T* GetExtension() const {
        for (const auto& e : extensions_) {
            if (auto* typed = dynamic_cast<T*>(e.get())) return typed;
        }
        return nullptr;
    }
    template <class T>
    T& AddExtension(std::unique_ptr<T> extension) {
        T& ref = *extension;
        extensions_.push_back(std::move(extension));
        return ref;
    }

private:
    friend class Engine;
    friend class GameObject;

    void Remove(GameObject& object);
    void TearDown();

    Engine* engine_;
    std::string name_;
    std::int32_t buildIndex_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<std::unique_ptr<Extension>> extensions_;
    bool live_ = false;
    bool tearingDown_ = false;
};

}  // namespace engine
