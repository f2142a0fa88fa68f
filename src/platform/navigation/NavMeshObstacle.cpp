#include "platform/navigation/NavMeshObstacle.h"

#include "platform/navigation/NavigationWorld.h"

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

void NavMeshObstacle::OnEnable() {
    if (NavigationWorld* world = NavigationWorld::Of(engine())) world->AddObstacle(*this);
}

void NavMeshObstacle::OnDisable() {
    if (world_) world_->RemoveObstacle(*this);
}

}  // namespace engine
