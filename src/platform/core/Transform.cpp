/*
 * Keeps the parent and child links between transforms and derives world values by walking up the
 * parents. Only local values are stored: getters combine them with the parent chain, and setters
 * undo that chain to find the local value, so moving a parent moves its children without touching
 * them. SetParent changes the links first and then tells the owning object, which refreshes its
 * activity.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace engine {

namespace {
// A zero divisor gives 0 rather than infinity or NaN, so a parent flattened on one axis still
// yields finite local values on it.
Vector3 Divide(Vector3 a, Vector3 b) {
    auto safe = [](float n, float d) { return d == 0.f ? 0.f : n / d; };
    return {safe(a.x, b.x), safe(a.y, b.y), safe(a.z, b.z)};
}
}  // namespace

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // The walk starts at the new parent itself, so making a transform its own parent is refused
    // too.
    for (const Transform* p = parent; p; p = p->parent_) {
        if (p == this) return;  // would make a cycle
    }
    // Must be read before the links change, because these values are computed through the old
    // parent.
    const Vector3 worldPosition = Position();
    const Quaternion worldRotation = Rotation();
    const Vector3 worldScale = LossyScale();

    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);

    if (worldPositionStays) {
        // A world scale of 2 under a parent whose world scale is 4 becomes a local scale of 0.5.
        localScale_ = parent_ ? Divide(worldScale, parent_->LossyScale()) : worldScale;
        SetRotation(worldRotation);
        SetPosition(worldPosition);
    }
    // Comes last because it can set off component handlers, which may read the new parent and pose
    // or re-parent again.
    owner_->OnParentChanged();
}

// An empty path returns this transform, and a trailing slash is ignored. Among children of the
// same name the first is taken, and the search does not come back to try the next.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const Transform* child : current->children_) {
            if (child->owner_->Name() == name) {
                next = child;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(current);
}

std::size_t Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    const auto& siblings = parent_->children_;
    return static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(std::size_t index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    const auto at = std::find(siblings.begin(), siblings.end(), this);
    if (at == siblings.end()) return;
    siblings.erase(at);
    // The index is clamped after the removal: with three siblings, index 9 becomes 2, the last
    // place.
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(std::min(index, siblings.size())), this);
}

// A transform counts as a child of itself; Scene::MoveRootObject relies on this to take the root
// along.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &ancestor) return true;
    }
    return false;
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

Transform::WorldPose Transform::Pose() const {
    if (!parent_) return {localPosition_, localRotation_, localScale_};
    const WorldPose up = parent_->Pose();
    // The parent's scale applies first, then its rotation, then its position: under an unrotated
    // parent at x = 10 with scale 2, a local x of 3 lands at 16.
    return {up.position + up.rotation * Vector3::Scale(up.scale, localPosition_), up.rotation * localRotation_,
            Vector3::Scale(up.scale, localScale_)};
}

Vector3 Transform::Position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Transform::SetPosition(Vector3 world) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
}

Quaternion Transform::Rotation() const { return parent_ ? parent_->Rotation() * localRotation_ : localRotation_; }

void Transform::SetRotation(Quaternion world) {
    // Normalizing keeps rounding errors from building up over repeated calls.
    localRotation_ = parent_ ? (parent_->Rotation().Inverse() * world).Normalized() : world;
}

Vector3 Transform::LossyScale() const {
    return parent_ ? Vector3::Scale(parent_->LossyScale(), localScale_) : localScale_;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    const WorldPose pose = Pose();
    return pose.position + pose.rotation * Vector3::Scale(pose.scale, local);
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    const WorldPose pose = Pose();
    // Undoes TransformPoint in reverse order: for the same parent, 16 - 10 = 6, and 6 / 2 = 3.
    return Divide(pose.rotation.Inverse() * (world - pose.position), pose.scale);
}

void Transform::LookAt(Vector3 worldTarget, Vector3 up) {
    const Vector3 direction = worldTarget - Position();
    // A target closer than about 1e-6 units gives no usable direction, so the rotation stays as it
    // is.
    if (direction.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(direction, up));
}

}  // namespace engine
