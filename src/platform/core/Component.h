// The base of every piece of game logic attached to a scene object.
//
// Life cycle, driven by the scene and the engine:
//   Awake      the creation step: once, when the object is first active in a
//              live scene (after the container has injected dependencies)
//   OnEnable   each time the component becomes active and enabled
//   Start      once, before the first Update after it was first enabled
//   Update, LateUpdate   every frame while active and enabled
//   OnDisable  each time it stops being active and enabled; stops its routines
//   OnDestroy  once, when the component or its object is destroyed
//
// Trigger notifications (OnTriggerEnter/Stay/Exit) name the other body's
// collider; they reach the components of both bodies.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/routines/Routine.h"

namespace engine {

class Collider;
class Container;
class Engine;
class FieldVisitor;
class GameObject;
class Scene;
class Transform;

// What outlives a component to tell whether it still stands (the record is
// gone once it is destroyed) and whether its pooled object was handed out
// anew since (the generation). Handles (Handle.h) and event subscriptions hold
// it weakly.
struct LifeRecord {
    std::uint32_t generation = 0;
};

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject& gameObject() const { return *object_; }
    Transform& transform() const;
    Scene& scene() const;
    Engine& engine() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and on an object active in the hierarchy of a live scene.
    bool IsActiveAndEnabled() const { return live_; }
    // Set once OnDestroy has run (or is running); such a component hears nothing more.
    bool IsDestroyed() const { return destroyed_; }
    // The component's life record, made when first asked for; empty once the
    // component is destroyed. Handles and event subscriptions watch it.
    const std::shared_ptr<LifeRecord>& Life() const;

    // Runs a routine on this component. Refused (empty handle) while the
    // component is not active and enabled.
    RoutineHandle StartCoroutine(Routine routine);
    // Stores the handle in `slot` before the routine's first step; see
    // RoutineScheduler::Start. For owners that keep one handle per process.
    RoutineHandle StartCoroutine(Routine routine, RoutineHandle& slot);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    // The component's scene fields, under their scene names; see the scene loader.
    virtual void Fields(FieldVisitor&) {}
    // Receives the scene's dependencies before the creation step: override it
    // and call your own Constructor(container.Resolve<A>(), ...). See Container.h.
    virtual void Inject(Container&) {}
    // The names of the record files this component keeps in the data
    // directory, as it will name them (none by default). The scene loader
    // refuses a scene in which two components would share one, or in which one
    // cannot be a record file (see RecordFileNameProblem).
    virtual std::vector<std::string> RecordFileNames() const { return {}; }

    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class Scene;
    friend class Engine;
    friend class RoutineScheduler;
    friend class ObjectPool;

    void RefreshLive();
    // Its pooled object is handed out again: handles made before go stale.
    void Renew() {
        if (life_) ++life_->generation;
    }

    GameObject* object_ = nullptr;
    RoutineTask* routines_ = nullptr;
    std::int64_t updateSlot_ = -1;
    bool enabled_ = true;
    bool live_ = false;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyPending_ = false;
    bool destroyed_ = false;
    mutable std::shared_ptr<LifeRecord> life_;
};

}  // namespace engine
