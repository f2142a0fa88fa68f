/*
 * Runs a play at once or holds it back until the component is created and enabled. Play() only
 * notes an early request, which OnEnable() then carries out once. NewSequence() keys sequences to
 * the component, so OnDestroy() also stops those that are no longer the current one.
 */
#include "presentation/BaseProceduralAnimation.h"

#include "platform/core/Engine.h"
#include "platform/scene/FieldVisitor.h"

void BaseProceduralAnimation::Fields(engine::FieldVisitor& v) { v.Field("_autoPlay", _autoPlay); }

void BaseProceduralAnimation::Awake() {
    _created = true;
    if (_autoPlay) Play();
}

// Enabled, it may run its routines and timers: the play it was asked for starts now.
void BaseProceduralAnimation::OnEnable() {
    if (!_playWhenCreated) return;
    // Cleared before playing, so enabling the object again later does not repeat the play.
    _playWhenCreated = false;
    OnPlay();
}

void BaseProceduralAnimation::Play() {
    if (!_created && WaitsForCreation()) {
        _playWhenCreated = true;
        return;
    }
    OnPlay();
}

void BaseProceduralAnimation::Stop() {
    _playWhenCreated = false;
    engine().Tweens().Kill(&transform());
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
