// A fabric animated by animators: enabled while it works, disabled at rest.
#pragma once

#include <vector>

#include "platform/animation/Animator.h"
#include "production/BaseJumpFabric.h"

template <class T>
class FabricWithAnimators : public BaseJumpFabric<T> {
public:
    const std::vector<engine::Animator*>& Animators() const { return _animators; }
    // Replaces the list without switching anything: the new animators keep their enabled state
    // until the next TurnAnimaion.
    void SetAnimators(std::vector<engine::Animator*> animators) { _animators = std::move(animators); }

    void Fields(engine::FieldVisitor& v) override {
        BaseJumpFabric<T>::Fields(v);
        v.Field("_animators", _animators);
    }

protected:
    friend struct FabricTesting;

    // BaseJumpFabric's Awake calls this with false, so the animators begin disabled. Overrides
    // call it first and then add their own effects.
    void TurnAnimaion(bool state) override {
        for (engine::Animator* animator : _animators) {
            if (animator) animator->SetEnabled(state);
        }
    }

    std::vector<engine::Animator*> _animators;
};
