// Tweens: values, transforms and images animated over time.
//
//   auto& tweens = engine.Tweens();
//   tweens.LocalJump(item.transform(), slot, 1.f, 1, 0.3f).SetEase(Ease::InOutQuint);
//   tweens.Scale(t, 1.2f, 0.2f).OnComplete([&] { ... });
//   auto seq = tweens.Sequence();
//   seq.Append(tweens.Move(t, a, 1.f)).AppendInterval(0.5f).AppendCallback([] { ... }).SetLoops(-1);
//   tweens.Kill(&t);   // every tween on t stops; t stays where it is
//
// Sections: the handle (TweenHandle, SequenceHandle), then the manager.
//
// Timing. The engine steps every tween once per frame (frame step 6), by the
// frame's scaled delta, or its real delta after SetUpdate(true). A tween moves
// already in the frame it was created in if it was created before step 6 (one
// created by a tween callback waits for the next frame). It waits out its delay
// first, then captures its start value (the target's value at that moment) and
// plays. Zero-duration tweens apply their end value on their
// first step; looping forever, they re-apply it once per frame.
//
// Ending. A finished tween applies its exact end value, then fires OnComplete,
// and its handle is stale from then on. OnComplete and OnUpdate may create and
// kill tweens freely, also on the same target. Kill() leaves the target as it
// is, Kill(true) first jumps to the end and fires OnComplete. Tweens looping
// forever never complete by themselves.
//
// Sequences own the tweens added to them: a member is stepped only by its
// sequence, starts (captures its start value) when the sequence reaches it,
// and dies with it. A member's delay, loops and update mode are fixed once it
// is added; members looping forever play one loop. Members are added before
// the sequence first plays; additions after that, and sequences inside
// sequences, are refused. Sequence loops of type Incremental play as Restart.
//
// Handles are cheap values naming one tween; once the tween is gone (finished,
// killed, its slot reused by a later tween) every call on it does nothing.
// Tweens and their bookkeeping are pooled: a frame in which no tween is created
// allocates nothing, and neither does creating one once the pool has grown,
// unless a callback's captures exceed std::function's small buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"
#include "platform/tween/Ease.h"

namespace engine {

class Engine;
class Image;
class Transform;
class TweenManager;

namespace detail {
struct SequenceItem;
struct Tween;
}

enum class LoopType { Restart, Yoyo, Incremental };

// Look-at: the direction to the target is flattened across this world axis
// before turning (Y: the object turns level, about the vertical only).
enum class AxisConstraint { None, X, Y, Z };

// How a rotate tween reaches its Euler angles.
enum class RotateMode {
    Fast,           // shortest way to the rotation the angles describe
    FastBeyond360,  // the angles themselves interpolated, so 720 turns twice
    LocalAxisAdd,   // turn by the angles about the object's own axes
    WorldAxisAdd,   // turn by the angles about the parent's (or world) axes
};

class TweenHandle {
public:
    TweenHandle() = default;

    bool IsActive() const;
    // Active and neither it nor its sequence paused.
    bool IsPlaying() const;

    TweenHandle& SetEase(Ease ease);
    TweenHandle& SetEase(const AnimationCurve& curve);
    // loops: -1 plays forever; 0 counts as 1.
    TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
    TweenHandle& SetDelay(float seconds);
    // true: real (unscaled) time, running on while the time scale is 0.
    TweenHandle& SetUpdate(bool realTime);
    // The key for TweenManager::Kill(target).
    TweenHandle& SetTarget(const void* target);
    TweenHandle& OnComplete(std::function<void()> action);
    TweenHandle& OnUpdate(std::function<void()> action);
    TweenHandle& Pause();
    TweenHandle& Play();

    void Kill(bool complete = false);

    // One loop, without the delay (a sequence: its whole length).
    float Duration() const;
    // Time played since the delay ended, over all loops so far.
    float Elapsed() const;

    bool operator==(const TweenHandle&) const = default;

protected:
    friend class TweenManager;
    friend class SequenceHandle;
    TweenHandle(detail::Tween* tween, std::uint32_t generation) : tween_(tween), generation_(generation) {}
    detail::Tween* Live() const;

    detail::Tween* tween_ = nullptr;
    std::uint32_t generation_ = 0;
};

class SequenceHandle : public TweenHandle {
public:
    SequenceHandle() = default;

    // At the current end of the sequence.
    SequenceHandle& Append(TweenHandle tween);
    // At the start time of the member added last (parallel to it).
    SequenceHandle& Join(TweenHandle tween);
    SequenceHandle& Insert(float atSeconds, TweenHandle tween);
    SequenceHandle& AppendInterval(float seconds);
    SequenceHandle& AppendCallback(std::function<void()> action);
    SequenceHandle& InsertCallback(float atSeconds, std::function<void()> action);

    SequenceHandle& SetEase(Ease ease) { TweenHandle::SetEase(ease); return *this; }
    SequenceHandle& SetEase(const AnimationCurve& curve) { TweenHandle::SetEase(curve); return *this; }
    SequenceHandle& SetLoops(int loops, LoopType type = LoopType::Restart) { TweenHandle::SetLoops(loops, type); return *this; }
    SequenceHandle& SetDelay(float seconds) { TweenHandle::SetDelay(seconds); return *this; }
    SequenceHandle& SetUpdate(bool realTime) { TweenHandle::SetUpdate(realTime); return *this; }
    SequenceHandle& SetTarget(const void* target) { TweenHandle::SetTarget(target); return *this; }
    SequenceHandle& OnComplete(std::function<void()> action) { TweenHandle::OnComplete(std::move(action)); return *this; }
    SequenceHandle& OnUpdate(std::function<void()> action) { TweenHandle::OnUpdate(std::move(action)); return *this; }

private:
    friend class TweenManager;
    SequenceHandle(detail::Tween* tween, std::uint32_t generation) : TweenHandle(tween, generation) {}
    SequenceHandle& Add(float at, TweenHandle tween);
};

class TweenManager {
public:
    explicit TweenManager(Engine& engine);
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // ---- transforms (the target is the Transform)
    TweenHandle LocalMove(Transform& t, Vector3 to, float duration);
    TweenHandle Move(Transform& t, Vector3 to, float duration);  // world position
    // One coordinate only; the others stay free for other tweens or code.
    TweenHandle MoveX(Transform& t, float to, float duration);
    TweenHandle MoveY(Transform& t, float to, float duration);
    TweenHandle MoveZ(Transform& t, float to, float duration);
    TweenHandle LocalMoveX(Transform& t, float to, float duration);
    TweenHandle LocalMoveY(Transform& t, float to, float duration);
    TweenHandle LocalMoveZ(Transform& t, float to, float duration);
    // Along the line to `to`, hopping numJumps arcs of height jumpPower (negative
    // power: arcs downward), landing exactly on `to`.
    TweenHandle LocalJump(Transform& t, Vector3 to, float jumpPower, int numJumps, float duration);
    TweenHandle Jump(Transform& t, Vector3 to, float jumpPower, int numJumps, float duration);
    TweenHandle Scale(Transform& t, Vector3 to, float duration);  // local scale
    TweenHandle Scale(Transform& t, float uniform, float duration);
    TweenHandle Rotate(Transform& t, Vector3 eulerDegrees, float duration, RotateMode mode = RotateMode::Fast);
    TweenHandle LocalRotate(Transform& t, Vector3 eulerDegrees, float duration, RotateMode mode = RotateMode::Fast);
    // Turns to face worldTarget (as seen when the tween starts).
    TweenHandle LookAt(Transform& t, Vector3 worldTarget, float duration,
                       AxisConstraint constraint = AxisConstraint::None, Vector3 up = Vector3::Up());
    // Swings the local scale by up to `punch` and back to where it started;
    // vibrato swings in all, the backward ones scaled by elasticity (0..1).
    TweenHandle PunchScale(Transform& t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1.f);

    // ---- values (no target unless SetTarget)
    TweenHandle To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration);
    TweenHandle To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 to, float duration);

    // ---- images (the target is the Image)
    TweenHandle Fill(Image& image, float to, float duration);
    TweenHandle Fade(Image& image, float alpha, float duration);
    TweenHandle Color(Image& image, engine::Color to, float duration);

    // An empty sequence; default ease Linear (over its whole length).
    SequenceHandle Sequence();

    // Kills every tween whose target is `target` (none for nullptr); returns how many.
    int Kill(const void* target, bool complete = false);
    void KillAll();
    // True while a live tween has `target` as its target.
    bool HasTweens(const void* target) const;
    // Live tweens, sequences and their members included.
    std::size_t ActiveCount() const { return live_; }
    // Grows the pool so that `count` tweens can live without allocating.
    void Reserve(std::size_t count);

    void Step();

private:
    friend class TweenHandle;
    friend class SequenceHandle;
    struct Impl;

    detail::Tween& Create(int kind, float duration);
    TweenHandle Handle(detail::Tween& t) const;
    TweenHandle TransformTween(int kind, Transform& t, Vector3 to, float duration);
    TweenHandle MoveAxis(Transform& t, int axis, float to, float duration, bool local);

    void KillTween(detail::Tween& t, bool complete);
    void SetTargetOf(detail::Tween& t, const void* target);
    static std::size_t Bucket(const void* target);
    void Compact();
    void Grow(std::size_t count);

    Engine* engine_;
    std::vector<std::unique_ptr<detail::Tween[]>> chunks_;
    std::vector<detail::Tween*> free_;
    std::vector<detail::Tween*> active_;  // creation order: the later tween wins on a shared target
    // Beside active_, so that killing by target scans one flat array; and a
    // count of live targets per hash bucket, so that destroying an object
    // without tweens (the common case) costs no scan at all.
    std::vector<const void*> targets_;
    std::vector<std::uint32_t> targetBuckets_;
    std::vector<std::vector<detail::SequenceItem>> spareItems_;  // member lists of ended sequences, kept for reuse
    std::size_t live_ = 0;
    std::size_t dead_ = 0;  // killed, still listed in active_
    int depth_ = 0;         // > 0 while stepping or completing: slots are not recycled then
};

}  // namespace engine
