#include "platform/navigation/NavMeshBox.h"

#include "platform/core/Transform.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/scene/FieldVisitor.h"

namespace engine {

BoxCorners WorldBoxCorners(const Transform& transform, Vector3 center, Vector3 size) {
    BoxCorners corners;
    const Vector3 half = size * 0.5f;
    for (int i = 0; i < 8; ++i) {
        const Vector3 local{center.x + ((i & 1) ? half.x : -half.x), center.y + ((i & 2) ? half.y : -half.y),
                            center.z + ((i & 4) ? half.z : -half.z)};
        corners[static_cast<std::size_t>(i)] = transform.TransformPoint(local);
    }
    return corners;
}

NavMeshBox::~NavMeshBox() {
    if (world_) world_->RemoveShape(*this);
}

void NavMeshBox::SetCenter(Vector3 center) {
    center_ = center;
    if (world_) world_->Reshape(*this);
}

void NavMeshBox::SetSize(Vector3 size) {
    size_ = size;
    if (world_) world_->Reshape(*this);
}

// Scene fields; a visit that changes the box while registered reshapes the mesh.
void NavMeshBox::Fields(FieldVisitor& v) {
    const Vector3 center = center_, size = size_;
    v.Field("center", center_);
    v.Field("size", size_);
    if (world_ && (center != center_ || size != size_)) world_->Reshape(*this);
}

void NavMeshBox::OnDisable() {
    if (world_) world_->RemoveShape(*this);
}

}  // namespace engine
