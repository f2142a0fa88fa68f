/*
 * Checks the values an animator keeps, namely parameters, layer weights and speed, and how the
 * time of a played state advances. The first test needs no frames, as what is set can be read back
 * at once. The second steps the engine with quarter-second frames and follows two layers whose
 * states keep separate times but share the animator's speed.
 */
#include <gtest/gtest.h>

#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"

using namespace engine;

TEST(Animator, KeepsNamedParametersAndClampedLayerWeights) {
    Engine engine;
    Scene& scene = engine.CreateScene("Anim", 1);
    Animator& a = *scene.CreateObject("Character").AddComponent<Animator>();

    EXPECT_FALSE(a.HasParameter("handSpace"));
    EXPECT_EQ(a.GetFloat("handSpace"), 0.f);
    EXPECT_FALSE(a.GetBool("IsCatch"));
    a.SetFloat("handSpace", 1.5f);
    a.SetBool("IsCatch", true);
    EXPECT_EQ(a.GetFloat("handSpace"), 1.5f);
    EXPECT_TRUE(a.GetBool("IsCatch"));
    a.SetBool("IsCatch", false);
    EXPECT_FALSE(a.GetBool("IsCatch"));
    EXPECT_TRUE(a.HasParameter("IsCatch"));

    struct Case {
        int layer;
        float set;
        float read;
    };
    // Weights are held between 0 and 1, so 3 reads back as 1 and -1 as 0. The last layer kept is
    // one below the limit; from the limit on, a set weight is dropped and reads as 0, even for the
    // largest int.
    const Case cases[] = {{2, 0.25f, 0.25f},
                          {1, 3.f, 1.f},
                          {3, -1.f, 0.f},
                          {engine::kMostAnimatorLayers - 1, 0.5f, 0.5f},
                          {engine::kMostAnimatorLayers, 1.f, 0.f},  // beyond the layers kept: ignored
                          {2147483647, 1.f, 0.f}};
    EXPECT_EQ(a.GetLayerWeight(0), 1.f);  // the base layer, never set
    EXPECT_EQ(a.GetLayerWeight(5), 0.f);
    for (const Case& c : cases) {
        a.SetLayerWeight(c.layer, c.set);
        EXPECT_EQ(a.GetLayerWeight(c.layer), c.read) << c.layer;
    }
    EXPECT_EQ(a.GetLayerWeight(0), 1.f);  // untouched by growing the list
    a.SetLayerWeight(-1, 1.f);             // ignored
    EXPECT_EQ(a.GetLayerWeight(-1), 0.f);
    a.SetSpeed(0.f);
    EXPECT_EQ(a.Speed(), 0.f);
}

// A played state runs on by the scaled frame time x the animator's speed.
TEST(Animator, APlayedStateRunsOnAtTheAnimatorsSpeed) {
    Engine engine;
    Scene& scene = engine.CreateScene("Anim", 1);
    Animator& a = *scene.CreateObject("Box").AddComponent<Animator>();
    scene.Awaken();
    EXPECT_EQ(a.PlayingState(0), "");
    a.Play("Box Anim", 0, 0.f);
    a.SetSpeed(0.f);
    engine.Step(0.25f);
    EXPECT_EQ(a.PlayingState(0), "Box Anim");
    EXPECT_FLOAT_EQ(a.StateTime(0), 0.f) << "held on its first frame";
    a.SetSpeed(2.f);
    engine.Step(0.25f);
    // The frame of 0.25 s counts double at speed 2, giving 0.5.
    EXPECT_FLOAT_EQ(a.StateTime(0), 0.5f);
    a.Play("Wave", 1, 0.1f);
    engine.SetTimeScale(0.5f);
    engine.Step(0.25f);
    // Time scale and speed multiply: 0.25 x 0.5 x 2 adds 0.25 to the 0.5 already reached. Layer 1
    // gains the same 0.25 on top of its start time of 0.1.
    EXPECT_FLOAT_EQ(a.StateTime(0), 0.75f);
    EXPECT_EQ(a.PlayingState(1), "Wave");
    EXPECT_FLOAT_EQ(a.StateTime(1), 0.35f);
    a.Play("Box Anim", 0, 0.f);
    EXPECT_FLOAT_EQ(a.StateTime(0), 0.f) << "played again from its start";
    a.SetController("Other");
    EXPECT_EQ(a.PlayingState(0), "") << "a new controller starts afresh";
}
