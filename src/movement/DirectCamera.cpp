#include "movement/DirectCamera.h"

#include <algorithm>

#include "movement/FollowCamera.h"
#include "movement/ParseNumber.h"
#include "platform/camera/Camera.h"
#include "platform/container/Container.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/scene/FieldVisitor.h"

DirectCamera::~DirectCamera() = default;

void DirectCamera::Fields(engine::FieldVisitor& v) {
    v.Field("_target", _target, engine::Required{});  // home: every sequence ends there
    v.Field("_speed", _speed);
    v.Field("_beforeMovingDuration", _beforeMovingDuration);
    v.Field("_lookingDuration", _lookingDuration);
    v.Field("_afterMovingDuration", _afterMovingDuration);
    v.Field("_finishTargetFOV", _finishTargetFOV);
}

void DirectCamera::Constructor(engine::Camera* camera, FollowCamera* followCamera) {
    _camera = camera;
    _followCamera = followCamera;
}

void DirectCamera::Inject(engine::Container& container) {
    Constructor(&container.Resolve<engine::Camera>(), &container.Resolve<FollowCamera>());
}

void DirectCamera::Awake() {
    if (_camera && _target) _offset = _camera->transform().Position() - _target->Position();
    if (_camera) _startTargetFOV = _camera->FieldOfView();
}

void DirectCamera::OnDestroy() {
    // The sequences call back into this component; none may outlive it.
    engine().Tweens().Kill(this);
    if (_camera) engine().Tweens().Kill(_camera);
}

bool DirectCamera::Queued(const engine::Transform* target) const {
    return std::find(_targets.begin(), _targets.end(), target) != _targets.end();
}

void DirectCamera::HomeToBack() {
    if (_targets.empty() || _targets.front() != _target) return;
    _targets.pop_front();
    _targets.push_back(_target);
}

float DirectCamera::FlightTime(engine::Vector3 to) const {
    const float distance = engine::Vector3::Distance(_camera->transform().Position(), to);
    return _speed > 0.f ? distance / _speed : 0.f;
}

engine::SequenceHandle DirectCamera::NewSequence() { return engine().Tweens().Sequence().SetTarget(this); }

engine::TweenHandle DirectCamera::TweenFov(float to, float duration) {
    engine::Camera* camera = _camera;
    return engine()
        .Tweens()
        .To([camera] { return camera->FieldOfView(); }, [camera](float fov) { camera->SetFieldOfView(fov); }, to,
            duration)
        .SetTarget(camera);
}

void DirectCamera::StartPulse() {
    const float half = _lookingDuration / 2.f;
    engine::SequenceHandle pulse = engine().Tweens().Sequence().SetTarget(_camera);
    pulse.Append(TweenFov(_finishTargetFOV, half)).Append(TweenFov(_startTargetFOV, half));
}

void DirectCamera::PulseBack() { TweenFov(_startTargetFOV, _lookingDuration / 2.f); }

// Waits, then flies to the view of `target` and starts the look there.
engine::SequenceHandle DirectCamera::FlyTo(engine::Transform* target) {
    const engine::Vector3 to = target->Position() + _offset;
    engine::SequenceHandle seq = NewSequence();
    seq.AppendInterval(_beforeMovingDuration)
        .Append(engine().Tweens().Move(_camera->transform(), to, FlightTime(to)))
        .AppendCallback([this] {
            AchieveTargetEvent.Invoke();
            StartPulse();
        });
    return seq;
}

// The rest of a started look: the view at its widest, narrowing back, then `then`.
void DirectCamera::AppendLook(engine::SequenceHandle& seq, std::function<void()> then) {
    const float half = _lookingDuration / 2.f;
    seq.AppendInterval(half)
        .AppendCallback([this] { FovIncreasedEvent.Invoke(); })
        .AppendInterval(half)
        .AppendCallback([this] { PulseBack(); })
        .AppendInterval(half)
        .AppendCallback(std::move(then));
}

void DirectCamera::AddTarget(engine::Transform* target, bool withReturn) {
    if (!target || !_camera) return;
    if (target == _target) {
        engine::SequenceHandle look = NewSequence();
        look.AppendInterval(_beforeMovingDuration).AppendCallback([this] { StartPulse(); });
        AppendLook(look, [this] { FinishCameraMovement(); });
        return;
    }
    if (Queued(target)) return;
    _targets.push_back(target);
    if (_inProcess) return;
    HomeToBack();
    ShowFirst(target);
    if (withReturn && !Queued(_target)) _targets.push_back(_target);
}

void DirectCamera::ShowFirst(engine::Transform* target) {
    _inProcess = true;
    engine::SequenceHandle look = FlyTo(target);
    AppendLook(look, [this] { GoOn(); });
}

void DirectCamera::GoOn() {
    if (_targets.empty()) return;
    _targets.pop_front();
    if (_targets.empty()) return;
    if (_targets.size() == 1 && _targets.front() == _target) {
        ReturnHome();
        return;
    }
    HomeToBack();
    ShowNext();
}

void DirectCamera::ShowNext() {
    engine::Transform* target = _targets.front();
    engine().Tweens().Kill(&_camera->transform());
    FlyTo(target)
        .AppendInterval(_lookingDuration)
        .AppendCallback([this] { PulseBack(); })
        .AppendInterval(_lookingDuration / 2.f)
        .AppendCallback([this] { GoOn(); });
}

// Only the home target is left, and it leaves the queue now: whatever is queued
// during the flight home is what is still to be shown.
void DirectCamera::ReturnHome() {
    _isPlayerProcessing = true;
    _targets.clear();
    const engine::Vector3 to = _target->Position() + _offset;
    _playerSeq = NewSequence();
    _playerSeq.Append(engine().Tweens().Move(_camera->transform(), to, FlightTime(to)))
        .AppendInterval(_afterMovingDuration)
        .AppendCallback([this] { ArriveHome(); });
}

// Targets queued on the way home are shown in turn before the sequence ends, so
// FinishEvent still comes once, at the very end.
void DirectCamera::ArriveHome() {
    if (_targets.empty()) {
        FinishCameraMovement();
        return;
    }
    _isPlayerProcessing = false;
    _targets.push_back(_target);
    ShowNext();
}

void DirectCamera::FinishCameraMovement() {
    FinishEvent.Invoke();
    _playerSeq.Kill();
    // Cutting the way home short drops what was queued on it: a target left in
    // the queue of an idle director would be refused as "already queued".
    if (_isPlayerProcessing) _targets.clear();
    _inProcess = false;
    _isPlayerProcessing = false;
}

void DirectCamera::Clear() { StartCoroutine(ClearRoutine(this)); }

engine::Routine DirectCamera::ClearRoutine(DirectCamera* self) {
    float held = 0.f;
    while (held < 5.f) {
        self->_playerSeq.Kill();
        co_await engine::WaitForFrame{};
        held += self->engine().DeltaTime();
    }
    self->_targets.clear();
    self->_inProcess = false;
    self->_isPlayerProcessing = false;
}

void DirectCamera::ChangeSpeed(const std::string& text) {
    if (const auto speed = ParseNumber(text); speed && *speed > 0.f) _speed = *speed;
}
