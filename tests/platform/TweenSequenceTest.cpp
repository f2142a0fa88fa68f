/*
 * Builds tween sequences, steps the engine a counted number of frames and compares transforms,
 * durations and the order and frame of callbacks with what the timeline gives. A test assembles
 * its sequence first and calls Frames afterwards, since building alone plays nothing. Frames last
 * 1/64 s and most durations are binary fractions, so 0.25 s is exactly 16 frames and many checks
 * can ask for equality. Callbacks made by Note record what fired, and when, in two vectors the
 * fixture shares with its tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TweenFixture.h"

using namespace engine;
using tweentest::Near;
using tweentest::TweenFixture;

namespace {

struct Sequences : TweenFixture {
    std::vector<std::string> log;
    std::vector<std::uint64_t> frames;  // the frame of each log entry
    // The text is captured by value because the callback runs after the argument is gone. The
    // frame number is read when the callback fires, not when it is made, which keeps both vectors
    // in step, entry by entry.
    std::function<void()> Note(std::string what) {
        return [this, what] {
            log.push_back(what);
            frames.push_back(engine.FrameCount());
        };
    }
};

}  // namespace

TEST_F(Sequences, AppendedTweensRunOneAfterAnotherEachFromWhereThePreviousEnded) {
    t->SetLocalPosition({0, 0, 0});
    SequenceHandle seq = tweens.Sequence();
    const TweenHandle first = tweens.LocalMove(*t, {2, 0, 0}, 0.25f).SetEase(Ease::Linear).OnComplete(Note("first"));
    seq.Append(first)
        .Append(tweens.LocalMove(*t, {2, 4, 0}, 0.25f).SetEase(Ease::Linear).OnComplete(Note("second")))
        .OnComplete(Note("sequence"));
    EXPECT_EQ(seq.Duration(), 0.5f);
    Frames(8);
    EXPECT_TRUE(Near(t->LocalPosition(), {1, 0, 0}));
    // 24 frames are 0.375 s, half way through the second move. Starting from (2, 0, 0) gives (2,
    // 2, 0); a start read at creation, (0, 0, 0), would give (1, 2, 0).
    Frames(16);
    EXPECT_TRUE(Near(t->LocalPosition(), {2, 2, 0}));  // the second started from the first one's end
    EXPECT_TRUE(first.IsActive());                    // owned by the sequence until it ends
    Frames(8);
    EXPECT_EQ(t->LocalPosition(), (Vector3{2, 4, 0}));
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "sequence"}));
    // The second member and the sequence both end at 0.5 s, frame 32, and the member's callback
    // comes first.
    EXPECT_EQ(frames, (std::vector<std::uint64_t>{16, 32, 32}));
    EXPECT_FALSE(seq.IsActive());
    EXPECT_FALSE(first.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(Sequences, InsertJoinIntervalsAndCallbacksKeepTheirTimes) {
    GameObject& other = scene.CreateObject("other");
    SequenceHandle seq = tweens.Sequence();
    // The interval fills 0 to 0.125 and the appended scale 0.125 to 0.375. Join starts together
    // with that scale, so it ends at 0.25. Insert and InsertCallback take times from the
    // sequence's start and need not come in order.
    seq.AppendCallback(Note("start"))
        .AppendInterval(0.125f)
        .AppendCallback(Note("after interval"))
        .Append(tweens.Scale(*t, 2.f, 0.25f).OnComplete(Note("scaled")))
        .Join(tweens.Scale(other.transform(), 3.f, 0.125f).OnComplete(Note("joined")))
        .Insert(0.0625f, tweens.LocalMoveX(other.transform(), 1.f, 0.f).OnComplete(Note("inserted")))
        .InsertCallback(0.5f, Note("late"))
        .InsertCallback(0.03125f, Note("early"));
    // The appended part ends at 0.375 s; the callback inserted at 0.5 s stretches the sequence.
    EXPECT_EQ(seq.Duration(), 0.5f);
    Frames(32);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "early", "inserted", "after interval", "joined", "scaled", "late"}));
    // 1/64 s frames: 0 -> frame 1, 1/32 -> 2, 1/16 -> 4, 1/8 -> 8, 1/4 -> 16, 3/8 -> 24, 1/2 -> 32
    EXPECT_EQ(frames, (std::vector<std::uint64_t>{1, 2, 4, 8, 16, 24, 32}));
    EXPECT_EQ(t->LocalScale(), (Vector3{2, 2, 2}));
    EXPECT_EQ(other.transform().LocalScale(), (Vector3{3, 3, 3}));
}

TEST_F(Sequences, MembersAreDrivenOnlyByTheirSequence) {
    const TweenHandle member = tweens.LocalMoveX(*t, 1.f, 0.5f).SetEase(Ease::Linear);
    SequenceHandle seq = tweens.Sequence().AppendInterval(0.25f);
    seq.Append(member);
    // The handle is const, so the setters are called on a copy that refers to the same tween. If
    // they took effect, the delay would hold x at 0 for another second and five loops would keep
    // the sequence active past frame 48.
    TweenHandle(member).SetLoops(5).SetDelay(1.f);  // fixed once added: ignored
    // 16 frames use up the interval; a 0.5 s tween running by itself would already stand at 0.5.
    Frames(16);
    EXPECT_EQ(t->LocalPosition().x, 0.f);  // not stepped on its own while the sequence waits
    Frames(16);
    EXPECT_NEAR(t->LocalPosition().x, 0.5f, 1e-5f);
    Frames(16);
    EXPECT_EQ(t->LocalPosition().x, 1.f);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(Sequences, LoopsRepeatCallbacksAndForeverNeverCompletes) {
    int completed = 0;
    SequenceHandle twice = tweens.Sequence();
    twice.AppendCallback(Note("a")).AppendInterval(0.125f).AppendCallback(Note("b")).SetLoops(2).OnComplete([&] {
        ++completed;
    });
    // Two loops need 16 frames; the other 24 would reveal a third round or a second completion.
    Frames(40);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "a", "b"}));
    EXPECT_EQ(frames, (std::vector<std::uint64_t>{1, 8, 8, 16}));  // a loop ends and the next begins in one frame
    EXPECT_EQ(completed, 1);

    log.clear();
    frames.clear();
    SequenceHandle forever = tweens.Sequence();
    forever.Append(tweens.LocalMoveX(*t, 1.f, 0.125f)).AppendCallback(Note("lap")).SetLoops(-1).OnComplete([&] {
        ++completed;
    });
    // A lap is 8 frames, so 80 frames give ten. The counter keeps the 1 left by the first
    // sequence.
    Frames(8 * 10);
    EXPECT_EQ(log.size(), 10u);
    EXPECT_TRUE(forever.IsActive());
    EXPECT_EQ(completed, 1);

    // Made of callbacks only, it takes no time: once per frame, never spinning.
    log.clear();
    forever.Kill();
    // Dropping the handle does not end the sequence; the manager goes on stepping it.
    tweens.Sequence().AppendCallback(Note("tick")).SetLoops(-1);
    Frames(5);
    EXPECT_EQ(log.size(), 5u);
}

TEST_F(Sequences, YoyoPlaysBackwardsThroughItsMembers) {
    t->SetLocalPosition({0, 0, 0});
    SequenceHandle seq = tweens.Sequence();
    seq.Append(tweens.LocalMoveX(*t, 1.f, 0.25f).SetEase(Ease::Linear))
        .Append(tweens.LocalMoveY(*t, 1.f, 0.25f).SetEase(Ease::Linear))
        .InsertCallback(0.375f, Note("three eighths"))
        .SetLoops(2, LoopType::Yoyo);
    Frames(32);
    EXPECT_EQ(t->LocalPosition(), (Vector3{1, 1, 0}));
    // Frame 48 is 0.75 s, so the second pass has come back to 0.25 s on the timeline: y is undone,
    // x still full.
    Frames(16);  // back through the second member
    EXPECT_TRUE(Near(t->LocalPosition(), {1, 0, 0}));
    Frames(8);
    EXPECT_TRUE(Near(t->LocalPosition(), {0.5f, 0, 0}));
    Frames(8);
    EXPECT_EQ(t->LocalPosition(), (Vector3{0, 0, 0}));
    EXPECT_FALSE(seq.IsActive());
    // On the way back 0.375 s is reached 0.125 s after the turn, at 0.625 s, which is frame 40.
    EXPECT_EQ(frames, (std::vector<std::uint64_t>{24, 40}));  // passed on the way out and on the way back
}

TEST_F(Sequences, KillingASequenceKillsItsMembersAndKillByTargetReachesMembers) {
    GameObject& other = scene.CreateObject("other");
    SequenceHandle seq = tweens.Sequence();
    const TweenHandle onT = tweens.Scale(*t, 2.f, 0.5f);
    const TweenHandle onOther = tweens.Scale(other.transform(), 2.f, 0.5f);
    // SetTarget names the sequence itself. The members keep the transforms they animate as their
    // targets, which lets Kill(t) find one of them.
    seq.Append(onT).Join(onOther).SetTarget(this);
    Frames(8);
    EXPECT_EQ(tweens.Kill(t), 1);  // only the member on t
    EXPECT_TRUE(seq.IsActive());
    const Vector3 stopped = t->LocalScale();
    Frames(8);
    EXPECT_EQ(t->LocalScale(), stopped);
    EXPECT_GT(other.transform().LocalScale().x, 1.f);
    // The result is 1 although onOther ends too: a member that goes down with its sequence is not
    // counted.
    EXPECT_EQ(tweens.Kill(this), 1);  // the sequence, by its own target, with its members
    EXPECT_FALSE(onOther.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(Sequences, KillCompleteRunsTheRestAndFiresTheCallbacksPassed) {
    SequenceHandle seq = tweens.Sequence();
    seq.Append(tweens.LocalMoveX(*t, 3.f, 1.f).OnComplete(Note("moved")))
        .AppendCallback(Note("end"))
        .OnComplete(Note("done"));
    Frames(4);
    // The remaining 60 frames' worth is finished inside this call, so the checks need no further
    // frame.
    seq.Kill(true);
    EXPECT_EQ(t->LocalPosition().x, 3.f);
    EXPECT_EQ(log, (std::vector<std::string>{"moved", "end", "done"}));
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(Sequences, RefusesAdditionsOnceRunningAndForeignMembers) {
    SequenceHandle a = tweens.Sequence();
    const TweenHandle shared = tweens.Scale(*t, 2.f, 0.25f);
    a.Append(shared);
    SequenceHandle b = tweens.Sequence();
    b.Append(shared).Append(a);  // already owned; no sequence inside a sequence
    EXPECT_EQ(b.Duration(), 0.f);
    Frames(1);
    // One frame has run, so the sequence is closed to additions. An accepted interval would keep
    // it active far beyond the 17 frames stepped here.
    a.Append(tweens.Scale(*t, 5.f, 1.f)).AppendInterval(3.f).AppendCallback(Note("never"));
    EXPECT_EQ(a.Duration(), 0.25f);
    Frames(16);
    EXPECT_FALSE(a.IsActive());
    EXPECT_TRUE(log.empty());
}

TEST_F(Sequences, ForeverJumpsAndLooksOnOneTransform) {
    // A bee round: hop out to A, turn home, hop back, over and over.
    t->SetPosition({0, 0, 0});
    const Vector3 a{2, 0, 0};
    SequenceHandle seq = tweens.Sequence();
    seq.Append(tweens.Jump(*t, a, 1.f, 2, 0.25f).SetEase(Ease::InOutQuad))
        .Append(tweens.LookAt(*t, {0, 0, 0}, 0.125f).SetEase(Ease::InOutQuad))
        .Append(tweens.Jump(*t, {0, 0, 0}, -1.f, 2, 0.25f).SetEase(Ease::InOutQuad))
        .Append(tweens.LookAt(*t, a, 0.125f).SetEase(Ease::InOutQuad))
        .SetLoops(-1);
    // A lap is 0.75 s, 48 frames: 16 for a hop, 8 for a turn, then the same again. The checks fall
    // on the frame where each part ends.
    for (int lap = 0; lap < 3; ++lap) {
        Frames(16);
        EXPECT_TRUE(Near(t->Position(), a));
        Frames(8);
        EXPECT_TRUE(Near(t->Forward(), {-1, 0, 0}));
        Frames(16);
        EXPECT_TRUE(Near(t->Position(), {0, 0, 0}));
        Frames(8);
        EXPECT_TRUE(Near(t->Forward(), {1, 0, 0}));
    }
    // The sequence and its four members; finished members stay with a sequence that is going to
    // loop.
    EXPECT_EQ(tweens.ActiveCount(), 5u);
}

TEST_F(Sequences, RealTimeSequenceWithADelayRunsWhileTheGameIsPaused) {
    engine.SetTimeScale(0.f);
    SequenceHandle seq = tweens.Sequence();
    seq.Append(tweens.Scale(*t, 2.f, 0.25f).SetEase(Ease::Linear)).SetDelay(0.125f).SetUpdate(true).OnComplete(Note("shown"));
    Frames(8);
    EXPECT_EQ(t->LocalScale().x, 1.f);  // still waiting
    Frames(8);
    EXPECT_NEAR(t->LocalScale().x, 1.5f, 1e-5f);
    // Elapsed leaves out the delay: 16 frames are 0.25 s, of which 0.125 s were spent waiting.
    EXPECT_NEAR(seq.Elapsed(), 0.125f, 1e-6f);
    Frames(8);
    EXPECT_EQ(log, (std::vector<std::string>{"shown"}));
    EXPECT_EQ(frames, (std::vector<std::uint64_t>{24}));
}
