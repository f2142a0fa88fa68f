/*
 * Adds a body to the basic carrier: arms that follow the stack, and harvesting on touch. The
 * gather calls raise the arms and then leave the transfer to BaseGatherer; the put calls transfer
 * first and then lower the arms if nothing is left. Both directions end in TweenLayerWeight, which
 * keeps its running tweens in _layerTweens so that a later change can replace an earlier one.
 */
#include "gatherers/HumanGatherer.h"

#include "items/BaseConsumableObject.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/tween/TweenManager.h"

void HumanGatherer::Fields(engine::FieldVisitor& v) {
    BaseGatherer::Fields(v);
    v.Field("_gatheringAnimationLayerIndex", _gatheringAnimationLayerIndex, engine::Range{0, engine::kMostAnimatorLayers - 1});
    v.Field("_animator", _animator, engine::Required{});
}

void HumanGatherer::Gather(BaseConsumableObject* crop) {
    // A missing or unharvestable crop leaves here, before the arms move; a refusal inside the base
    // call comes after they have been raised.
    if (!crop || !crop->IsHarvestable()) return;
    RaiseArms(crop->HandSpace());
    BaseGatherer::Gather(crop);
}

void HumanGatherer::Gather(BaseCarriedObject* item) {
    if (item) RaiseArms(item->HandSpace());
    BaseGatherer::Gather(item);
}

BaseCarriedObject* HumanGatherer::Put(::ConsumableType kind) {
    BaseCarriedObject* item = BaseGatherer::Put(kind);
    // Without the check on item, a failed put on an empty stack would start another lowering
    // tween.
    if (item && _stack.IsEmpty()) TurnOffHandUpAnimation();
    return item;
}

BaseCarriedObject* HumanGatherer::PutEndObject() {
    BaseCarriedObject* item = BaseGatherer::PutEndObject();
    if (item && _stack.IsEmpty()) TurnOffHandUpAnimation();
    return item;
}

void HumanGatherer::Clear() {
    BaseGatherer::Clear();
    TurnOffHandUpAnimation();
}

void HumanGatherer::OnTriggerEnter(engine::Collider& other) {
    // Gather is virtual, so a subclass's own rules apply to touched crops too: ConsumerGatherer's
    // empty override harvests nothing.
    if (auto* crop = other.gameObject().GetComponent<BaseConsumableObject>()) Gather(crop);
}

float HumanGatherer::HandSpaceFor(float incoming) const {
    if (_stack.IsEmpty()) return incoming;
    return _stack.ConsumableObjects().front()->HandSpace();
}

void HumanGatherer::RaiseArms(float incomingHandSpace) { TurnOnHandUpAnimation(HandSpaceFor(incomingHandSpace)); }

void HumanGatherer::TurnOnHandUpAnimation(float handSpace) {
    TweenLayerWeight(_gatheringAnimationLayerIndex, 1.f, _jumpTime);
    if (_animator) _animator->SetFloat("handSpace", handSpace);
}

void HumanGatherer::TurnOffHandUpAnimation() { TweenLayerWeight(_gatheringAnimationLayerIndex, 0.f, _jumpTime); }

float HumanGatherer::GatheringLayerWeight() const {
    return _animator ? _animator->GetLayerWeight(_gatheringAnimationLayerIndex) : 0.f;
}

void HumanGatherer::SetGatheringLayerWeight(float weight) {
    if (_animator) _animator->SetLayerWeight(_gatheringAnimationLayerIndex, weight);
}

void HumanGatherer::TweenLayerWeight(int layerIndex, float to, float duration) {
    if (!_animator) return;
    StopLayerWeightTween(layerIndex);
    // The tween's lambdas capture this local pointer, so a running tween stays with its animator
    // even if SetAnimator replaces the member.
    engine::Animator* animator = _animator;
    engine::TweenHandle tween =
        engine().Tweens()
            .To([animator, layerIndex] { return animator->GetLayerWeight(layerIndex); },
                [animator, layerIndex](float w) { animator->SetLayerWeight(layerIndex, w); }, to, duration)
            .SetTarget(this);
    _layerTweens.emplace_back(layerIndex, tween);
}

void HumanGatherer::StopLayerWeightTween(int layerIndex) {
    for (auto it = _layerTweens.begin(); it != _layerTweens.end();) {
        // Finished tweens of other layers are dropped in the same pass, which keeps the list from
        // growing with every raise and lower.
        if (it->first == layerIndex || !it->second.IsActive()) {
            it->second.Kill();
            it = _layerTweens.erase(it);
        } else {
            ++it;
        }
    }
}

// Layer tweens carry this object as their target, so this call ends them before their captured
// animator pointer can outlive the scene object.
void HumanGatherer::OnDestroy() { engine().Tweens().Kill(this); }
