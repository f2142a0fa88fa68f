// A reference to a component that knows when its component is gone.
//
//   engine::Handle<Storage> target(storage);      // or Handle<Storage>{} for none
//   if (Storage* s = target.Get()) s->Push(item); // nullptr once it is gone
//
// A handle is the component's life record (its id: shared with the
// component's other handles and its event subscriptions, and outliving it)
// with the generation the component had when the handle was made. Get()
// answers nullptr once the component is destroyed, with its object or its
// scene, and once its object was handed out anew by a pool (every spawn starts
// a new generation): a customer's handle to a shelf, a worker's to its mover,
// a pooled customer kept by a queue, all see the difference between "the one
// I meant" and "a live object that happens to sit at the same address".
// Raw pointers stay for references that cannot outlive their target (scene
// fields between objects of one scene, a component's own parts).
#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Component.h"

namespace engine {

template <class T>
class Handle {
public:
    Handle() = default;
    explicit Handle(T* target) { Reset(target); }

    void Reset(T* target = nullptr) {
        target_ = target;
        life_.reset();
        generation_ = 0;
        if (!target) return;
        const std::shared_ptr<LifeRecord>& life = AsComponent(target)->Life();
        if (!life) {
            target_ = nullptr;  // already destroyed: no handle to it
            return;
        }
        life_ = life;
        generation_ = life->generation;
    }

    // The component, or nullptr when none was given, it was destroyed, or its
    // object was handed out again since.
    T* Get() const {
        const std::shared_ptr<LifeRecord> life = life_.lock();
        return life && life->generation == generation_ ? target_ : nullptr;
    }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Get(); }

    // Refers to the same component as it was when the handle was made (also
    // when that one is gone): what a list of handles is searched by.
    bool Refers(const T* target) const { return target && target == target_; }

private:
    static const Component* AsComponent(const T* target) {
        if constexpr (std::is_base_of_v<Component, T>) {
            return target;
        } else {
            return dynamic_cast<const Component*>(target);
        }
    }

    T* target_ = nullptr;
    std::weak_ptr<LifeRecord> life_;
    std::uint32_t generation_ = 0;
};

}  // namespace engine
