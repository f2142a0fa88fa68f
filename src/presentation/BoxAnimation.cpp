/*
 * Holds a box open by freezing its animator state at the start, and shuts it by letting that state
 * run while a timer counts down to ClosedEvent.
 */
#include "presentation/BoxAnimation.h"

#include "frame/coroutines/Timer.h"
#include "platform/animation/Animator.h"
#include "platform/scene/FieldVisitor.h"

BoxAnimation::BoxAnimation() = default;
BoxAnimation::~BoxAnimation() = default;

void BoxAnimation::Fields(engine::FieldVisitor& v) {
    BaseProceduralAnimation::Fields(v);
    v.Field("_animator", _animator, engine::Required{});
    v.Field("_duration", _duration);
}

void BoxAnimation::Awake() {
    BaseProceduralAnimation::Awake();
    _closeTimer = std::make_unique<CoroutineWrapper::Timer>(*this, [this] { ClosedEvent.Invoke(); }, _duration, false);
}

void BoxAnimation::Open() {
    _isOpen = true;
    // Before Awake() there is no timer yet: Open() and Close() then move only the animator.
    if (_closeTimer) _closeTimer->Stop();
    if (_animator) {
        _animator->Play("Box Anim", 0, 0.f);
        _animator->SetSpeed(0.f);
    }
}

void BoxAnimation::Close() {
    _isOpen = false;
    if (_animator) _animator->SetSpeed(1.f);
    if (_closeTimer) _closeTimer->Start();
}
