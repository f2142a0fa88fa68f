// A fabric animated by legacy clips: while it works every clip state plays at
// speed 1; when it rests they are frozen (speed 0) where they are, so the
// next cycle continues from that pose.
#pragma once

#include <vector>

#include "platform/animation/Animation.h"
#include "production/BaseJumpFabric.h"

template <class T>
class FabricWithAnimations : public BaseJumpFabric<T> {
public:
    void Fields(engine::FieldVisitor& v) override {
        BaseJumpFabric<T>::Fields(v);
        v.Field("_animations", _animations);
    }

protected:
    friend struct FabricTesting;

    void TurnAnimaion(bool state) override {
        for (engine::Animation* animation : _animations) {
            if (!animation) continue;
            for (engine::AnimationState& clip : animation->States()) clip.SetSpeed(state ? 1.f : 0.f);
        }
    }

    std::vector<engine::Animation*> _animations;
};
