/*
 * Ties sequences to the component by making it their target, so OnDestroy also ends those that
 * _animationSequence does not hold.
 */
#include "presentation/BaseProceduralAnimation.h"

#include "platform/core/Engine.h"
#include "platform/scene/FieldVisitor.h"

void BaseProceduralAnimation::Fields(engine::FieldVisitor& v) { v.Field("_autoPlay", _autoPlay); }

void BaseProceduralAnimation::Stop() {
    engine().Tweens().Kill(&transform());
    // The sequence's target is this component, so the kill by transform does not match it.
    _animationSequence.Kill();
}

void BaseProceduralAnimation::SetUp() {
    _animationSequence.Kill();
    _animationSequence = NewSequence();
}

engine::SequenceHandle BaseProceduralAnimation::NewSequence() { return engine().Tweens().Sequence().SetTarget(this); }

void BaseProceduralAnimation::OnDestroy() {
    _animationSequence.Kill();
    engine().Tweens().Kill(this);
}
