// The camera director: flies the camera to things worth showing and back.
//
// AddTarget(t, true) queues t. Idle, the director starts a sequence: wait
// _beforeMovingDuration, fly to t + Offset at _speed, raise AchieveTargetEvent
// and pulse the field of view (to _finishTargetFOV over half the look, back
// over the next half), raise FovIncreasedEvent at the peak, and after one and a
// half looks go on: to the next queued target (the same, without
// FovIncreasedEvent), or, once only the home target is left, back home, wait
// _afterMovingDuration and raise FinishEvent. Targets added while busy wait
// their turn, those added on the way home too (the camera goes out again from
// home before FinishEvent); one already queued is ignored. AddTarget(home)
// pulses in place and finishes without moving the camera.
//
// For one target the whole sequence lasts
//   before + outbound flight + 1.5 x looking + return flight + after.
// Callers disable the player's mover and the follow camera first and listen for
// the events; the quest controller gives them back on FinishEvent.
//
// All timing runs on tween sequences, so it follows the game's time scale and
// resolves to whole frames.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/events/Event.h"
#include "platform/math/Vector.h"
#include "platform/tween/TweenManager.h"

namespace engine {
class Camera;
}
class FollowCamera;

class DirectCamera final : public engine::Component {
public:
    ~DirectCamera() override;

    engine::Event<> AchieveTargetEvent;
    engine::Event<> FovIncreasedEvent;
    engine::Event<> FinishEvent;

    void Fields(engine::FieldVisitor& v) override;
    void Constructor(engine::Camera* camera, FollowCamera* followCamera);
    void Inject(engine::Container& container) override;

    float FullTime() const { return _beforeMovingDuration + _lookingDuration + _afterMovingDuration; }
    engine::SequenceHandle PlayerSeq() const { return _playerSeq; }
    bool InProcess() const { return _inProcess; }
    bool IsPlayerProcessing() const { return _isPlayerProcessing; }
    float Speed() const { return _speed; }
    float BeforeMovingDuration() const { return _beforeMovingDuration; }
    float LookingDuration() const { return _lookingDuration; }
    engine::Vector3 Offset() const { return _offset; }
    void SetOffset(engine::Vector3 offset) { _offset = offset; }
    engine::Camera* Camera() const { return _camera; }
    FollowCamera* Follow() const { return _followCamera; }
    float StartTargetFOV() const { return _startTargetFOV; }
    float FinishTargetFOV() const { return _finishTargetFOV; }
    bool ReadyForSend() const { return _targets.size() < 2; }
    std::size_t QueuedCount() const { return _targets.size(); }

    void AddTarget(engine::Transform* target, bool withReturn);
    void FinishCameraMovement();
    void InvokeAchieveEvent() { AchieveTargetEvent.Invoke(); }
    // Holds the camera where it is: for 5 s of game time every return home is
    // cut off, then the director counts as idle, with nothing left queued.
    void Clear();
    // Debug setting: a positive number becomes the flight speed.
    void ChangeSpeed(const std::string& text);

protected:
    friend struct MovementTesting;

    void Awake() override;
    void OnDestroy() override;

private:
    bool Queued(const engine::Transform* target) const;
    void HomeToBack();
    float FlightTime(engine::Vector3 to) const;
    engine::SequenceHandle NewSequence();
    engine::SequenceHandle FlyTo(engine::Transform* target);
    void AppendLook(engine::SequenceHandle& seq, std::function<void()> then);
    void ShowFirst(engine::Transform* target);
    void ShowNext();
    void GoOn();
    void ReturnHome();
    void ArriveHome();
    void StartPulse();
    void PulseBack();
    engine::TweenHandle TweenFov(float to, float duration);
    static engine::Routine ClearRoutine(DirectCamera* self);

    engine::Transform* _target = nullptr;
    float _speed = 10.f;
    float _beforeMovingDuration = 0.5f;
    float _lookingDuration = 1.f;
    float _afterMovingDuration = 0.5f;
    float _finishTargetFOV = 10.f;

    bool _inProcess = false;
    engine::Vector3 _offset{};
    std::deque<engine::Transform*> _targets;
    engine::SequenceHandle _playerSeq;
    bool _isPlayerProcessing = false;
    engine::Camera* _camera = nullptr;
    FollowCamera* _followCamera = nullptr;
    float _startTargetFOV = 60.f;
};
