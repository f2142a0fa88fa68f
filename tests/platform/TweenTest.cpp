/*
 * Drives single tweens through the manager and checks the values they write, when they end, and
 * how handles, callbacks, kills and targets behave. The usual path is to create a tween, configure
 * it through its chained handle, step frames and read the target back. Durations are chosen so
 * that part-way points fall on whole frames: 0.25 s is 16 frames, 1 s is 64. Values part way are
 * compared with a tolerance, while end values are often compared exactly, because a tween has to
 * land on its target without rounding left over.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TweenFixture.h"

using namespace engine;
using tweentest::kFrame;
using tweentest::Near;
using tweentest::TweenFixture;

namespace {
// Adds nothing to the fixture; it gives these tests a suite name of their own.
struct Tweens : TweenFixture {};
}  // namespace

TEST_F(Tweens, MoveFollowsItsEaseAndLandsExactlyOnTime) {
    struct Case {
        Ease ease;
        bool setEase;
    };
    // The first case leaves the ease unset, so it pins down OutQuad as the default.
    for (const Case c : {Case{Ease::OutQuad, false}, Case{Ease::Linear, true}, Case{Ease::InOutCubic, true}}) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        t->SetLocalPosition({1, 2, 3});
        const Vector3 to{5, 2, -1};
        TweenHandle h = tweens.LocalMove(*t, to, 0.5f);
        if (c.setEase) h.SetEase(c.ease);
        Frames(16);  // half way
        // OutQuad gives 0.75 at half time, so x goes from 1 to 1 + 4 * 0.75 = 4 there, while
        // Linear gives 3.
        const float k = Evaluate(c.ease, 0.5f);
        EXPECT_TRUE(Near(t->LocalPosition(), Vector3{1, 2, 3} + (to - Vector3{1, 2, 3}) * k));
        EXPECT_NEAR(h.Elapsed(), 0.25f, 1e-6f);
        EXPECT_EQ(h.Duration(), 0.5f);
        // 31 of 32 frames have run, so the tween must still be active; the next frame ends it.
        Frames(15);
        EXPECT_TRUE(h.IsActive());
        Frames(1);
        EXPECT_EQ(t->LocalPosition(), to);
        EXPECT_FALSE(h.IsActive());
        EXPECT_EQ(tweens.ActiveCount(), 0u);
    }
}

TEST_F(Tweens, WorldTweensWorkThroughAMovedAndTurnedParent) {
    GameObject& parent = scene.CreateObject("parent");
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetEulerAngles({0, 90, 0});
    parent.transform().SetLocalScale({2, 2, 2});
    t->SetParent(&parent.transform(), false);

    // The target is a world point. Seen from the parent it is (-10, 0, 5), which has to be turned
    // back by 90 degrees and halved to become a local position. Move and Rotate run on the same
    // transform at once and must not disturb each other.
    tweens.Move(*t, {0, 0, 5}, 0.25f);
    tweens.Rotate(*t, {0, 30, 0}, 0.25f);
    Frames(16);
    EXPECT_TRUE(Near(t->Position(), {0, 0, 5}));
    EXPECT_TRUE(Near(t->Rotation(), Quaternion::Euler(0, 30, 0)));

    // The local variant is read back through LocalRotation, where the parent's turn plays no part.
    tweens.LocalRotate(*t, {10, 0, 0}, 0.25f);
    Frames(16);
    EXPECT_TRUE(Near(t->LocalRotation(), Quaternion::Euler(10, 0, 0)));
}

TEST_F(Tweens, SingleAxisMoveLeavesTheOtherAxesFree) {
    t->SetPosition({1, 1, 1});
    tweens.MoveY(*t, 4.f, 0.25f).SetEase(Ease::Linear);
    Frames(8);
    // A tween that wrote back its whole starting position would return x and z to 1 on the next
    // frame. Passing the current y leaves the tweened axis as it was.
    t->SetPosition({7, t->Position().y, 9});  // someone else drives x and z
    Frames(8);
    EXPECT_EQ(t->Position(), (Vector3{7, 4, 9}));
}

TEST_F(Tweens, JumpHopsAboveTheLineAndLands) {
    struct Case {
        int jumps;
        float power;
    };
    for (const Case c : {Case{1, 2.f}, Case{2, 1.5f}, Case{3, -1.f}}) {
        SCOPED_TRACE(c.jumps);
        t->SetLocalPosition({0, 0, 0});
        const Vector3 to{4, 2, 0};
        // The expected height is the line plus power * |sin(pi * jumps * u)|. With 2 jumps of 1.5,
        // frame 16 has u = 0.25: the line is at 0.5, the sine is 1, so y is 2. A negative power
        // makes the arcs dip below the line.
        tweens.LocalJump(*t, to, c.power, c.jumps, 1.f).SetEase(Ease::Linear);
        float highest = 0.f;
        float lowest = 0.f;
        int landings = 0;  // touch-downs on the line between the arcs
        float previousOffset = 0.f;
        // Starting as rising keeps the take-off from being counted as a landing.
        bool rising = true;
        for (int frame = 1; frame <= 64; ++frame) {
            Frames(1);
            const float u = frame / 64.f;
            const Vector3 onLine = to * u;
            const Vector3 p = t->LocalPosition();
            EXPECT_NEAR(p.x, onLine.x, 1e-4f);  // straight along the line
            const float offset = p.y - onLine.y;
            EXPECT_NEAR(offset, c.power * std::fabs(std::sin(3.14159265f * c.jumps * u)), 1e-4f);
            highest = std::max(highest, offset);
            lowest = std::min(lowest, offset);
            // Absolute values make a dip count like a hop. A landing shows as a fall towards the
            // line followed by a rise, so three arcs give two; the final touch-down has no rise
            // after it.
            const bool nowRising = std::fabs(offset) > std::fabs(previousOffset);
            if (nowRising && !rising) ++landings;
            rising = nowRising;
            previousOffset = offset;
        }
        // In float the sine of pi * jumps is not exactly zero, yet the landing is compared
        // exactly: the last step has to give the target itself.
        EXPECT_EQ(t->LocalPosition(), to);
        EXPECT_NEAR(c.power > 0 ? highest : lowest, c.power, 0.01f);
        EXPECT_EQ(landings, c.jumps - 1);
        EXPECT_EQ(tweens.ActiveCount(), 0u);
    }
}

TEST_F(Tweens, WorldJumpLandsOnAWorldPointUnderAParent) {
    GameObject& parent = scene.CreateObject("parent");
    parent.transform().SetPosition({3, 0, 0});
    t->SetParent(&parent.transform(), false);
    // With the parent at x = 3 the landing is (-3, 1, 2) in local terms; a jump that took the
    // point as local would end at (3, 1, 2).
    tweens.Jump(*t, {0, 1, 2}, 1.f, 1, 0.5f).SetEase(Ease::InOutQuint);
    Frames(32);
    EXPECT_TRUE(Near(t->Position(), {0, 1, 2}));
}

TEST_F(Tweens, ScaleUniformAndPerAxis) {
    tweens.Scale(*t, 1.5f, 0.25f);
    Frames(16);
    EXPECT_EQ(t->LocalScale(), (Vector3{1.5f, 1.5f, 1.5f}));
    // The per-axis overload starts from the 1.5 left by the uniform one, and every axis reaches
    // its own end.
    tweens.Scale(*t, {1, 2, 3}, 0.25f);
    Frames(16);
    EXPECT_EQ(t->LocalScale(), (Vector3{1, 2, 3}));
}

TEST_F(Tweens, RotateModesTurnByOrToTheirAngles) {
    // Adding 360 degrees about the own y axis: half way faces backwards, then back round.
    t->SetEulerAngles({0, 10, 0});
    // A full turn ends in the rotation it began with, so blending between the two end rotations
    // would not move at all. The angle itself has to be advanced: 10 + 180 = 190 half way.
    tweens.LocalRotate(*t, {0, 360, 0}, 1.f, RotateMode::LocalAxisAdd).SetEase(Ease::Linear);
    Frames(32);
    EXPECT_TRUE(Near(t->Rotation(), Quaternion::Euler(0, 190, 0)));
    Frames(32);
    EXPECT_TRUE(Near(t->Rotation(), Quaternion::Euler(0, 10, 0)));

    // Euler angles themselves: 720 turns twice, a quarter of the way is 180.
    t->SetEulerAngles({0, 0, 0});
    tweens.Rotate(*t, {0, 720, 0}, 1.f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    Frames(16);
    EXPECT_TRUE(Near(t->Rotation(), Quaternion::Euler(0, 180, 0)));
    // Lets the tween run out, so that it does not compete with the next one for the same rotation.
    Frames(48);

    // The fast way takes the short way round: from 0 to 270 passes through 315, not 135.
    t->SetEulerAngles({0, 0, 0});
    // From 0 to 270 the short way is -90 degrees; half of it is -45, which is 315.
    tweens.Rotate(*t, {0, 270, 0}, 1.f).SetEase(Ease::Linear);
    Frames(32);
    EXPECT_TRUE(Near(t->Rotation(), Quaternion::Euler(0, 315, 0)));
}

TEST_F(Tweens, LookAtFacesTheTargetWithOrWithoutConstraint) {
    t->SetPosition({1, 0, 1});
    tweens.LookAt(*t, {1, 5, 6}, 0.25f);
    Frames(16);
    EXPECT_TRUE(Near(t->Forward(), Vector3{0, 5, 5}.Normalized()));

    // The direction from (1, 0, 1) is (3, 9, 0). The constraint drops its height, leaving +x, and
    // also undoes the upward tilt of the first look.
    tweens.LookAt(*t, {4, 9, 1}, 0.25f, AxisConstraint::Y);
    Frames(16);
    EXPECT_TRUE(Near(t->Forward(), Vector3{1, 0, 0}));  // turned level, about the vertical only
    EXPECT_TRUE(Near(t->Up(), Vector3::Up()));
}

TEST_F(Tweens, InstantLookAtLoopingForeverHoldsItsWorldRotation) {
    GameObject& carrier = scene.CreateObject("carrier");
    t->SetParent(&carrier.transform(), false);
    // The object sits on the carrier's vertical axis, so turning the carrier changes its rotation
    // but not its position, and the direction to the point stays -z.
    t->SetLocalPosition({0, 2, 0});
    // With no duration and endless loops, the tween sets the world rotation again in each frame,
    // which is what cancels the carrier's turning.
    const TweenHandle h = tweens.LookAt(*t, {0, 2, -10}, 0.f).SetLoops(-1);
    int updates = 0;
    TweenHandle(h).OnUpdate([&] { ++updates; });
    Frames(1);
    const Quaternion facing = Quaternion::LookRotation({0, 0, -1});
    EXPECT_TRUE(Near(t->Rotation(), facing));
    for (int i = 0; i < 5; ++i) {
        carrier.transform().SetEulerAngles({0, 40.f * (i + 1), 0});  // the carrier turns
        Frames(1);
        EXPECT_TRUE(Near(t->Rotation(), facing));
    }
    // One update from the first frame and five from the loop. Endless loops of zero length must
    // not repeat within a frame.
    EXPECT_EQ(updates, 6);  // once per frame, never more
    EXPECT_TRUE(h.IsActive());
}

TEST_F(Tweens, PunchScaleSwingsAndReturnsToItsStart) {
    struct Case {
        float elasticity;
        bool swingsBack;
    };
    for (const Case c : {Case{1.f, true}, Case{0.f, false}}) {
        SCOPED_TRACE(c.elasticity);
        t->SetLocalScale({2, 2, 2});
        // The punch is an offset from the starting scale: 2 + 0.5 bounds the swing at 2.5.
        // Elasticity 1 lets it swing below the start, 0 keeps it at or above.
        tweens.PunchScale(*t, {0.5f, 0.5f, 0.5f}, 1.f, 6, c.elasticity).SetEase(Ease::Linear);
        float most = 2.f;
        float least = 2.f;
        // Stops one frame short of the end, because the last frame is checked separately for an
        // exact return.
        for (int i = 0; i < 63; ++i) {
            Frames(1);
            most = std::max(most, t->LocalScale().x);
            least = std::min(least, t->LocalScale().x);
            EXPECT_EQ(t->LocalScale().x, t->LocalScale().z);
        }
        EXPECT_GT(most, 2.35f);
        EXPECT_LE(most, 2.5f);
        if (c.swingsBack) EXPECT_LT(least, 1.8f);
        else EXPECT_GE(least, 2.f);
        Frames(1);
        EXPECT_EQ(t->LocalScale(), (Vector3{2, 2, 2}));
    }
}

TEST_F(Tweens, ValueTweensReadTheirStartWhenTheyStart) {
    float weight = 0.f;
    Vector3 v{1, 1, 1};
    // The getter and setter reach the locals by reference, so the test can change the value under
    // a waiting tween.
    tweens.To([&] { return weight; }, [&](float x) { weight = x; }, 1.f, 0.25f).SetDelay(0.125f).SetEase(Ease::Linear);
    tweens.To([&] { return v; }, [&](Vector3 x) { v = x; }, Vector3{3, 1, -1}, 0.25f).SetEase(Ease::Linear);
    Frames(4);
    weight = 0.5f;  // changed during the delay: the tween starts from here
    // Four more frames finish the 8-frame delay, and 8 more are half of the tween. From 0.5 to 1
    // that is 0.75; a start read at creation would give 0.5.
    Frames(4 + 8);
    EXPECT_NEAR(weight, 0.75f, 1e-5f);
    EXPECT_EQ(v, (Vector3{3, 1, -1}));
    Frames(8);
    EXPECT_EQ(weight, 1.f);
}

TEST_F(Tweens, ImageFillFadeAndColour) {
    Image* image = object->AddComponent<Image>();
    image->SetFillAmount(0.f);
    image->SetColor({1, 0, 0, 1});
    tweens.Fill(*image, 1.f, 0.25f).SetEase(Ease::Linear);
    tweens.Fade(*image, 0.f, 0.5f).SetEase(Ease::Linear);
    // The fill is half done after 8 of its 16 frames, the fade a quarter done after 8 of its 32.
    // Both work on one image without touching each other's part.
    Frames(8);
    EXPECT_NEAR(image->FillAmount(), 0.5f, 1e-5f);
    EXPECT_NEAR(image->Color().a, 0.75f, 1e-5f);
    EXPECT_EQ(image->Color().r, 1.f);  // a fade leaves the colour alone
    Frames(24);
    EXPECT_EQ(image->FillAmount(), 1.f);
    EXPECT_EQ(image->Color(), (Color{1, 0, 0, 0}));

    // Starts from the faded red (1, 0, 0, 0), so alpha is tweened back up along with red and
    // green.
    tweens.Color(*image, {0, 1, 0, 1}, 0.25f).SetEase(Ease::Linear);
    Frames(8);
    EXPECT_TRUE(Near(Vector3{image->Color().r, image->Color().g, image->Color().a}, {0.5f, 0.5f, 0.5f}));
    Frames(8);
    EXPECT_EQ(image->Color(), (Color{0, 1, 0, 1}));

    // The setter clamps to the range 0 to 1 on both sides.
    image->SetFillAmount(7.f);
    EXPECT_EQ(image->FillAmount(), 1.f);
    image->SetFillAmount(-1.f);
    EXPECT_EQ(image->FillAmount(), 0.f);
}

TEST_F(Tweens, ZeroDurationCompletesOnItsFirstStepWithItsEndValue) {
    int completed = 0;
    Vector3 seen{};
    const TweenHandle h = tweens.LocalMove(*t, {3, 0, 0}, 0.f).OnComplete([&] {
        ++completed;
        seen = t->LocalPosition();
    });
    // Creation alone neither writes nor completes, even with no duration, which leaves time to
    // attach callbacks.
    EXPECT_TRUE(h.IsActive());
    EXPECT_EQ(t->LocalPosition(), Vector3{});  // nothing happens before the frame
    Frames(1);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(seen, (Vector3{3, 0, 0}));
    EXPECT_FALSE(h.IsActive());
    Frames(3);
    EXPECT_EQ(completed, 1);
}

TEST_F(Tweens, CompletionSeesTheEndValueAndMayStartTheNextTweenOnTheSameTarget) {
    std::vector<Vector3> log;
    // The callback runs after the end value is written and after the tween has given up its place,
    // so Kill(t) cannot hit the tween whose callback is running. The new move starts from (1, 0,
    // 0).
    tweens.LocalMove(*t, {1, 0, 0}, 0.25f).OnComplete([&] {
        log.push_back(t->LocalPosition());
        tweens.Kill(t);  // nothing else runs on t; the finished tween is gone already
        tweens.LocalMove(*t, {1, 4, 0}, 0.25f).OnComplete([&] { log.push_back(t->LocalPosition()); });
    });
    Frames(16);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], (Vector3{1, 0, 0}));
    EXPECT_EQ(tweens.ActiveCount(), 1u);
    // The follow-up was created during frame 16 and needs 16 frames of its own, ending on frame
    // 32.
    Frames(16);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1], (Vector3{1, 4, 0}));
}

TEST_F(Tweens, KillLeavesTheTargetWhereItIsAndKillCompleteJumpsToTheEnd) {
    GameObject& other = scene.CreateObject("other");
    int completed = 0;
    tweens.LocalMove(*t, {4, 0, 0}, 1.f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    tweens.Scale(*t, 3.f, 1.f).OnComplete([&] { ++completed; });
    const TweenHandle others = tweens.LocalMove(other.transform(), {0, 9, 0}, 1.f);
    Frames(16);
    const Vector3 where = t->LocalPosition();
    // Both tweens on t are counted; the one on the other object has a different target and goes
    // on.
    EXPECT_EQ(tweens.Kill(t), 2);
    Frames(16);
    EXPECT_EQ(t->LocalPosition(), where);
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(others.IsActive());
    // A null target matches nothing rather than everything.
    EXPECT_EQ(tweens.Kill(nullptr), 0);

    tweens.LocalMove(*t, {4, 0, 0}, 1.f).OnComplete([&] { ++completed; });
    TweenHandle h = tweens.Scale(*t, 3.f, 1.f).SetLoops(-1).OnComplete([&] { ++completed; });
    Frames(8);
    // Completing an endless tween ends the current loop at its end value and fires OnComplete
    // once, just as for the finite move.
    EXPECT_EQ(tweens.Kill(t, true), 2);
    EXPECT_EQ(t->LocalPosition(), (Vector3{4, 0, 0}));
    EXPECT_EQ(t->LocalScale(), (Vector3{3, 3, 3}));
    EXPECT_EQ(completed, 2);
    h.Kill(true);  // stale: nothing more
    EXPECT_EQ(completed, 2);

    // The other move has had 40 of its 64 frames, so it is this call that ends it.
    tweens.KillAll();
    EXPECT_FALSE(others.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(Tweens, KillCompleteBeforeTheDelayEndsStillStartsFromTheCurrentValue) {
    t->SetLocalPosition({1, 1, 1});
    const TweenHandle h = tweens.LocalJump(*t, {2, 1, 1}, 3.f, 2, 1.f).SetDelay(5.f);
    Frames(2);
    // The jump has not begun, so it has no starting point yet; completing it must take one first
    // and then land.
    TweenHandle(h).Kill(true);
    EXPECT_EQ(t->LocalPosition(), (Vector3{2, 1, 1}));
}

TEST_F(Tweens, ScaledAndRealTime) {
    float scaled = 0.f;
    float real = 0.f;
    tweens.To([&] { return scaled; }, [&](float v) { scaled = v; }, 1.f, 0.5f).SetEase(Ease::Linear);
    // SetUpdate(true) makes a tween follow real time, whatever the time scale.
    tweens.To([&] { return real; }, [&](float v) { real = v; }, 1.f, 0.5f).SetEase(Ease::Linear).SetUpdate(true);
    engine.SetTimeScale(0.f);
    Frames(16);
    EXPECT_EQ(scaled, 0.f);  // frozen
    EXPECT_NEAR(real, 0.5f, 1e-5f);
    engine.SetTimeScale(2.f);
    Frames(8);
    EXPECT_NEAR(scaled, 0.5f, 1e-5f);  // 8 frames of 1/64 s at twice the speed: 0.25 s
    // Real time has run for 16 + 8 = 24 of 32 frames.
    EXPECT_NEAR(real, 0.75f, 1e-5f);

    int instant = 0;
    engine.SetTimeScale(0.f);
    tweens.Scale(*t, 2.f, 0.f).OnComplete([&] { ++instant; });
    // The delay counts in scaled time, which stands still, so this tween never gets to write its
    // 5.
    tweens.Scale(*t, 5.f, 0.f).SetDelay(0.1f).OnComplete([&] { ++instant; });
    Frames(10);
    EXPECT_EQ(instant, 1);  // zero duration needs no time, a delay does
    EXPECT_EQ(t->LocalScale(), (Vector3{2, 2, 2}));
}

TEST_F(Tweens, LoopTypes) {
    struct Case {
        LoopType type;
        int loops;
        float atOneAndAHalf;  // x after 1.5 loops of 0 -> 2, linear
        float atEnd;
        bool activeAtEnd;
    };
    const Case cases[] = {
        {LoopType::Restart, 2, 1.f, 2.f, false},
        {LoopType::Yoyo, 2, 1.f, 0.f, false},
        {LoopType::Yoyo, 3, 1.f, 2.f, false},
        {LoopType::Incremental, 2, 3.f, 4.f, false},
        {LoopType::Restart, -1, 1.f, 1.f, true},  // forever: "end" is 2.5 loops in, mid-way
        {LoopType::Incremental, -1, 3.f, 5.f, true},
    };
    for (const Case& c : cases) {
        // Folds type and loop count into one number, since two cases may share a type.
        SCOPED_TRACE(static_cast<int>(c.type) * 10 + c.loops);
        t->SetLocalPosition({});
        int completed = 0;
        const TweenHandle h = tweens.LocalMoveX(*t, 2.f, 0.25f).SetEase(Ease::Linear).SetLoops(c.loops, c.type)
                                  .OnComplete([&] { ++completed; });
        // 24 frames are 1.5 loops of 16. Restart is half way up again, Yoyo half way back, both at
        // 1; Incremental adds 2 for the finished loop and stands at 3.
        Frames(24);
        EXPECT_NEAR(t->LocalPosition().x, c.atOneAndAHalf, 1e-5f);
        // Finite cases run to their last frame, for instance 48 - 24 = 24 more for three loops.
        // Endless ones get one more loop, to 40 frames.
        Frames(c.loops > 0 ? 16 * c.loops - 24 : 16);
        EXPECT_NEAR(t->LocalPosition().x, c.atEnd, 1e-5f);
        EXPECT_EQ(h.IsActive(), c.activeAtEnd);
        EXPECT_EQ(completed, c.activeAtEnd ? 0 : 1);
        // Ends the endless cases, which would otherwise keep writing x during the next case.
        tweens.KillAll();
    }
}

TEST_F(Tweens, AFrameLongerThanManyLoopsLandsInTheRightLoop) {
    tweens.LocalMoveX(*t, 1.f, 0.25f).SetEase(Ease::Linear).SetLoops(-1);
    // 10.125 / 0.25 = 40.5, so a single step has to skip 40 loops and stop half way through the
    // next.
    engine.Step(10.125f);  // 40.5 loops
    EXPECT_NEAR(t->LocalPosition().x, 0.5f, 1e-4f);
    int completed = 0;
    tweens.KillAll();
    tweens.LocalMoveX(*t, 1.f, 0.25f).SetLoops(3).OnComplete([&] { ++completed; });
    // Far beyond three loops: the surplus time is dropped and completion is reported once.
    engine.Step(100.f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(t->LocalPosition().x, 1.f);
}

TEST_F(Tweens, UpdatesPauseAndElapsedTime) {
    int updates = 0;
    TweenHandle h = tweens.Scale(*t, 2.f, 1.f).SetEase(Ease::Linear).OnUpdate([&] { ++updates; });
    Frames(4);
    EXPECT_EQ(updates, 4);
    h.Pause();
    // A paused tween is still alive; IsActive and IsPlaying differ in just this state.
    EXPECT_TRUE(h.IsActive());
    EXPECT_FALSE(h.IsPlaying());
    Frames(4);
    EXPECT_EQ(updates, 4);
    EXPECT_NEAR(h.Elapsed(), 4 * kFrame, 1e-6f);
    h.Play();
    Frames(4);
    EXPECT_EQ(updates, 8);
    // The pause leaves no gap: 4 + 4 frames of progress give 1 + 8/64 = 1.125.
    EXPECT_NEAR(t->LocalScale().x, 1.f + 8 * kFrame, 1e-5f);
}

TEST_F(Tweens, CallbacksMayKillTheirOwnTweenOrOthers) {
    GameObject& other = scene.CreateObject("other");
    // Declared before the tweens exist so that the callback can capture them by reference and see
    // the handles assigned later.
    TweenHandle self;
    TweenHandle victim;
    int updates = 0;
    self = tweens.Scale(*t, 2.f, 1.f).OnUpdate([&] {
        ++updates;
        self.Kill();
        victim.Kill();
        tweens.Scale(*t, 0.5f, 0.25f);  // created mid-step: runs from the next frame
    });
    // Created after the first tween, so it is stepped after it and is killed before it writes
    // anything.
    victim = tweens.LocalMove(other.transform(), {5, 0, 0}, 1.f);
    Frames(1);
    EXPECT_EQ(updates, 1);
    EXPECT_FALSE(self.IsActive());
    EXPECT_FALSE(victim.IsActive());
    EXPECT_EQ(other.transform().LocalPosition(), Vector3{});  // killed before its turn this frame
    EXPECT_EQ(tweens.ActiveCount(), 1u);
    // Exactly 16 frames of its own are left for the new tween, which confirms it starts on the
    // next frame.
    Frames(16);
    EXPECT_EQ(t->LocalScale(), (Vector3{0.5f, 0.5f, 0.5f}));
}

TEST_F(Tweens, HandlesGoStaleWhenTheirPooledTweenIsReused) {
    std::vector<TweenHandle> finished;
    for (int i = 0; i < 300; ++i) finished.push_back(tweens.Scale(*t, 2.f, 0.f));
    Frames(1);
    for (const TweenHandle& h : finished) EXPECT_FALSE(h.IsActive());

    std::vector<TweenHandle> fresh;
    // As many new tweens as have just finished, so that the pool has reason to give the old places
    // out again.
    for (int i = 0; i < 300; ++i) fresh.push_back(tweens.LocalMoveX(*t, 1.f, 1.f));
    for (TweenHandle& old : finished) {
        old.Kill();
        // Setters on a stale handle do nothing but can still be chained. Had one reached a new
        // tween, endless loops or a delay of 3 s would keep it active after the 64 frames below.
        old.SetLoops(-1).SetDelay(3.f).OnComplete([] { FAIL() << "stale handle reached a new tween"; });
    }
    for (const TweenHandle& h : fresh) EXPECT_TRUE(h.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 300u);
    Frames(64);
    for (const TweenHandle& h : fresh) EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(TweenHandle{}.IsActive(), false);
    EXPECT_EQ(TweenHandle{}.Duration(), 0.f);
}

TEST_F(Tweens, DestroyingTheObjectOrTheImageKillsTheirTweens) {
    GameObject& child = scene.CreateObject("child", t);
    Image* image = object->AddComponent<Image>();
    tweens.Scale(child.transform(), 2.f, 1.f);
    // This tween belongs to the image component, the others to transforms, so destroying the image
    // must take away just this one.
    tweens.Fill(*image, 0.f, 1.f);
    tweens.LocalMove(*t, {1, 0, 0}, 1.f);
    Frames(2);
    engine.Destroy(*image);
    Frames(1);
    EXPECT_EQ(tweens.ActiveCount(), 2u);
    // The child is destroyed with its parent, and its scale tween goes too, though it is bound to
    // the child's own transform.
    engine.Destroy(*object);
    Frames(1);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
    Frames(2);
}

TEST_F(Tweens, KillByTargetFollowsSetTargetAndSurvivesPoolCompaction) {
    float x = 0.f;
    auto value = [&] { return tweens.To([&] { return x; }, [&](float v) { x = v; }, 1.f, 1.f); };
    int keyA = 0, keyB = 0;
    // A target is compared as an address, so plain ints serve as keys. A second SetTarget replaces
    // the first.
    value().SetTarget(&keyA).SetTarget(&keyB);
    EXPECT_EQ(tweens.Kill(&keyA), 0);
    EXPECT_EQ(tweens.Kill(&keyB), 1);
    EXPECT_EQ(tweens.Kill(&keyB), 0);

    std::vector<GameObject*> movers;
    for (int i = 0; i < 200; ++i) {
        movers.push_back(&scene.CreateObject("m"));
        tweens.Scale(movers.back()->transform(), 2.f, i % 2 ? 1.f : 0.125f);
        tweens.LocalMoveX(movers.back()->transform(), 1.f, 1.f);
    }
    Frames(8);  // the short half finished; their slots are recycled
    // These are keyed by the GameObject, a different address from its transform, so the two kills
    // below must find separate sets.
    for (int i = 0; i < 200; ++i) value().SetTarget(movers[static_cast<std::size_t>(i)]);
    for (int i = 0; i < 200; ++i) {
        // Odd movers still have a scale and a move; even ones have lost the short scale and keep
        // the move.
        const int expected = i % 2 ? 2 : 1;
        EXPECT_EQ(tweens.Kill(&movers[static_cast<std::size_t>(i)]->transform()), expected) << i;
        EXPECT_EQ(tweens.Kill(movers[static_cast<std::size_t>(i)]), 1) << i;
    }
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}
