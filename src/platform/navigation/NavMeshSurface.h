// Walkable floor for the navigation mesh: a box in the object's local space
// (Center, Size) whose upward-facing faces become floor. A Size with zero height is a
// plane: only its top face counts. See NavigationWorld.h for how the mesh is kept.
#pragma once

#include <array>

#include "platform/core/Component.h"
#include "platform/math/Vector.h"

namespace engine {

class NavigationWorld;
class Transform;

// The eight world-space corners of a local box; bit 0 of the index picks +x, bit 1 +y,
// bit 2 +z.
using BoxCorners = std::array<Vector3, 8>;
BoxCorners WorldBoxCorners(const Transform& transform, Vector3 center, Vector3 size);

class NavMeshSurface : public Component {
public:
    ~NavMeshSurface() override;

    Vector3 Center() const { return center_; }
    void SetCenter(Vector3 center);
    Vector3 Size() const { return size_; }
    void SetSize(Vector3 size);
    void Fields(FieldVisitor& v) override;

    BoxCorners Corners() const { return WorldBoxCorners(transform(), center_, size_); }
    bool IsPlane() const { return size_.y <= 1e-4f; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationWorld;

    Vector3 center_{};
    Vector3 size_{10.f, 0.f, 10.f};
    NavigationWorld* world_ = nullptr;
};

}  // namespace engine
