// One pooled tween: the state behind a TweenHandle. Internal to the tween
// library; game code uses TweenHandle and TweenManager.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/tween/TweenManager.h"

namespace engine::detail {

enum class Kind : std::uint8_t {
    Float, Vector,
    LocalMove, Move, LocalJump, Jump, Scale, Rotate, LocalRotate, LookAt, PunchScale,
    Fill, Fade, Tint,
    Sequence,
};

// Where a sequence member stands relative to the sequence's play head.
enum class MemberState : std::uint8_t { Before, Running, Done };

struct SequenceItem {
    float at = 0.f;
    float span = 0.f;  // the member's delay plus all its loops
    Tween* member = nullptr;  // nullptr: a callback
    std::uint32_t generation = 0;
    MemberState state = MemberState::Before;
    bool completed = false;  // OnComplete fired in this loop of the sequence
    std::function<void()> callback;
};

struct Tween {
    TweenManager* manager = nullptr;
    std::uint32_t generation = 1;
    bool alive = false;
    bool started = false;
    bool paused = false;
    bool realTime = false;
    bool useCurve = false;
    Kind kind = Kind::Float;
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    AxisConstraint constraint = AxisConstraint::None;
    RotateMode rotateMode = RotateMode::Fast;
    std::uint8_t axisMask = 7;  // moves: which of x, y, z the tween drives
    int loops = 1;              // -1: forever
    int numJumps = 1;
    int vibrato = 10;

    const void* target = nullptr;
    Transform* transform = nullptr;
    Image* image = nullptr;
    Tween* parent = nullptr;  // the owning sequence
    std::uint32_t slot = 0;   // index in the manager's active list

    float duration = 0.f;
    float delay = 0.f;
    float delayElapsed = 0.f;
    float position = 0.f;  // within the current loop
    std::int64_t completedLoops = 0;

    Vector3 from{};
    Vector3 to{};
    Vector3 up = Vector3::Up();
    Quaternion rotationFrom{};
    Quaternion rotationTo{};
    engine::Color colorFrom{};
    engine::Color colorTo{};
    float jumpPower = 0.f;
    float elasticity = 1.f;

    AnimationCurve curve;
    std::function<float()> getFloat;
    std::function<void(float)> setFloat;
    std::function<Vector3()> getVector;
    std::function<void(Vector3)> setVector;
    std::function<void()> onComplete;
    std::function<void()> onUpdate;

    // Sequences: members and callbacks sorted by start time.
    std::vector<SequenceItem> items;
    float span = 0.f;       // total length of one loop
    float lastStart = 0.f;  // start of the member added last, for Join
    float head = -1.f;      // play head within the loop; -1 before the start
};

}  // namespace engine::detail
