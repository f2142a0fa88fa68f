// Finding components in the running scenes without touching the heap, for
// code that runs every frame (the client's input and HUD).
#pragma once

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace client {

// Calls fn(T&) for each T of an object active in the hierarchy, scene by
// scene in load order, objects in creation order; stops when fn returns false.
template <class T, class Fn>
void ForEachActive(const engine::Engine& engine, Fn&& fn) {
    for (const auto& scene : engine.Scenes()) {
        for (const auto& object : scene->Objects()) {
            if (!object->ActiveInHierarchy()) continue;
            if (T* found = object->template GetComponent<T>(); found && !fn(*found)) return;
        }
    }
}

}  // namespace client
