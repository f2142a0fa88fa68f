/*
 * Plays an arrival as one sequence: a wait, the drive, then Arrive(), a pause for the doors and
 * the animator switched off. With the default times that takes 0.5 + 2 + 1 = 3.5 seconds.
 */
#include "presentation/BusAnimation.h"

#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/tween/TweenManager.h"

void BusAnimation::Fields(engine::FieldVisitor& v) {
    BaseProceduralAnimation::Fields(v);
    v.Field("_cooldownTime", _cooldownTime);
    v.Field("_moveTime", _moveTime);
    v.Field("_stopDoorAnimationTime", _stopDoorAnimationTime);
    v.Field("_target", _target);
    v.Field("_finishPosition", _finishPosition);
    v.Field("_animator", _animator, engine::Required{});
    v.Field("_particles", _particles);
}

void BusAnimation::Arrive() {
    for (engine::ParticleSystem* particles : _particles)
        if (particles) particles->Stop();
    if (_animator) _animator->SetEnabled(true);
}

void BusAnimation::SetUp() {
    auto& tweens = engine().Tweens();
    engine::SequenceHandle seq = NewSequence();
    seq.AppendInterval(_cooldownTime);
    // The destination is read here, when the sequence is built, so moving _finishPosition during
    // the wait changes nothing. Without either transform the drive is left out and Arrive() comes
    // right after _cooldownTime.
    if (_target && _finishPosition)
        seq.Append(tweens.Move(*_target, _finishPosition->Position(), _moveTime).SetEase(engine::Ease::InOutQuad));
    seq.AppendCallback([this] { Arrive(); })
        .AppendInterval(_stopDoorAnimationTime)
        .AppendCallback([this] {
            if (_animator) _animator->SetEnabled(false);
        });
}
