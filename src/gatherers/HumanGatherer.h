// A gatherer with a humanoid body: it harvests the crops its volume touches and
// raises its arms (an animator layer) while it carries something.
//
// The arms go up on every gather call, a refused one included, with the hand
// width ("handSpace") of the bottom item, or of the incoming one on an empty
// stack; they go down when a give-away empties the stack and on Clear().
#pragma once

#include <utility>
#include <vector>

#include "gatherers/BaseGatherer.h"
#include "platform/tween/TweenManager.h"

namespace engine {
class Animator;
class Collider;
}  // namespace engine

class HumanGatherer : public BaseGatherer {
public:
    using BaseGatherer::Gather;
    void Gather(BaseConsumableObject* crop) override;
    void Gather(BaseCarriedObject* item) override;
    BaseCarriedObject* Put(::ConsumableType kind) override;
    BaseCarriedObject* PutEndObject() override;
    void Clear() override;

    virtual void TurnOnHandUpAnimation(float handSpace);
    virtual void TurnOffHandUpAnimation();

    // Weight of the arms-up layer; 0 without an animator.
    float GatheringLayerWeight() const;
    void SetGatheringLayerWeight(float weight);

    engine::Animator* Animator() const { return _animator; }
    void SetAnimator(engine::Animator* animator) { _animator = animator; }

    void OnTriggerEnter(engine::Collider& other) override;
    void Fields(engine::FieldVisitor& v) override;

protected:
    friend struct GathererTesting;  // tests configure gatherers without a scene file

    // Hand width for the next item: the bottom item's, or `incoming` on an empty stack.
    float HandSpaceFor(float incoming) const;
    // Tweens a layer's weight, replacing a weight tween of that layer still
    // running, so that arms going down right after going up end down.
    void TweenLayerWeight(int layerIndex, float to, float duration);
    void StopLayerWeightTween(int layerIndex);
    void OnDestroy() override;

    int _gatheringAnimationLayerIndex = 1;
    engine::Animator* _animator = nullptr;

private:
    void RaiseArms(float incomingHandSpace);

    std::vector<std::pair<int, engine::TweenHandle>> _layerTweens;
};
