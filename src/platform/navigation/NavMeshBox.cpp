/*
 * Turns a local box into world corners, checks them against the mesh's limits and passes edits on
 * to the navigation world. The world sets world_ when it registers the box and clears it on
 * removal, so null means unregistered, and edits then only change the stored values. Disabling and
 * destruction both deregister; whichever comes second finds world_ null and does nothing.
 */
#include "platform/navigation/NavMeshBox.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/Transform.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/scene/FieldVisitor.h"

namespace engine {

// With centre 0 and size (2, 4, 6), index 5 is binary 101 and gives local (1, -2, 3) before the
// transform.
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

std::string NavFootprintProblem(const BoxCorners& corners) {
    float minX = corners[0].x, maxX = minX, minZ = corners[0].z, maxZ = minZ;
    for (const Vector3& p : corners) {
        // A negated less-or-equal test, so that NaN, which fails such comparisons, also counts as
        // too far.
        const auto far = [](float c) { return !(std::fabs(c) <= static_cast<float>(kLargestSceneNumber)); };
        if (far(p.x) || far(p.y) || far(p.z)) return "the box lies beyond the coordinates the navigation mesh reaches";
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minZ = std::min(minZ, p.z);
        maxZ = std::max(maxZ, p.z);
    }
    // Height has no size limit here, only the coordinate check above.
    if (maxX - minX <= kLargestNavBox && maxZ - minZ <= kLargestNavBox) return {};
    char text[160];
    std::snprintf(text, sizeof text, "the box covers %.6g x %.6g world units; the navigation mesh takes at most %g x %g",
                  static_cast<double>(maxX - minX), static_cast<double>(maxZ - minZ),
                  static_cast<double>(kLargestNavBox), static_cast<double>(kLargestNavBox));
    return text;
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
    // The visitor may write the fields, so copies are kept to tell whether it did.
    const Vector3 center = center_, size = size_;
    v.Field("center", center_);
    v.Field("size", size_, Range{0, kLargestNavBox});
    if (world_ && (center != center_ || size != size_)) world_->Reshape(*this);
}

void NavMeshBox::OnDisable() {
    if (world_) world_->RemoveShape(*this);
}

}  // namespace engine
