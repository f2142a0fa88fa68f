#include "platform/navigation/NavMeshObstacle.h"

#include "platform/navigation/NavigationWorld.h"
#include "platform/scene/FieldVisitor.h"

namespace engine {

NavMeshObstacle::~NavMeshObstacle() {
    if (world_) world_->RemoveObstacle(*this);
}

void NavMeshObstacle::SetCenter(Vector3 center) {
    center_ = center;
    if (world_) world_->Reshape(*this);
}

void NavMeshObstacle::SetSize(Vector3 size) {
    size_ = size;
    if (world_) world_->Reshape(*this);
}

// Scene fields; a visit that changes the box while registered reshapes the mesh.
void NavMeshObstacle::Fields(FieldVisitor& v) {
    const Vector3 center = center_, size = size_;
    v.Field("center", center_);
    v.Field("size", size_);
    if (world_ && (center != center_ || size != size_)) world_->Reshape(*this);
}

void NavMeshObstacle::OnEnable() {
    if (NavigationWorld* world = NavigationWorld::Of(engine())) world->AddObstacle(*this);
}

void NavMeshObstacle::OnDisable() {
    if (world_) world_->RemoveObstacle(*this);
}

}  // namespace engine
