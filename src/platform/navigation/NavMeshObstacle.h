// A box (Center, Size, in the object's local space) that walkers cannot enter. While
// the obstacle is enabled its footprint is carved out of the navigation mesh, widened by
// the walkers' radius; enabling, disabling, moving or resizing it updates the mesh at
// the next navigation sync (NavigationWorld.h). Other systems find it on a body with
// GetComponent<NavMeshObstacle>() (money bills do).
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector.h"
#include "platform/navigation/NavMeshSurface.h"

namespace engine {

class NavigationWorld;

class NavMeshObstacle : public Component {
public:
    ~NavMeshObstacle() override;

    Vector3 Center() const { return center_; }
    void SetCenter(Vector3 center);
    Vector3 Size() const { return size_; }
    void SetSize(Vector3 size);
    void Fields(FieldVisitor& v) override;

    BoxCorners Corners() const { return WorldBoxCorners(transform(), center_, size_); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationWorld;

    Vector3 center_{};
    Vector3 size_ = Vector3::One();
    NavigationWorld* world_ = nullptr;
};

}  // namespace engine
