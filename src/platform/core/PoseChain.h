// What a transform's world placement is made of: the local position, rotation and
// scale of it and of every parent, as they stood when last looked at.
//
//   PoseChain seen;
//   if (seen.Refresh(transform)) recompute();   // true: something up the chain moved
//
// Comparing these values is a walk of plain loads; deriving the world placement
// again (to see whether it moved) is a quaternion product at every level, for each
// point asked. The values are compared bit for bit, so a placement derived from an
// unchanged chain is exactly the one derived before. Allocates only when the chain
// grows longer than it ever was.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#include "platform/core/Transform.h"

namespace engine {

class PoseChain {
public:
    // Takes in the chain as it stands now; true when it differs from what was seen
    // (always, the first time).
    bool Refresh(const Transform& transform) {
        bool changed = !seen_;
        seen_ = true;
        std::size_t i = 0;
        for (const Transform* t = &transform; t; t = t->Parent(), ++i) {
            const Link now = LinkOf(*t);
            if (i == links_.size()) {
                links_.push_back(now);
                changed = true;
            } else if (links_[i] != now) {
                links_[i] = now;
                changed = true;
            }
        }
        if (i != links_.size()) {
            links_.resize(i);
            changed = true;
        }
        return changed;
    }

private:
    struct Link {
        const Transform* transform = nullptr;
        std::array<std::uint32_t, 10> values{};  // position, rotation, scale
        bool operator==(const Link&) const = default;
    };

    static Link LinkOf(const Transform& t) {
        const Vector3 p = t.LocalPosition(), s = t.LocalScale();
        const Quaternion q = t.LocalRotation();
        const auto b = [](float f) { return std::bit_cast<std::uint32_t>(f); };
        return {&t, {b(p.x), b(p.y), b(p.z), b(q.x), b(q.y), b(q.z), b(q.w), b(s.x), b(s.y), b(s.z)}};
    }

    std::vector<Link> links_;
    bool seen_ = false;
};

}  // namespace engine
