/*
 * Steps an engine at a fixed 60 frames a second and checks clip playback and particle emission by
 * counting frames. The shared fixture supplies a live scene, so a component added to an active
 * object wakes at once; tests that must set something first deactivate the object and switch it on
 * when ready. Expected times and particle counts follow from the frame length, so changing it
 * means working them out again.
 */
#include <gtest/gtest.h>

#include "platform/animation/Animation.h"
#include "platform/core/Engine.h"
#include "platform/particles/ParticleSystem.h"

using namespace engine;

namespace {

constexpr float kAnimatorFrame = 1.f / 60.f;

struct Models : ::testing::Test {
    Engine engine;
    // Initialised from the engine above it, so the two members must keep this order.
    Scene& scene = engine.CreateScene("Models", 1);

    void SetUp() override { scene.Awaken(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kAnimatorFrame);
    }
};

}  // namespace

TEST_F(Models, ClipStatesAdvanceByTheirOwnSpeedAndHoldTheirPoseAtZero) {
    auto& mill = *scene.CreateObject("Mill").AddComponent<Animation>();
    mill.AddClip("Spin", 1.f);
    mill.AddClip("Door", 0.25f, false);
    mill.SetPlayAutomatically(false);
    EXPECT_FALSE(mill.IsPlaying());
    EXPECT_FALSE(mill.Play("Missing"));

    ASSERT_TRUE(mill.Play("Spin"));
    mill.State("Spin")->SetSpeed(2.f);
    Frames(15);  // a quarter second at double speed
    // 15 frames are 0.25 s, and at speed 2 that moves a one-second clip to 0.5.
    EXPECT_NEAR(mill.State("Spin")->NormalizedTime(), 0.5f, 1e-4f);
    mill.State("Spin")->SetSpeed(0.f);
    Frames(30);
    EXPECT_NEAR(mill.State("Spin")->NormalizedTime(), 0.5f, 1e-4f) << "frozen where it was";
    EXPECT_TRUE(mill.IsPlaying("Spin"));
    mill.State("Spin")->SetSpeed(1.f);
    Frames(45);  // on from half way, past the end: a looping clip wraps
    // From 0.5 the 45 frames add 0.75 s, which makes 1.25 and wraps to 0.25 in a clip one second
    // long.
    EXPECT_NEAR(mill.State("Spin")->Time(), 0.25f, 1e-4f);

    ASSERT_TRUE(mill.Play("Door"));
    EXPECT_FALSE(mill.IsPlaying("Spin")) << "playing a clip stops the others";
    // Half a second is twice the length of this clip, so it must stop on the way and rest exactly
    // at 0.25 without wrapping.
    Frames(30);
    EXPECT_FALSE(mill.IsPlaying("Door")) << "a clip that does not loop stops at its end";
    EXPECT_EQ(mill.State("Door")->Time(), 0.25f);
}

TEST_F(Models, FirstClipPlaysWhenEnabledIfAskedTo) {
    GameObject& object = scene.CreateObject("Press");
    // Kept inactive until both clips are in, because automatic play picks its clip at the moment
    // of enabling.
    object.SetActive(false);
    auto& press = *object.AddComponent<Animation>();
    press.AddClip("Squeeze", 1.f);
    press.AddClip("Idle", 1.f);
    object.SetActive(true);
    EXPECT_TRUE(press.IsPlaying("Squeeze"));
    EXPECT_FALSE(press.IsPlaying("Idle"));
}

TEST_F(Models, ParticlesAreBornWhileEmittingAndLiveOutAfterStop) {
    GameObject& oven = scene.CreateObject("Oven");
    oven.SetActive(false);
    auto& smoke = *oven.AddComponent<ParticleSystem>();
    smoke.SetPlayOnAwake(false);
    smoke.SetEmissionRate(30.f);  // one every second frame
    smoke.SetLifetime(0.51f);     // 31 frames of life
    oven.SetActive(true);
    EXPECT_FALSE(smoke.IsPlaying());

    smoke.Play();
    EXPECT_TRUE(smoke.IsPlaying());
    EXPECT_TRUE(smoke.IsEmitting());
    Frames(20);
    // At 30 a second and 60 frames a second, 20 frames give 10 particles, none of them old enough
    // to die yet.
    EXPECT_EQ(smoke.ParticleCount(), 10);

    smoke.Stop();
    EXPECT_FALSE(smoke.IsEmitting());
    EXPECT_TRUE(smoke.IsPlaying()) << "the emitted ones are still in the air";
    int framesToEmpty = 0;
    int last = smoke.ParticleCount();
    // The limit of 100 ends the loop if the system never runs empty, so the test fails on the
    // count below instead of hanging.
    while (smoke.IsPlaying() && framesToEmpty < 100) {
        Frames(1);
        ++framesToEmpty;
        EXPECT_LE(smoke.ParticleCount(), last);
        last = smoke.ParticleCount();
    }
    EXPECT_EQ(smoke.ParticleCount(), 0);
    // The youngest was born in the last frame before the stop and lives 31 frames.
    EXPECT_EQ(framesToEmpty, 31);

    smoke.Play();
    Frames(4);
    smoke.Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    // Clearing takes effect in the call, with no frame needed for the particles to die out.
    EXPECT_EQ(smoke.ParticleCount(), 0);
    EXPECT_FALSE(smoke.IsPlaying());
}

TEST_F(Models, ChildrenFollowUnlessExcludedAndInactiveSystemsCannotPlay) {
    GameObject& oven = scene.CreateObject("Oven");
    GameObject& sparks = scene.CreateObject("Sparks", &oven.transform());
    GameObject& embers = scene.CreateObject("Embers", &sparks.transform());
    auto& root = *oven.AddComponent<ParticleSystem>();
    auto& child = *sparks.AddComponent<ParticleSystem>();
    auto& grandchild = *embers.AddComponent<ParticleSystem>();
    for (ParticleSystem* s : {&root, &child, &grandchild}) {
        s->Stop(false, ParticleStopBehavior::StopEmittingAndClear);  // undo play on awake
        EXPECT_FALSE(s->IsPlaying());
    }

    // The false argument keeps the call to this one system; without it the call goes down through
    // children and grandchildren.
    root.Play(false);
    EXPECT_TRUE(root.IsEmitting());
    EXPECT_FALSE(child.IsPlaying());
    root.Play();
    EXPECT_TRUE(child.IsEmitting());
    EXPECT_TRUE(grandchild.IsEmitting());
    root.Stop(false);
    EXPECT_FALSE(root.IsEmitting());
    EXPECT_TRUE(child.IsEmitting());
    // The root has already stopped emitting, yet the call must still be passed on to the systems
    // below it.
    root.Stop();
    EXPECT_FALSE(grandchild.IsEmitting());

    Frames(10);
    sparks.SetActive(false);
    EXPECT_EQ(child.ParticleCount(), 0) << "deactivation clears";
    child.Play();
    EXPECT_FALSE(child.IsPlaying());
    child.SetPlayOnAwake(true);
    sparks.SetActive(true);
    EXPECT_TRUE(child.IsEmitting()) << "plays on being enabled again";
}
