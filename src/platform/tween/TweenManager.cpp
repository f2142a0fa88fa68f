/*
 * Animates transforms, images and caller-supplied values over time, using tween objects drawn from
 * a pool. Factory methods such as Move or Fade take a slot from Create and return a handle pairing
 * the slot's address with its generation, so a handle to a finished tween turns into a no-op. Once
 * a frame, Step passes the elapsed time to Impl::Advance, which waits out the delay, samples the
 * start value in Begin, writes through Apply and ends in Complete; a sequence instead moves a play
 * head that drives its members. Ending a tween just marks it dead, and Compact recycles the slot
 * later, when depth_ is zero and no step or kill is still using the lists.
 */
#include "platform/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"

namespace engine {

using detail::Kind;
using detail::MemberState;
using detail::SequenceItem;
using detail::Tween;

namespace {

constexpr float kRadToDeg = 57.29577951308232f;
constexpr std::size_t kChunk = 128;
// Has to be a power of two because Bucket masks with this value minus one. Bucket keeps 12 bits
// after its shift, and 12 bits address exactly 4096 buckets.
constexpr std::size_t kTargetBuckets = 4096;
// A sequence much shorter than a frame replays at most this many loops per frame.
constexpr int kMaxLoopsPerStep = 1000;

// a at t = 0 and b at t = 1, exactly.
float Mix(float a, float b, float t) { return a * (1.f - t) + b * t; }
Vector3 Mix(Vector3 a, Vector3 b, float t) { return a * (1.f - t) + b * t; }
Color Mix(Color a, Color b, float t) {
    return {Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t), Mix(a.a, b.a, t)};
}

// Loop k of an incremental tween runs from `from + k*(to-from)` to `to + k*(to-from)`.
float LoopValue(float from, float to, double k, float e) {
    const float shift = static_cast<float>(k) * (to - from);
    return Mix(from + shift, to + shift, e);
}
Vector3 LoopValue(Vector3 from, Vector3 to, double k, float e) {
    const Vector3 shift = (to - from) * static_cast<float>(k);
    return Mix(from + shift, to + shift, e);
}

// Returns the end rotations untouched, so a finished turn lands on its target without rounding
// from the interpolation.
Quaternion Turn(Quaternion a, Quaternion b, float t) {
    if (t == 0.f) return a;
    if (t == 1.f) return b;
    return Quaternion::SlerpUnclamped(a, b, t);
}

// q applied k times.
Quaternion Repeat(Quaternion q, double k) {
    q = q.Normalized();
    // q and -q are the same rotation. Picking the one with w >= 0 limits the angle to 180 degrees,
    // so the repeats go the short way round.
    if (q.w < 0.f) q = {-q.x, -q.y, -q.z, -q.w};
    const float sinHalf = std::sqrt(std::max(0.f, 1.f - q.w * q.w));
    // With almost no rotation there is no usable axis, and the divisions below would be by nearly
    // zero.
    if (sinHalf < 1e-6f) return Quaternion::Identity();
    const float angle = 2.f * std::acos(std::clamp(q.w, -1.f, 1.f)) * kRadToDeg;
    return Quaternion::AngleAxis(static_cast<float>(angle * k), {q.x / sinHalf, q.y / sinHalf, q.z / sinHalf});
}

// Zeroes the component of the named axis. With Y, a look direction loses its height difference and
// the turn stays level.
Vector3 Flatten(Vector3 d, AxisConstraint c) {
    switch (c) {
        case AxisConstraint::X: d.x = 0.f; break;
        case AxisConstraint::Y: d.y = 0.f; break;
        case AxisConstraint::Z: d.z = 0.f; break;
        case AxisConstraint::None: break;
    }
    return d;
}

float SafeSeconds(float s) { return s > 0.f ? s : 0.f; }  // also maps NaN to 0

// Maps linear progress to eased progress. The result is not clamped here, so callers that need a
// bounded value, such as MoveHead and the Fade case, clamp it themselves.
float Shape(const Tween& t, float u) { return t.useCurve ? t.curve.Evaluate(u) : Evaluate(t.ease, u); }

// Retire increments the generation, so a remembered number stops matching even after the slot has
// been reused for another tween. Code that runs a callback repeats this check before it touches
// the tween again.
bool Alive(const Tween& t, std::uint32_t generation) { return t.alive && t.generation == generation; }

// An endless tween counts as one loop inside a sequence, because the sequence needs a finite
// length for each member.
int MemberLoops(const Tween& t) { return t.loops < 1 ? 1 : t.loops; }

}  // namespace

// The playback machinery, with access to the manager's bookkeeping.
struct TweenManager::Impl {
    // Samples the start state when playback really begins, after any delay, so changes made to the
    // object in the meantime are respected. started is set first, which makes the handles refuse
    // timing changes and new sequence items from inside a getter.
    static void Begin(Tween& t) {
        t.started = true;
        switch (t.kind) {
            case Kind::Float: t.from.x = t.getFloat ? t.getFloat() : 0.f; break;
            case Kind::Vector: t.from = t.getVector ? t.getVector() : Vector3{}; break;
            case Kind::LocalMove:
            case Kind::LocalJump: t.from = t.transform->LocalPosition(); break;
            case Kind::Move:
            case Kind::Jump: t.from = t.transform->Position(); break;
            case Kind::Scale:
            case Kind::PunchScale: t.from = t.transform->LocalScale(); break;
            case Kind::Rotate:
            case Kind::LocalRotate:
                t.rotationFrom = t.kind == Kind::Rotate ? t.transform->Rotation() : t.transform->LocalRotation();
                // Fast interpolates between two quaternions, while FastBeyond360 interpolates
                // Euler angles, so a target of 720 degrees gives two real turns. The axis-add
                // modes need nothing beyond rotationFrom.
                if (t.rotateMode == RotateMode::Fast) t.rotationTo = Quaternion::Euler(t.to);
                if (t.rotateMode == RotateMode::FastBeyond360) t.from = t.rotationFrom.EulerAngles();
                break;
            case Kind::LookAt: {
                t.rotationFrom = t.transform->Rotation();
                // The target position is used once, here; the tween does not follow a point that
                // moves later. If the flattened direction is practically zero there is nothing to
                // look at, and the current rotation becomes the goal.
                const Vector3 direction = Flatten(t.to - t.transform->Position(), t.constraint);
                t.rotationTo = direction.SqrMagnitude() > 1e-12f ? Quaternion::LookRotation(direction, t.up)
                                                                 : t.rotationFrom;
                break;
            }
            case Kind::Fill: t.from.x = t.image->FillAmount(); break;
            case Kind::Fade: t.from.x = t.image->Color().a; break;
            case Kind::Tint: t.colorFrom = t.image->Color(); break;
            case Kind::Sequence:
                // A head below zero lets the first move cross items placed at time 0, since
                // Segment fires a callback when from < at <= to.
                t.head = -1.f;
                for (SequenceItem& item : t.items) {
                    item.state = MemberState::Before;
                    item.completed = false;
                }
                break;
        }
    }

    // Gives the rotation for loop offset k and eased progress e; k is non-zero just for
    // incremental loops.
    static Quaternion RotationAt(const Tween& t, double k, float e) {
        switch (t.rotateMode) {
            case RotateMode::Fast: {
                const Quaternion q = Turn(t.rotationFrom, t.rotationTo, e);
                // The turn of one loop is rotationTo times the inverse of rotationFrom. Applying
                // it k times in front of q makes each loop start where the one before ended.
                return k == 0.0 ? q : Repeat(t.rotationTo * t.rotationFrom.Inverse(), k) * q;
            }
            case RotateMode::FastBeyond360: return Quaternion::Euler(LoopValue(t.from, t.to, k, e));
            case RotateMode::LocalAxisAdd:
                // Multiplying on the right turns about the object's own axes, on the left (next
                // case) about the outer ones. The angle grows with k + e: 90 degrees at k 2 and e
                // 0.5 gives 225.
                return (t.rotationFrom * Quaternion::Euler(t.to * static_cast<float>(k + e))).Normalized();
            case RotateMode::WorldAxisAdd:
                return (Quaternion::Euler(t.to * static_cast<float>(k + e)) * t.rotationFrom).Normalized();
        }
        return t.rotationFrom;
    }

    // A sine with vibrato half-waves that fades out by 1 - e. With vibrato 10, e 0.05 is the first
    // peak and gives 0.95 of the punch; at e 0.15 the wave is -1, giving -0.85 times elasticity.
    // Elasticity 0 therefore removes the inward swings.
    static Vector3 PunchOffset(const Tween& t, float e) {
        // A zero offset at both ends returns the scale exactly to its start value.
        if (e <= 0.f || e >= 1.f) return {};
        const int swings = std::max(1, t.vibrato);
        float wave = std::sin(std::numbers::pi_v<float> * static_cast<float>(swings) * e);
        if (wave < 0.f) wave *= std::clamp(t.elasticity, 0.f, 1.f);
        return t.to * (wave * (1.f - e));
    }

    // Bits 1, 2 and 4 select x, y and z. Axes outside the mask are read back at every write, so a
    // MoveX and a MoveY on one transform can run together without undoing each other.
    static void SetMasked(Tween& t, Vector3 value, bool local) {
        if (t.axisMask != 7) {
            const Vector3 now = local ? t.transform->LocalPosition() : t.transform->Position();
            if (!(t.axisMask & 1)) value.x = now.x;
            if (!(t.axisMask & 2)) value.y = now.y;
            if (!(t.axisMask & 4)) value.z = now.z;
        }
        if (local) t.transform->SetLocalPosition(value);
        else t.transform->SetPosition(value);
    }

    // Shows loop `loop` of `t` at linear progress u in [0, 1].
    static void Apply(Tween& t, std::int64_t loop, float u) {
        // Odd loops of a yoyo run from 1 down to 0. The flip happens before easing, so the way
        // back retraces the same curve.
        const bool backward = t.loopType == LoopType::Yoyo && (loop & 1) != 0;
        const float e = Shape(t, backward ? 1.f - u : u);
        // Stays 0 unless the loop type is Incremental, which makes LoopValue repeat the same
        // range. LookAt, PunchScale and Tint do not use k and replay the same motion in each loop.
        const double k = t.loopType == LoopType::Incremental ? static_cast<double>(loop) : 0.0;
        switch (t.kind) {
            case Kind::Float:
                if (t.setFloat) t.setFloat(LoopValue(t.from.x, t.to.x, k, e));
                break;
            case Kind::Vector:
                if (t.setVector) t.setVector(LoopValue(t.from, t.to, k, e));
                break;
            case Kind::LocalMove: SetMasked(t, LoopValue(t.from, t.to, k, e), true); break;
            case Kind::Move: SetMasked(t, LoopValue(t.from, t.to, k, e), false); break;
            case Kind::LocalJump:
            case Kind::Jump: {
                float arc = 0.f;
                if (e > 0.f && e < 1.f) {
                    // The absolute sine gives numJumps equal hops with jumpPower as their height:
                    // two jumps peak at e 0.25 and 0.75. Outside the open range the arc stays 0,
                    // so the landing matches the target exactly.
                    arc = t.jumpPower * std::fabs(std::sin(std::numbers::pi_v<float> * static_cast<float>(t.numJumps) * e));
                }
                const Vector3 p = LoopValue(t.from, t.to, k, e) + Vector3::Up() * arc;
                if (t.kind == Kind::LocalJump) t.transform->SetLocalPosition(p);
                else t.transform->SetPosition(p);
                break;
            }
            case Kind::Scale: t.transform->SetLocalScale(LoopValue(t.from, t.to, k, e)); break;
            case Kind::Rotate: t.transform->SetRotation(RotationAt(t, k, e)); break;
            case Kind::LocalRotate: t.transform->SetLocalRotation(RotationAt(t, k, e)); break;
            case Kind::LookAt: t.transform->SetRotation(Turn(t.rotationFrom, t.rotationTo, e)); break;
            case Kind::PunchScale: t.transform->SetLocalScale(t.from + PunchOffset(t, e)); break;
            case Kind::Fill: t.image->SetFillAmount(LoopValue(t.from.x, t.to.x, k, e)); break;
            case Kind::Fade: {
                // The engine:: prefix is needed because inside TweenManager the name Color finds
                // the member function first. Reading the colour afresh keeps red, green and blue
                // as others set them while alpha fades.
                engine::Color c = t.image->Color();
                c.a = std::clamp(LoopValue(t.from.x, t.to.x, k, e), 0.f, 1.f);
                t.image->SetColor(c);
                break;
            }
            case Kind::Tint: t.image->SetColor(Mix(t.colorFrom, t.colorTo, e)); break;
            // A sequence has no value of its own; its members are written by Segment.
            case Kind::Sequence: break;
        }
    }

    static void FireUpdate(Tween& t) {
        if (!t.onUpdate) return;
        // Moved out while it runs: the callback may replace it or kill the tween.
        std::function<void()> action = std::move(t.onUpdate);
        t.onUpdate = nullptr;
        const std::uint32_t generation = t.generation;
        action();
        // Put the action back unless the tween ended or the callback installed a new one, which
        // must win.
        if (Alive(t, generation) && !t.onUpdate) t.onUpdate = std::move(action);
    }

    // Unlike Complete, this keeps the member alive and restores its callback, because a looping
    // sequence can complete the same member again in a later loop.
    static void FireMemberComplete(Tween& t) {
        if (!t.onComplete) return;
        std::function<void()> action = std::move(t.onComplete);
        t.onComplete = nullptr;
        const std::uint32_t generation = t.generation;
        action();
        if (Alive(t, generation) && !t.onComplete) t.onComplete = std::move(action);
    }

    // Marks a tween dead without running any callback. The slot stays in active_, and its
    // functions stay in place because one of them may be executing right now; Compact clears both
    // later.
    static void Retire(Tween& t) {
        if (!t.alive) return;
        TweenManager& m = *t.manager;
        m.SetTargetOf(t, nullptr);
        t.alive = false;
        // Invalidates the handles and sequence items that remember the old number.
        ++t.generation;
        --m.live_;
        ++m.dead_;
        if (t.kind == Kind::Sequence) {
            for (SequenceItem& item : t.items) {
                // A member killed earlier may have had its slot reused, so the generation is
                // compared before retiring it. The recursion goes one level deep, as Add refuses
                // sequences as members.
                if (item.member && Alive(*item.member, item.generation)) Retire(*item.member);
            }
        }
    }

    // The final value is on; retire, then tell.
    static void Complete(Tween& t) {
        std::function<void()> action = std::move(t.onComplete);
        t.onComplete = nullptr;
        Retire(t);
        if (action) action();
    }

    // Shows the end of the last loop, however far the frame overshot it, then reports the update
    // before the completion.
    static void Finish(Tween& t) {
        const std::uint32_t generation = t.generation;
        t.completedLoops = t.loops;
        Apply(t, t.loops - 1, 1.f);
        FireUpdate(t);
        if (Alive(t, generation)) Complete(t);
    }

    // Moves a top-level tween on by dt. Loops skipped inside one long frame are counted but not
    // shown, since a plain tween has no callback per loop.
    static void Advance(Tween& t, float dt) {
        const std::uint32_t generation = t.generation;
        if (!t.started) {
            t.delayElapsed += dt;
            if (t.delayElapsed < t.delay) return;
            // Time beyond the delay goes into the first loop. With a delay of 0.1, 0.08 already
            // waited and a dt of 0.05, 0.03 is left to play.
            dt = t.delayElapsed - t.delay;
            Begin(t);
            if (!Alive(t, generation)) return;
        }
        if (t.kind == Kind::Sequence) {
            AdvanceSequence(t, dt);
            return;
        }
        // Without a duration there is no progress to divide by: a finite tween ends at once, and
        // an endless one plays one loop per frame.
        if (t.duration <= 0.f) {
            if (t.loops >= 0) {
                Finish(t);
                return;
            }
            Apply(t, t.completedLoops, 1.f);
            ++t.completedLoops;
            FireUpdate(t);
            return;
        }
        t.position += dt;
        if (t.position >= t.duration) {
            // With a duration of 1 and a position of 2.3 there are 2 wraps and 0.3 remains. If one
            // loop of three was already done, 1 + 2 reaches 3 and the tween finishes instead.
            const double wraps = std::floor(static_cast<double>(t.position) / t.duration);
            if (t.loops >= 0 && static_cast<double>(t.completedLoops) + wraps >= t.loops) {
                Finish(t);
                return;
            }
            t.completedLoops += static_cast<std::int64_t>(wraps);
            t.position = static_cast<float>(t.position - wraps * t.duration);
            // Rounding to float could land exactly on the duration. The clamp keeps position below
            // it, so the new loop does not open on its end value.
            t.position = std::clamp(t.position, 0.f, std::nextafter(t.duration, 0.f));
        }
        Apply(t, t.completedLoops, t.position / t.duration);
        FireUpdate(t);
    }

    // ---- sequences

    // A member at `time` into its own loops (delay excluded), clamped to them.
    static void Seek(Tween& m, float time) {
        const int loops = MemberLoops(m);
        if (m.duration <= 0.f) {
            m.completedLoops = loops - 1;
            Apply(m, loops - 1, 1.f);
            return;
        }
        double index = std::floor(static_cast<double>(time) / m.duration);
        float u;
        if (index >= loops) {
            index = loops - 1;
            u = 1.f;
        } else {
            index = std::max(index, 0.0);
            u = std::clamp(static_cast<float>((time - index * m.duration) / m.duration), 0.f, 1.f);
        }
        m.completedLoops = static_cast<std::int64_t>(index);
        m.position = u * m.duration;
        Apply(m, m.completedLoops, u);
    }

    // Moves the play head of `s` from `from` to `to` within one loop, firing
    // the callbacks passed and driving the members it touches.
    static void Segment(Tween& s, float from, float to) {
        const std::uint32_t generation = s.generation;
        const bool forward = to >= from;
        const std::size_t n = s.items.size();
        for (std::size_t k = 0; k < n; ++k) {
            SequenceItem& item = s.items[forward ? k : n - 1 - k];
            if (!item.member) {
                // The start of the move is excluded and its end included. A callback at the
                // turning point of a yoyo thus fires on arrival and not again on departure.
                const bool crossed = forward ? (from < item.at && item.at <= to) : (to <= item.at && item.at < from);
                if (crossed && item.callback) {
                    item.callback();
                    // The callback may have killed the sequence, in which case the remaining items
                    // must not run.
                    if (!Alive(s, generation)) return;
                }
                continue;
            }
            Tween& m = *item.member;
            if (!Alive(m, item.generation)) continue;
            const float local = to - item.at;
            const float memberTime = local - m.delay;
            // For a member at 2 with delay 0.5 and duration 1, span is 1.5: head 2.4 is still
            // Before, 3 is Running and 3.5 is Done. A member without length goes straight to Done.
            const MemberState state = memberTime < 0.f      ? MemberState::Before
                                      : local >= item.span ? MemberState::Done
                                                           : MemberState::Running;
            // A member that stays Before or Done is left alone, so it does not overwrite what
            // other members now do to the same object. One that jumps from Before to Done in a
            // long frame still passes through and gets its end value.
            if (state == item.state && state != MemberState::Running) continue;
            item.state = state;
            if (state == MemberState::Before) {
                if (m.started) Apply(m, 0, 0.f);  // rewound past its start
                continue;
            }
            // Members begin when the head first reaches them, so they pick up values left by
            // earlier members. started stays set over later loops, and those reuse the same start
            // values.
            if (!m.started) Begin(m);
            Seek(m, memberTime);
            FireUpdate(m);
            if (!Alive(s, generation)) return;
            // Completion is reported when moving forward, at most once per loop; BeginLoop clears
            // the flag.
            if (state == MemberState::Done && forward && !item.completed && Alive(m, item.generation)) {
                item.completed = true;
                FireMemberComplete(m);
                if (!Alive(s, generation)) return;
            }
        }
    }

    // Turns a time within the loop into a head position, mirrored on odd yoyo loops and then
    // eased. The final clamp stops an overshooting curve from leaving the timeline.
    static void MoveHead(Tween& s, float position) {
        float head = std::clamp(position, 0.f, s.span);
        if (s.loopType == LoopType::Yoyo && (s.completedLoops & 1) != 0) head = s.span - head;
        if (s.span > 0.f) head = std::clamp(s.span * Shape(s, head / s.span), 0.f, s.span);
        const float from = s.head;
        // Stored before Segment runs, so callbacks already find the new head in place.
        s.head = head;
        Segment(s, from, head);
    }

    // Restart and Incremental loops put the head back before time 0 and mark members as not
    // reached, without writing to them. A yoyo keeps head and states, as its next loop starts
    // where this one stopped.
    static void BeginLoop(Tween& s) {
        const bool rewind = s.loopType != LoopType::Yoyo;
        if (rewind) s.head = -1.f;
        for (SequenceItem& item : s.items) {
            item.completed = false;
            if (rewind) item.state = MemberState::Before;
        }
    }

    // Plays each loop to its end before wrapping, so no member or callback is skipped. With span
    // 1, position 0.9 and dt 0.3, the head goes to 1, a new loop begins and the head then moves to
    // 0.2.
    static void AdvanceSequence(Tween& s, float dt) {
        const std::uint32_t generation = s.generation;
        s.position += dt;
        for (int crossings = 0; s.span <= 0.f || s.position >= s.span; ++crossings) {
            MoveHead(s, s.span);
            if (!Alive(s, generation)) return;
            if (s.loops >= 0 && s.completedLoops + 1 >= s.loops) {
                s.completedLoops = s.loops;
                s.position = s.span;
                FireUpdate(s);
                if (Alive(s, generation)) Complete(s);
                return;
            }
            ++s.completedLoops;
            s.position = s.span > 0.f ? s.position - s.span : 0.f;
            BeginLoop(s);
            if (s.span <= 0.f) {
                // An instant sequence looping forever plays once per frame.
                if (s.loops < 0 || crossings >= kMaxLoopsPerStep) break;
                continue;
            }
            // At the cap, the remaining whole loops are dropped without being counted and just the
            // fraction is kept, which ends the for loop.
            if (crossings >= kMaxLoopsPerStep) s.position = std::fmod(s.position, s.span);
        }
        if (s.span > 0.f) MoveHead(s, s.position);
        if (!Alive(s, generation)) return;
        FireUpdate(s);
    }

    // Jumps to the final state, ignoring any remaining delay, and does not call the tween's own
    // onUpdate. The start value must still be sampled first, because incremental and punch tweens
    // build their end value from it.
    static void CompleteNow(Tween& t) {
        const std::uint32_t generation = t.generation;
        if (!t.started) {
            Begin(t);
            if (!Alive(t, generation)) return;
        }
        // An endless tween has no last loop, so it ends with the one now playing.
        const std::int64_t last = t.loops < 0 ? t.completedLoops : t.loops - 1;
        if (t.kind == Kind::Sequence) {
            MoveHead(t, t.span);
            if (!Alive(t, generation)) return;
            // The loops in between are not replayed, but a yoyo must stop at the correct side.
            // With 2 loops and the first one playing, the head first goes to span, then loop 1
            // brings it back to 0.
            if (t.loopType == LoopType::Yoyo && ((last ^ t.completedLoops) & 1) != 0) {
                t.completedLoops = last;
                MoveHead(t, t.span);
                if (!Alive(t, generation)) return;
            }
        } else {
            Apply(t, last, 1.f);
        }
        t.completedLoops = last + 1;
        Complete(t);
    }
};

// ---- handles -------------------------------------------------------------------

Tween* TweenHandle::Live() const { return tween_ && Alive(*tween_, generation_) ? tween_ : nullptr; }

bool TweenHandle::IsActive() const { return Live() != nullptr; }

// A tween still waiting for its delay counts as playing. A member also depends on its sequence not
// being paused.
bool TweenHandle::IsPlaying() const {
    const Tween* t = Live();
    return t && !t->paused && !(t->parent && t->parent->paused);
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (Tween* t = Live()) {
        t->ease = ease;
        t->useCurve = false;
    }
    return *this;
}

TweenHandle& TweenHandle::SetEase(const AnimationCurve& curve) {
    if (Tween* t = Live()) {
        t->curve = curve;  // reuses the pooled tween's key storage
        t->useCurve = true;
    }
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    Tween* t = Live();
    if (!t || t->parent) return *this;  // a member's timing is part of its sequence's
    // Any negative count means endless and is stored as -1; 0 becomes 1.
    t->loops = loops < 0 ? -1 : std::max(loops, 1);
    t->loopType = type;
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    Tween* t = Live();
    // After the start the delay has been consumed, and for a member it is already part of the span
    // computed in Add.
    if (!t || t->parent || t->started) return *this;
    t->delay = SafeSeconds(seconds);
    return *this;
}

TweenHandle& TweenHandle::SetUpdate(bool realTime) {
    Tween* t = Live();
    if (t && !t->parent) t->realTime = realTime;
    return *this;
}

// Replaces the object under which Kill and HasTweens find this tween, without changing what it
// animates. Null removes it from those searches.
TweenHandle& TweenHandle::SetTarget(const void* target) {
    if (Tween* t = Live()) t->manager->SetTargetOf(*t, target);
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> action) {
    if (Tween* t = Live()) t->onComplete = std::move(action);
    return *this;
}

TweenHandle& TweenHandle::OnUpdate(std::function<void()> action) {
    if (Tween* t = Live()) t->onUpdate = std::move(action);
    return *this;
}

TweenHandle& TweenHandle::Pause() {
    if (Tween* t = Live()) t->paused = true;
    return *this;
}

TweenHandle& TweenHandle::Play() {
    if (Tween* t = Live()) t->paused = false;
    return *this;
}

void TweenHandle::Kill(bool complete) {
    if (Tween* t = Live()) t->manager->KillTween(*t, complete);
}

// Length of one loop, without the delay. For a sequence this is the span gathered so far.
float TweenHandle::Duration() const {
    const Tween* t = Live();
    if (!t) return 0.f;
    return t->kind == Kind::Sequence ? t->span : t->duration;
}

float TweenHandle::Elapsed() const {
    const Tween* t = Live();
    if (!t) return 0.f;
    const float loop = t->kind == Kind::Sequence ? t->span : t->duration;
    return static_cast<float>(static_cast<double>(t->completedLoops) * loop + t->position);
}

// Takes over a tween so that Step no longer advances it by itself. Nothing happens if the sequence
// or the tween has started, if the tween already has a parent, or if it is itself a sequence.
SequenceHandle& SequenceHandle::Add(float at, TweenHandle tween) {
    Tween* s = Live();
    Tween* m = tween.Live();
    if (!s || !m || s->started || m == s || m->parent || m->started || m->kind == Kind::Sequence) return *this;
    m->parent = s;
    SequenceItem item;
    item.at = at;
    // Delay 0.5, duration 1 and 2 loops occupy 2.5 seconds. The value is fixed here, which is why
    // SetLoops and SetDelay refuse members.
    item.span = m->delay + m->duration * static_cast<float>(MemberLoops(*m));
    item.member = m;
    item.generation = m->generation;
    s->span = std::max(s->span, at + item.span);
    s->lastStart = at;
    // Keeps items sorted by time; upper_bound places equal times behind existing ones, so they run
    // in the order they were added.
    const auto where = std::upper_bound(s->items.begin(), s->items.end(), at,
                                        [](float time, const SequenceItem& i) { return time < i.at; });
    s->items.insert(where, std::move(item));
    return *this;
}

SequenceHandle& SequenceHandle::Append(TweenHandle tween) {
    const Tween* s = Live();
    return s ? Add(s->span, tween) : *this;
}

// Starts together with the tween added last, whether by Append, Join or Insert. Callbacks and
// intervals do not move that point; before any tween is added it is 0.
SequenceHandle& SequenceHandle::Join(TweenHandle tween) {
    const Tween* s = Live();
    return s ? Add(s->lastStart, tween) : *this;
}

SequenceHandle& SequenceHandle::Insert(float atSeconds, TweenHandle tween) { return Add(SafeSeconds(atSeconds), tween); }

// Extends just the span, so the next Append starts later; with nothing after it, the sequence ends
// with a pause.
SequenceHandle& SequenceHandle::AppendInterval(float seconds) {
    Tween* s = Live();
    if (s && !s->started) s->span += SafeSeconds(seconds);
    return *this;
}

SequenceHandle& SequenceHandle::AppendCallback(std::function<void()> action) {
    const Tween* s = Live();
    return s ? InsertCallback(s->span, std::move(action)) : *this;
}

SequenceHandle& SequenceHandle::InsertCallback(float atSeconds, std::function<void()> action) {
    Tween* s = Live();
    if (!s || s->started) return *this;
    SequenceItem item;
    item.at = SafeSeconds(atSeconds);
    item.callback = std::move(action);
    const auto where = std::upper_bound(s->items.begin(), s->items.end(), item.at,
                                        [](float time, const SequenceItem& i) { return time < i.at; });
    s->span = std::max(s->span, item.at);
    s->items.insert(where, std::move(item));
    return *this;
}

// ---- manager -------------------------------------------------------------------

TweenManager::TweenManager(Engine& engine) : engine_(&engine), targetBuckets_(kTargetBuckets, 0) { Grow(kChunk); }

// Drops the low four address bits and multiplies, so that the top 12 bits of the product depend on
// the rest of the address. Different targets may share a bucket.
std::size_t TweenManager::Bucket(const void* target) {
    const auto bits = reinterpret_cast<std::uintptr_t>(target) >> 4;
    return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> 52) & (kTargetBuckets - 1);
}

// Keeps three records in step: the tween's own target, the targets_ entry at its slot and the
// count for its bucket. Changing one alone would make Kill or HasTweens miss tweens or search for
// nothing.
void TweenManager::SetTargetOf(Tween& t, const void* target) {
    if (t.target == target) return;
    if (t.target) --targetBuckets_[Bucket(t.target)];
    if (target) ++targetBuckets_[Bucket(target)];
    t.target = target;
    targets_[t.slot] = target;
}

TweenManager::~TweenManager() { KillAll(); }

// Adds a separate array instead of enlarging an old one, because handles, parents and sequence
// items hold raw pointers to tweens. The lists are reserved for the whole pool, so later pushes
// need no reallocation until the next Grow.
void TweenManager::Grow(std::size_t count) {
    chunks_.push_back(std::make_unique<Tween[]>(count));
    Tween* chunk = chunks_.back().get();
    const std::size_t total = chunks_.size() * count;
    free_.reserve(total);
    active_.reserve(total);
    targets_.reserve(total);
    // Pushed in reverse because Create takes from the back, which hands slots out in address
    // order.
    for (std::size_t i = count; i-- > 0;) free_.push_back(&chunk[i]);
}

// Counts dead tweens too, as their slots return to the free list at the next Compact.
void TweenManager::Reserve(std::size_t count) {
    while (live_ + free_.size() + dead_ < count) Grow(kChunk);
}

// Resets a pooled slot to its defaults. The generation is left alone so old handles stay invalid,
// and the functions and items were already emptied by Compact.
Tween& TweenManager::Create(int kind, float duration) {
    // Recycling comes before allocating, but not while depth_ is non-zero: a step or kill further
    // up the call stack is then walking active_ by index.
    if (free_.empty() && dead_ > 0 && depth_ == 0) Compact();
    if (free_.empty()) Grow(kChunk);
    Tween& t = *free_.back();
    free_.pop_back();
    t.manager = this;
    t.alive = true;
    t.started = false;
    t.paused = false;
    t.realTime = false;
    t.useCurve = false;
    t.kind = static_cast<Kind>(kind);
    // A sequence eases its whole timeline, so any default other than Linear would distort the
    // timing of its members.
    t.ease = t.kind == Kind::Sequence ? Ease::Linear : Ease::OutQuad;
    t.loopType = LoopType::Restart;
    t.constraint = AxisConstraint::None;
    t.rotateMode = RotateMode::Fast;
    t.axisMask = 7;
    t.loops = 1;
    t.numJumps = 1;
    t.vibrato = 10;
    t.target = nullptr;
    t.transform = nullptr;
    t.image = nullptr;
    t.parent = nullptr;
    // Index shared by active_ and targets_; Compact updates it when entries move.
    t.slot = static_cast<std::uint32_t>(active_.size());
    t.duration = SafeSeconds(duration);
    t.delay = 0.f;
    t.delayElapsed = 0.f;
    t.position = 0.f;
    t.completedLoops = 0;
    t.from = t.to = Vector3{};
    t.up = Vector3::Up();
    t.rotationFrom = t.rotationTo = Quaternion::Identity();
    t.colorFrom = t.colorTo = engine::Color{};
    t.jumpPower = 0.f;
    t.elasticity = 1.f;
    t.span = 0.f;
    t.lastStart = 0.f;
    t.head = -1.f;
    active_.push_back(&t);
    targets_.push_back(nullptr);
    ++live_;
    return t;
}

TweenHandle TweenManager::Handle(Tween& t) const { return {&t, t.generation}; }

// Stores a plain pointer to the transform, which must outlive the tween. Kill with the transform's
// address ends its tweens beforehand, provided SetTarget has not replaced the target.
TweenHandle TweenManager::TransformTween(int kind, Transform& transform, Vector3 to, float duration) {
    Tween& t = Create(kind, duration);
    t.transform = &transform;
    SetTargetOf(t, &transform);
    t.to = to;
    return Handle(t);
}

TweenHandle TweenManager::LocalMove(Transform& t, Vector3 to, float duration) {
    return TransformTween(static_cast<int>(Kind::LocalMove), t, to, duration);
}

TweenHandle TweenManager::Move(Transform& t, Vector3 to, float duration) {
    return TransformTween(static_cast<int>(Kind::Move), t, to, duration);
}

// Axis is 0, 1 or 2 and becomes mask bit 1, 2 or 4 for SetMasked. The two zeros left in target are
// never written to the transform.
TweenHandle TweenManager::MoveAxis(Transform& transform, int axis, float to, float duration, bool local) {
    Vector3 target{};
    (axis == 0 ? target.x : axis == 1 ? target.y : target.z) = to;
    TweenHandle h = TransformTween(static_cast<int>(local ? Kind::LocalMove : Kind::Move), transform, target, duration);
    h.tween_->axisMask = static_cast<std::uint8_t>(1u << axis);
    return h;
}

TweenHandle TweenManager::MoveX(Transform& t, float to, float d) { return MoveAxis(t, 0, to, d, false); }
TweenHandle TweenManager::MoveY(Transform& t, float to, float d) { return MoveAxis(t, 1, to, d, false); }
TweenHandle TweenManager::MoveZ(Transform& t, float to, float d) { return MoveAxis(t, 2, to, d, false); }
TweenHandle TweenManager::LocalMoveX(Transform& t, float to, float d) { return MoveAxis(t, 0, to, d, true); }
TweenHandle TweenManager::LocalMoveY(Transform& t, float to, float d) { return MoveAxis(t, 1, to, d, true); }
TweenHandle TweenManager::LocalMoveZ(Transform& t, float to, float d) { return MoveAxis(t, 2, to, d, true); }

TweenHandle TweenManager::LocalJump(Transform& t, Vector3 to, float jumpPower, int numJumps, float duration) {
    TweenHandle h = TransformTween(static_cast<int>(Kind::LocalJump), t, to, duration);
    h.tween_->jumpPower = jumpPower;
    h.tween_->numJumps = std::max(numJumps, 1);
    return h;
}

TweenHandle TweenManager::Jump(Transform& t, Vector3 to, float jumpPower, int numJumps, float duration) {
    TweenHandle h = TransformTween(static_cast<int>(Kind::Jump), t, to, duration);
    h.tween_->jumpPower = jumpPower;
    h.tween_->numJumps = std::max(numJumps, 1);
    return h;
}

TweenHandle TweenManager::Scale(Transform& t, Vector3 to, float duration) {
    return TransformTween(static_cast<int>(Kind::Scale), t, to, duration);
}

TweenHandle TweenManager::Scale(Transform& t, float uniform, float duration) {
    return Scale(t, Vector3{uniform, uniform, uniform}, duration);
}

TweenHandle TweenManager::Rotate(Transform& t, Vector3 eulerDegrees, float duration, RotateMode mode) {
    TweenHandle h = TransformTween(static_cast<int>(Kind::Rotate), t, eulerDegrees, duration);
    h.tween_->rotateMode = mode;
    return h;
}

TweenHandle TweenManager::LocalRotate(Transform& t, Vector3 eulerDegrees, float duration, RotateMode mode) {
    TweenHandle h = TransformTween(static_cast<int>(Kind::LocalRotate), t, eulerDegrees, duration);
    h.tween_->rotateMode = mode;
    return h;
}

TweenHandle TweenManager::LookAt(Transform& t, Vector3 worldTarget, float duration, AxisConstraint constraint,
                                 Vector3 up) {
    TweenHandle h = TransformTween(static_cast<int>(Kind::LookAt), t, worldTarget, duration);
    h.tween_->constraint = constraint;
    h.tween_->up = up;
    return h;
}

TweenHandle TweenManager::PunchScale(Transform& t, Vector3 punch, float duration, int vibrato, float elasticity) {
    TweenHandle h = TransformTween(static_cast<int>(Kind::PunchScale), t, punch, duration);
    h.tween_->vibrato = vibrato;
    h.tween_->elasticity = elasticity;
    return h;
}

// No target is registered, so Kill and HasTweens find this tween only after SetTarget. The getter
// is called once, at the start; without one the tween starts from 0.
TweenHandle TweenManager::To(std::function<float()> getter, std::function<void(float)> setter, float to,
                             float duration) {
    Tween& t = Create(static_cast<int>(Kind::Float), duration);
    t.getFloat = std::move(getter);
    t.setFloat = std::move(setter);
    t.to.x = to;
    return Handle(t);
}

TweenHandle TweenManager::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 to,
                             float duration) {
    Tween& t = Create(static_cast<int>(Kind::Vector), duration);
    t.getVector = std::move(getter);
    t.setVector = std::move(setter);
    t.to = to;
    return Handle(t);
}

TweenHandle TweenManager::Fill(Image& image, float to, float duration) {
    Tween& t = Create(static_cast<int>(Kind::Fill), duration);
    t.image = &image;
    SetTargetOf(t, &image);
    t.to.x = to;
    return Handle(t);
}

TweenHandle TweenManager::Fade(Image& image, float alpha, float duration) {
    Tween& t = Create(static_cast<int>(Kind::Fade), duration);
    t.image = &image;
    SetTargetOf(t, &image);
    t.to.x = alpha;
    return Handle(t);
}

TweenHandle TweenManager::Color(Image& image, engine::Color to, float duration) {
    Tween& t = Create(static_cast<int>(Kind::Tint), duration);
    t.image = &image;
    SetTargetOf(t, &image);
    t.colorTo = to;
    return Handle(t);
}

SequenceHandle TweenManager::Sequence() {
    Tween& t = Create(static_cast<int>(Kind::Sequence), 0.f);
    // Reuses an item list emptied by Compact, so building sequences repeatedly does not have to
    // allocate each time.
    if (t.items.capacity() == 0 && !spareItems_.empty()) {
        t.items = std::move(spareItems_.back());
        spareItems_.pop_back();
    }
    return {&t, t.generation};
}

void TweenManager::KillTween(Tween& t, bool complete) {
    if (!t.alive) return;
    if (!complete) {
        Impl::Retire(t);
        return;
    }
    // Completing runs callbacks that may create tweens. The raised depth keeps Create from
    // compacting and reusing this slot while CompleteNow still works with it.
    ++depth_;
    Impl::CompleteNow(t);
    --depth_;
}

bool TweenManager::HasTweens(const void* target) const {
    // An empty bucket proves that no tween has this target and saves the scan. A filled one may
    // belong to another object, so the list decides.
    if (!target || targetBuckets_[Bucket(target)] == 0) return false;
    for (std::size_t i = 0; i < targets_.size(); ++i) {
        if (targets_[i] == target && active_[i]->alive) return true;
    }
    return false;
}

// Returns the number of tweens ended directly by this call. Members retired along with their
// sequence have their targets_ entry cleared and are passed over without being counted.
int TweenManager::Kill(const void* target, bool complete) {
    if (!target || targetBuckets_[Bucket(target)] == 0) return 0;
    int killed = 0;
    ++depth_;
    // Fixed in advance so that tweens started by completion callbacks on the same target survive.
    // Access is by index because such a callback may enlarge the lists.
    const std::size_t n = targets_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (targets_[i] != target) continue;
        Tween& t = *active_[i];
        if (!t.alive) continue;
        KillTween(t, complete);
        ++killed;
    }
    --depth_;
    return killed;
}

// Ends everything without completion callbacks, which also keeps the destructor from calling into
// user code here.
void TweenManager::KillAll() {
    for (Tween* t : active_) Impl::Retire(*t);
}

// Moves live tweens to the front in their existing order and returns dead slots to free_. Callers
// must make sure depth_ is 0, since slots change and functions are destroyed.
void TweenManager::Compact() {
    std::size_t kept = 0;
    for (Tween* t : active_) {
        if (t->alive) {
            targets_[kept] = t->target;
            t->slot = static_cast<std::uint32_t>(kept);
            active_[kept++] = t;
            continue;
        }
        // Releases whatever the callbacks captured, which would otherwise live until the slot's
        // next use.
        t->getFloat = nullptr;
        t->setFloat = nullptr;
        t->getVector = nullptr;
        t->setVector = nullptr;
        t->onComplete = nullptr;
        t->onUpdate = nullptr;
        if (t->items.capacity() > 0) {
            // clear destroys the items but keeps the capacity, which is then handed to a later
            // sequence.
            t->items.clear();
            spareItems_.push_back(std::move(t->items));
            t->items = {};
        }
        t->transform = nullptr;
        t->image = nullptr;
        t->parent = nullptr;
        free_.push_back(t);
    }
    active_.resize(kept);
    targets_.resize(kept);
    dead_ = 0;
}

void TweenManager::Step() {
    ++depth_;
    const float scaled = engine_->DeltaTime();
    const float real = engine_->UnscaledDeltaTime();
    // Tweens created during this step wait for the next frame.
    const std::size_t n = active_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Tween& t = *active_[i];
        // Members are skipped because their sequence drives them.
        if (!t.alive || t.parent || t.paused) continue;
        Impl::Advance(t, t.realTime ? real : scaled);
    }
    --depth_;
    // In a step started from within a callback the depth is still above 0, and the cleanup is left
    // to a later call.
    if (dead_ > 0 && depth_ == 0) Compact();
}

}  // namespace engine
