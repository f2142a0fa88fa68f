// Copies an object tree into a scene, the way pools and Instantiate need it.
//
// The copy has the original's names, activity flags of the descendants,
// local transforms and components (made through the registry, fields copied
// through Fields()). References that point inside the original tree point at
// the matching part of the copy; references outside it are kept. The copy's
// root is left inactive, so nothing of it wakes before it is injected.
// Throws std::logic_error for a component whose class is not registered.
#pragma once

namespace engine {

class ComponentRegistry;
class GameObject;
class Scene;
class Transform;

GameObject& CopyObject(const ComponentRegistry& registry, GameObject& original, Scene& scene, Transform* parent);

}  // namespace engine
