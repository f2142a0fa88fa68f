// Walkable floor for the navigation mesh: a box in the object's local space
// (Center, Size) whose upward-facing faces become floor. A Size with zero height is a
// plane: only its top face counts. See NavigationWorld.h for how the mesh is kept.
#pragma once

#include "platform/navigation/NavMeshBox.h"

namespace engine {

class NavMeshSurface : public NavMeshBox {
public:
    NavMeshSurface() : NavMeshBox({10.f, 0.f, 10.f}) {}

    bool IsPlane() const { return Size().y <= 1e-4f; }

protected:
    void OnEnable() override;
};

}  // namespace engine
