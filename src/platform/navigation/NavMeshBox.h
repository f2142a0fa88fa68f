// What the navigation mesh is built from: a box in the object's local space (Center,
// Size), registered with the navigation world while enabled. Editing it while
// registered reshapes the mesh at the next navigation sync (NavigationWorld.h).
// NavMeshSurface makes its upward faces floor; NavMeshObstacle carves it out.
#pragma once

#include <array>
#include <string>

#include "platform/core/Component.h"
#include "platform/math/Vector.h"

namespace engine {

class NavigationWorld;
class Transform;

// The eight world-space corners of a local box; bit 0 of the index picks +x, bit 1 +y,
// bit 2 +z.
using BoxCorners = std::array<Vector3, 8>;
BoxCorners WorldBoxCorners(const Transform& transform, Vector3 center, Vector3 size);

// The mesh holds a bounded number of tiles: no surface or obstacle may be wider or
// longer than this in world units, nor lie farther out than kLargestSceneNumber.
inline constexpr float kLargestNavBox = 400.f;
// Why a box with these corners cannot go into the mesh; empty when it can.
std::string NavFootprintProblem(const BoxCorners& corners);

class NavMeshBox : public Component {
public:
    ~NavMeshBox() override;

    Vector3 Center() const { return center_; }
    void SetCenter(Vector3 center);
    Vector3 Size() const { return size_; }
    void SetSize(Vector3 size);
    void Fields(FieldVisitor& v) override;

    BoxCorners Corners() const { return WorldBoxCorners(transform(), center_, size_); }

protected:
    explicit NavMeshBox(Vector3 size) : size_(size) {}

    void OnDisable() override;

private:
    friend class NavigationWorld;

    Vector3 center_{};
    Vector3 size_;
    NavigationWorld* world_ = nullptr;
};

}  // namespace engine
