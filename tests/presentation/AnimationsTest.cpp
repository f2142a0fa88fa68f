#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/tween/TweenManager.h"
#include "platform/scene/Renderer.h"
#include "presentation/BeeAnimation.h"
#include "presentation/BoxAnimation.h"
#include "presentation/BuildAnimation.h"
#include "presentation/BusAnimation.h"
#include "presentation/DissapearAnimation.h"
#include "presentation/PlantAnimation.h"
#include "presentation/PunchAnimation.h"
#include "presentation/SBDemoRotate.h"
#include "presentation/UpgradePlaneBuildAnimation.h"
#include "purchases/PurchaseFixture.h"
#include "support/CountingAllocator.h"

using namespace engine;

namespace {

class Animations : public PurchaseScene {
protected:
    void SetUp() override {
        folder = "presentation";
        Load("plant.json");
    }
    float StalkHeight() { return scene->Find("Plant/Stalk")->transform().Position().y; }
    Transform& At(const std::string& path) { return scene->Find(path)->transform(); }
};

}  // namespace

// Sinks at once, pulses 0.2 s, settles 0.05 s, rises 1 s: back up after 1.25 s.
TEST_F(Animations, AHarvestedPlantCannotBeTakenUntilItIsBackUp) {
    auto& plant = Get<PlantAnimation>("Plant");
    auto& volume = Get<Collider>("Plant");
    EXPECT_FLOAT_EQ(StalkHeight(), 0.8f);
    plant.Play();
    EXPECT_FALSE(volume.Enabled());
    EXPECT_FLOAT_EQ(StalkHeight(), -1.2f);
    Seconds(0.75f);
    EXPECT_FALSE(volume.Enabled());
    const float rising = StalkHeight();
    EXPECT_GT(rising, -1.2f);
    EXPECT_LT(rising, 0.8f);

    // Taken again mid-way: it starts over, down at once, and rises to where it first stood.
    plant.Play();
    EXPECT_FALSE(volume.Enabled());
    EXPECT_FLOAT_EQ(StalkHeight(), -1.2f);
    Seconds(1.15f);
    EXPECT_FALSE(volume.Enabled());
    Seconds(0.2f);
    EXPECT_TRUE(volume.Enabled());
    EXPECT_NEAR(StalkHeight(), 0.8f, 1e-4f);
    EXPECT_NEAR(scene->Find("Plant")->transform().LocalScale().x, 1.f, 1e-4f);
}

TEST_F(Animations, ABuildingPopsUpPartByPartAndThenReportsItsEnd) {
    auto& build = Get<BuildAnimation>("Coop");
    Transform& house = scene->Find("Coop/House")->transform();
    for (Transform* t : {&house, house.Children()[0], house.Children()[1]})
        t->SetLocalScale({0.f, 0.f, 0.f});
    int finished = 0;
    build.FinishAnimEvent.Subscribe([&] { ++finished; });
    auto& dust = Get<ParticleSystem>("Coop/Dust");
    EXPECT_FALSE(dust.IsPlaying()) << "no dust before the building rises";
    build.Play();
    Seconds(0.1f);
    EXPECT_TRUE(dust.IsEmitting()) << "dust blows while it swells";
    EXPECT_GT(dust.ParticleCount(), 0);
    EXPECT_NEAR(house.LocalScale().x, 1.5f, 0.05f);  // the overshoot
    Seconds(0.15f);
    EXPECT_NEAR(house.LocalScale().x, 1.f, 0.05f);
    EXPECT_NEAR(scene->Find("Coop/House/Roof")->transform().LocalScale().x, 1.5f, 0.2f);  // its turn at 0.2 s
    EXPECT_NEAR(scene->Find("Coop/House/Door")->transform().LocalScale().x, 0.f, 1e-4f);  // 0.2 s later
    Seconds(0.4f);
    EXPECT_EQ(finished, 0);
    Seconds(0.1f);  // the last part started at 0.4 s; the end comes 0.3 s after
    EXPECT_EQ(finished, 1);
    EXPECT_NEAR(scene->Find("Coop/House/Door")->transform().LocalScale().x, 1.f, 1e-4f);
    EXPECT_FALSE(dust.IsEmitting()) << "the puff stops once the building has settled";
    Seconds(0.5f);
    EXPECT_EQ(dust.ParticleCount(), 0) << "and its dust has settled too";
}

// Sunk at creation; rises 0.2 s, pops 0.1 s and settles 0.1 s; its parts pop
// at 0.2 s and 0.4 s to the plate's part size 1.3, 0.2 s each; the end comes
// 0.3 s after the last part started. Tweens ease out (quadratic) by default.
TEST_F(Animations, AnUpgradePlateRisesFromTheFloorAndItsPartsFollow) {
    auto& plate = Get<UpgradePlaneBuildAnimation>("Plate");
    Transform& origin = At("Plate");
    EXPECT_FLOAT_EQ(origin.LocalPosition().y, -2.f) << "sunk before it is ever played";
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(origin.LocalPosition().y, -2.f) << "it does not play by itself";
    int finished = 0;
    plate.FinishAnimEvent.Subscribe([&] { ++finished; });
    plate.Play();
    Seconds(0.1f);
    EXPECT_NEAR(origin.LocalPosition().y, -2.f + 2.1f * 0.75f, 0.02f);
    EXPECT_NEAR(origin.LocalScale().x, 1.f, 1e-4f) << "the pop waits for the rise";
    Seconds(0.2f);
    EXPECT_NEAR(origin.LocalPosition().y, 0.1f, 1e-4f);
    EXPECT_NEAR(origin.LocalScale().x, 1.5f, 0.02f);
    Seconds(0.05f);
    EXPECT_NEAR(At("Plate/Badge").LocalScale().x, 1.f, 1e-4f) << "its turn comes at 0.4 s";
    Seconds(0.1f);
    EXPECT_NEAR(At("Plate/Level").LocalScale().x, 1.3f, 1e-4f);
    EXPECT_GT(At("Plate/Badge").LocalScale().x, 1.f);
    Seconds(0.2f);
    EXPECT_EQ(finished, 0);
    EXPECT_NEAR(At("Plate/Badge").LocalScale().x, 1.3f, 1e-4f);
    EXPECT_NEAR(At("Plate/Hidden").LocalScale().x, 1.f, 1e-4f) << "an inactive part is left alone";
    EXPECT_NEAR(origin.LocalScale().x, 1.f, 1e-4f);
    Seconds(0.1f);
    EXPECT_EQ(finished, 1);
}

TEST_F(Animations, AFenceShrinksAwayAndReportsItsEndAfterTheWait) {
    auto& fence = Get<DissapearAnimation>("Fence");
    int finished = 0;
    fence.FinishAnimEvent.Subscribe([&] { ++finished; });
    fence.Play();
    Seconds(0.25f);
    EXPECT_NEAR(At("Fence").LocalScale().x, 0.25f, 0.02f);  // half the time, eased out
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(At("Fence").LocalScale().x, 0.f);
    Seconds(0.4f);
    EXPECT_EQ(finished, 0);
    Seconds(0.1f);
    EXPECT_EQ(finished, 1) << "1 s after the shrink began";
}

// A place restored as bought plays animations of objects that may come later
// in the scene, not created yet: each plays once its object is.
TEST_F(Animations, AnAnimationPlayedBeforeItsObjectWasEverActivePlaysWhenItIs) {
    for (const char* path : {"AsleepFence", "AsleepCoop", "AsleepPlate"}) {
        SCOPED_TRACE(path);
        auto* animation = scene->Find(path)->GetComponent<BaseProceduralAnimation>();
        ASSERT_NE(animation, nullptr);
        int finished = 0;
        animation->FinishAnimEvent.Subscribe([&] { ++finished; });
        animation->Play();
        Seconds(1.f);
        EXPECT_EQ(finished, 0) << "its object is not active";
        scene->Find(path)->SetActive(true);
        Seconds(1.f);
        EXPECT_EQ(finished, 1);
    }
}

TEST_F(Animations, AMarkerPulsesForeverAndPlayingItAgainAddsNoSecondPulse) {
    auto& marker = Get<PunchAnimation>("Marker");
    TweenManager& tweens = engine.Tweens();
    const std::size_t before = tweens.ActiveCount();
    marker.Play();
    const std::size_t pulsing = tweens.ActiveCount();
    EXPECT_GT(pulsing, before);
    marker.Play();
    EXPECT_EQ(tweens.ActiveCount(), pulsing);
    float largest = 0.f;
    for (int frame = 0; frame < 90; ++frame) {  // three pulses of 0.5 s
        Frames(1);
        largest = std::max(largest, At("Marker").LocalScale().x);
    }
    EXPECT_GT(largest, 1.2f);
    EXPECT_TRUE(marker.IsStarted());
    EXPECT_EQ(tweens.ActiveCount(), pulsing) << "still pulsing after three rounds";
}

TEST_F(Animations, ABusDrivesInStopsItsExhaustAndOpensItsDoorsForAWhile) {
    auto& bus = Get<BusAnimation>("Bus");
    auto& doors = Get<Animator>("Bus");
    auto& exhaust = Get<ParticleSystem>("Bus/Exhaust");
    doors.SetEnabled(false);
    exhaust.Play();
    bus.Play();
    Seconds(0.4f);
    EXPECT_FLOAT_EQ(At("Bus").Position().x, -10.f) << "it waits first";
    Seconds(0.6f);
    EXPECT_NEAR(At("Bus").Position().x, 0.f, 0.5f) << "half way, eased in and out";
    EXPECT_TRUE(exhaust.IsEmitting());
    Seconds(0.55f);
    EXPECT_FLOAT_EQ(At("Bus").Position().x, 10.f);
    EXPECT_FALSE(exhaust.IsEmitting());
    EXPECT_TRUE(doors.Enabled());
    Seconds(0.5f);
    EXPECT_FALSE(doors.Enabled());
}

namespace {

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

Vector3 Toward(Vector3 from, Vector3 to) { return (to - from).Normalized(); }

}  // namespace

// The bee stands at P = (2, 1.5, 10) when created; its offsets are all 1, so
// A = P + (1, 1, 1) and B = P - (1, 1, 1); R, its hive's mouth, is (0, 1, 10).
// One round: hop to A (1 s), face P (0.5 s), hop to P, face B, hop to B, face
// P, hop to P, face R, hop to R, face A: 7.5 s.
TEST_F(Animations, ABeeFliesItsRoundAroundTheHiveForEver) {
    Transform& bee = At("Hive/Bee");
    const Vector3 p{2.f, 1.5f, 10.f}, a{3.f, 2.5f, 11.f}, b{1.f, 0.5f, 9.f}, r{0.f, 1.f, 10.f};
    ExpectNear(bee.Position(), r, 1e-5f, "at the hive's mouth at once");
    ExpectNear(bee.Forward(), Toward(r, a), 1e-4f, "facing A");
    Seconds(0.5f);
    ExpectNear(bee.Position(), (r + a) * 0.5f + Vector3{0.f, 0.5f, 0.f}, 0.02f, "half way, at the top of its arc");
    Seconds(0.5f);
    ExpectNear(bee.Position(), a, 1e-3f, "at A after 1 s");
    Seconds(0.5f);
    ExpectNear(bee.Forward(), Toward(a, p), 1e-3f, "turned to P");
    Seconds(0.5f);
    ExpectNear(bee.Position(), (a + p) * 0.5f - Vector3{0.f, 0.5f, 0.f}, 0.02f, "the hop back dips");
    Seconds(0.5f);
    ExpectNear(bee.Position(), p, 1e-3f, "back at P");
    Seconds(0.5f);
    ExpectNear(bee.Forward(), Toward(p, b), 1e-3f, "turned to B");
    Seconds(1.f);
    ExpectNear(bee.Position(), b, 1e-3f, "at B");
    Seconds(2.f);
    ExpectNear(bee.Position(), p, 1e-3f, "at P again");
    Seconds(1.5f);
    ExpectNear(bee.Position(), r, 1e-3f, "home at 7 s");
    Seconds(0.5f);
    ExpectNear(bee.Forward(), Toward(r, a), 1e-3f, "facing A to go round again");
    Seconds(1.f);
    ExpectNear(bee.Position(), a, 1e-3f, "at A again, a round later");
    EXPECT_TRUE(Get<BeeAnimation>("Hive/Bee").AnimationSequence().IsPlaying());

    Get<BeeAnimation>("Hive/Bee").Stop();
    const Vector3 stopped = bee.Position();
    Seconds(1.f);
    ExpectNear(bee.Position(), stopped, 1e-6f, "stopped where it was");
}

// Each bee draws its own offsets, each between the least and the most.
TEST_F(Animations, EachBeeFliesToPointsOfItsOwnWithinItsOffsets) {
    const Vector3 p{-2.f, 1.5f, 10.f};
    Seconds(1.f);
    const Vector3 wild = At("Hive/Wild").Position(), wilder = At("Hive/Wilder").Position();
    for (const Vector3& reached : {wild, wilder}) {
        const Vector3 offset = reached - p;
        for (float d : {offset.x, offset.y, offset.z}) {
            EXPECT_GE(d, 0.5f - 1e-3f);
            EXPECT_LE(d, 1.5f + 1e-3f);
        }
    }
    EXPECT_GT((wild - wilder).Magnitude(), 1e-3f);
}

// Tilted 30 degrees, the rotator turns about its own up axis (which stays
// put), 90 degrees a second; without a speed, 50; with time stopped, not at all.
TEST_F(Animations, ARotatorTurnsAboutItsOwnUpAxisBySpeedTimesFrameTime) {
    Transform& tilted = At("Tilted");
    const Vector3 up = tilted.Up(), forward = tilted.Forward();
    Seconds(1.f);
    ExpectNear(tilted.Up(), up, 1e-4f, "about its own up axis");
    EXPECT_NEAR(Vector3::Dot(tilted.Forward(), forward), 0.f, 1e-3f) << "a quarter turn";
    EXPECT_NEAR(Vector3::Dot(tilted.Forward(), Vector3::Cross(up, forward)), 1.f, 1e-3f) << "turning as the up axis says";
    EXPECT_NEAR(At("Spinner").EulerAngles().y, 50.f, 0.05f);
    engine.SetTimeScale(0.f);
    Seconds(1.f);
    EXPECT_NEAR(At("Spinner").EulerAngles().y, 50.f, 0.05f);
}

// The statue at (1, 0, 2), its lamp at (0, 5, 0), a multiplier of 2.
TEST_F(Animations, AToonMaterialIsToldWhereItsLightStandsEveryFrame) {
    const Material& material = Get<Renderer>("Statue").GetMaterial();
    Frames(1);
    EXPECT_FLOAT_EQ(material.GetFloat("_LightTweakX"), -2.f);
    EXPECT_FLOAT_EQ(material.GetFloat("_LightTweakY"), 10.f);
    EXPECT_FLOAT_EQ(material.GetFloat("_LightTweakZ"), -4.f);
    MoveTo("Lamp", {3.f, 1.f, 2.f});
    Frames(1);
    EXPECT_FLOAT_EQ(material.GetFloat("_LightTweakX"), 4.f);
    EXPECT_FLOAT_EQ(material.GetFloat("_LightTweakY"), 2.f);
    EXPECT_FLOAT_EQ(material.GetFloat("_LightTweakZ"), 0.f);
}

// Open holds the lid on the first frame of "Box Anim"; Close lets it play on
// and ClosedEvent follows _duration (0.5 s) later, unless it is opened first.
TEST_F(Animations, ABoxReportsItIsClosedOnlyIfNotOpenedAgainInTime) {
    auto& box = Get<BoxAnimation>("Box");
    auto& lid = Get<Animator>("Box");
    int closed = 0;
    box.ClosedEvent.Subscribe([&] { ++closed; });
    box.Open();
    Seconds(0.2f);
    EXPECT_EQ(lid.PlayingState(0), "Box Anim");
    EXPECT_FLOAT_EQ(lid.StateTime(0), 0.f) << "held on its open frame";

    box.Close();
    Seconds(0.3f);
    EXPECT_GT(lid.StateTime(0), 0.25f) << "the lid shuts as the state plays on";
    box.Open();
    EXPECT_FLOAT_EQ(lid.StateTime(0), 0.f);
    Seconds(1.f);
    EXPECT_EQ(closed, 0) << "opened again before the box had closed";

    box.Close();
    Seconds(0.45f);
    EXPECT_EQ(closed, 0);
    Seconds(0.1f);
    EXPECT_EQ(closed, 1);
    Seconds(1.f);
    EXPECT_EQ(closed, 1);
}

// Each set-up starts a fresh sequence that plays what it appended, for as long
// as it lasts (one round for those that loop); a replay replaces it, a stop
// kills it. The marker pulses once per component, so its replay keeps its
// sequence.
TEST_F(Animations, APlayRunsTheSetUpInTheAnimationsOwnSequence) {
    struct Case {
        const char* path;
        float length;  // s
        bool loops;
        bool replaceable;
    };
    const Case cases[] = {
        {"Fence", 0.5f, false, true},   // the shrink
        {"Coop", 0.2f, false, true},    // the house's pop; its parts pop in sequences of their own
        {"Plate", 0.4f, false, true},   // the rise and the pop
        {"Marker", 0.5f, true, false},  // one pulse
        {"Hive/Bee", 7.5f, true, true}, // one round
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto& animation = Get<BaseProceduralAnimation>(c.path);
        animation.Play();
        const SequenceHandle first = animation.AnimationSequence();
        EXPECT_TRUE(first.IsPlaying());
        EXPECT_NEAR(first.Duration(), c.length, 1e-4f);
        Seconds(c.length - 0.1f);
        EXPECT_TRUE(first.IsActive()) << "still playing before its end";
        animation.Play();
        EXPECT_EQ(animation.AnimationSequence() == first, !c.replaceable);
        EXPECT_EQ(first.IsActive(), !c.replaceable) << "a replay replaces the sequence instead of racing it";
        const SequenceHandle second = animation.AnimationSequence();
        Seconds(c.length + 0.1f);
        EXPECT_EQ(second.IsActive(), c.loops) << "it ends with its set-up, or goes round again";
        animation.Stop();
        EXPECT_FALSE(animation.AnimationSequence().IsActive());
    }
    EXPECT_FLOAT_EQ(At("Fence").LocalScale().x, 0.f) << "the sequence did shrink the fence";
}

// Destroying an animation, with its object or alone, stops every tween it set
// going in that very frame: the marker whose pulse rides on a child (destroyed
// just before the marker) would otherwise go on resetting the child's scale
// from its pulse's callback, and the sanitizer build would catch the write.
// What it left standing stays as it was.
TEST_F(Animations, ADestroyedAnimationLeavesNoTweenRunning) {
    struct Case {
        const char* path;
        bool wholeObject;
        const char* untouched;  // a transform that outlives the animation, or none
    };
    const Case cases[] = {
        {"Beacon", true, nullptr}, {"Marker", true, nullptr},   {"Coop", true, nullptr},
        {"Plate", true, nullptr},  {"Plant", true, nullptr},    {"Bus", true, nullptr},
        {"Fence", false, "Fence"}, {"Hive/Bee", false, "Hive/Bee"},
    };
    TweenManager& tweens = engine.Tweens();
    for (const char* bee : {"Hive/Bee", "Hive/Wild", "Hive/Wilder"}) Get<BaseProceduralAnimation>(bee).Stop();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        GameObject* object = scene->Find(c.path);
        ASSERT_NE(object, nullptr);
        auto* animation = object->GetComponent<BaseProceduralAnimation>();
        EXPECT_EQ(tweens.ActiveCount(), 0u) << "every earlier case left nothing behind";
        animation->Play();
        Seconds(0.3f);  // part way, the build's parts and the beacon's callback under way
        ASSERT_GT(tweens.ActiveCount(), 0u);
        if (c.wholeObject) {
            engine.Destroy(*object);
        } else {
            engine.Destroy(*animation);
        }
        Frames(1);  // destroyed at its end
        EXPECT_EQ(tweens.ActiveCount(), 0u);
        const Vector3 scale = c.untouched ? At(c.untouched).LocalScale() : Vector3{};
        const Vector3 position = c.untouched ? At(c.untouched).Position() : Vector3{};
        Seconds(1.f);
        if (c.untouched) {
            ExpectNear(At(c.untouched).LocalScale(), scale, 1e-6f, "left at the scale it had");
            ExpectNear(At(c.untouched).Position(), position, 1e-6f, "left where it was");
        }
    }
}

// Played once already (the tween pool and the sequences' member lists have
// grown), the animations play again without touching the heap: the frames
// allocate nothing, those in which the build's parts start popping included.
TEST_F(Animations, PlayingAnimationsAllocateNothingFrameByFrame) {
    const char* played[] = {"Plant", "Coop", "Plate", "Fence", "Marker", "Beacon", "Bus"};
    for (int round = 0; round < 2; ++round) {
        for (const char* path : played) Get<BaseProceduralAnimation>(path).Play();
        const AllocationWindow window(AllocationWindow::kThisThread);
        Seconds(2.f);
        if (round == 1) {
            EXPECT_EQ(window.Count(), 0) << "in frames of a replay";
        }
    }
    EXPECT_NEAR(At("Bus").Position().x, 10.f, 1e-4f) << "the bus did drive in meanwhile";
    EXPECT_NEAR(StalkHeight(), 0.8f, 1e-4f) << "and the plant grew back";
}
