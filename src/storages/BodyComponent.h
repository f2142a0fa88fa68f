// What a body touching a trigger volume carries: the component on the
// touching collider's object, else on the object of the rigidbody it belongs to.
#pragma once

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

template <class T>
T* BodyComponent(engine::Collider& other) {
    if (T* own = other.gameObject().GetComponent<T>()) return own;
    if (engine::Rigidbody* body = other.AttachedRigidbody()) return body->gameObject().GetComponent<T>();
    return nullptr;
}
