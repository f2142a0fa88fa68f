/*
 * Checks what the different fabrics do with their working parts: animation clips, particles,
 * animators, and the cows and feeds of the milk barn. Working() builds a fabric with wheat for one
 * cycle and logs its events. A test then starts it, looks at the parts while it works, steps to
 * the after-produce event and looks again at rest. Logs and loaders pile up in the order the
 * fabrics are made, so a test with two fabrics has to pick the right index. The last test covers
 * the rule on cows and feeds alone.
 */
#include <gtest/gtest.h>

#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/scene/ComponentRegistry.h"
#include "production/CheeseFabric.h"
#include "production/CoffeeFabric.h"
#include "production/EggFabric.h"
#include "production/FabricFixture.h"
#include "production/Fabrics.h"
#include "production/MilkFabric.h"

namespace {

class FabricVariantsTest : public FabricFixture {
protected:
    engine::ObjectPool& wheat = PoolOf<CarriedWheat>(4);

    // A fabric of class F making T from one wheat a cycle, with wheat for one
    // cycle; `configure` gives it its working animation. Capacity 5, speed 1.
    template <class F, class T, class Configure>
    F& Working(Configure configure) {
        engine::ObjectPool& products = PoolOf<T>(2);
        // The product type gives both the name and the kind of the output, so F and T have to
        // match.
        F& fabric = MakeFabric<F>(T::ClassName, {{1, ConsumableType::Wheat}}, T::Kind, {},
                                  [&](F& f) {
                                      f.Constructor(BaseCarriedObject::Factory<T>(products));
                                      // Runs before the fabric wakes, together with the factory,
                                      // so the parts can be put to rest on waking. Tests check
                                      // that before any cycle has started.
                                      configure(f);
                                  });
        Watch(fabric);
        fabric.UpgradeSpeed(1.f);
        fabric.UpgradeCapacity(5);
        // The newest loader is the last in the list, which keeps this right when a test makes a
        // second fabric.
        Fill<CarriedWheat>(loaders.size() - 1, wheat, 1);  // one cycle's worth
        return fabric;
    }
    // Steps through the cycle that has just begun, to its product.
    void FinishCycle(std::size_t cycle = 1) {
        // Follows the log added last, so it suits only the newest fabric. The number is a total
        // since Watch(), not a count from now: after one finished cycle, passing 1 again returns
        // without a step.
        FramesUntil([&] { return Logged(logs.size() - 1).afterFrames.size() == cycle; });
    }

    engine::GameObject& Child(const std::string& name, engine::GameObject& parent) {
        return scene.CreateObject(name, &parent.transform());
    }
    // A particle system that waits to be played, emitting `rate` a second.
    engine::ParticleSystem& Particles(engine::GameObject& object, float rate = 30.f) {
        // The object is switched off while the system is set up, so that it does not wake and play
        // before play-on-awake is cleared. Its earlier state is then restored, and an object that
        // was inactive stays so.
        const bool active = object.ActiveSelf();
        object.SetActive(false);
        auto& system = *object.AddComponent<engine::ParticleSystem>();
        system.SetPlayOnAwake(false);
        system.SetEmissionRate(rate);
        system.SetLifetime(2.f);
        object.SetActive(active);
        return system;
    }
};

}  // namespace

TEST_F(FabricVariantsTest, ClipsPlayWhileWorkingAndKeepTheirPoseAtRest) {
    engine::GameObject& millstone = scene.CreateObject("Millstone");
    // Inactive until the clip is added, since the animation starts by itself on activation and
    // must have something to play.
    millstone.SetActive(false);
    auto& grind = *millstone.AddComponent<engine::Animation>();
    grind.AddClip("Grind", 100.f);
    millstone.SetActive(true);  // plays automatically
    engine::Animation* none = nullptr;
    // The empty entry checks that a gap in the list is skipped and the clip after it still
    // handled.
    FlourFabric& mill = Working<FlourFabric, CarriedFlour>(
        [&](FlourFabric& f) { FabricTesting::SetAnimations(f, std::vector<engine::Animation*>{none, &grind}); });
    engine::AnimationState& clip = *grind.State("Grind");
    EXPECT_EQ(clip.Speed(), 0.f) << "at rest from the start";

    mill.StartProduce();
    // The clip runs from the call itself, while the wheat is still in flight, and not only from
    // the production wait.
    EXPECT_EQ(clip.Speed(), 1.f);
    FinishCycle();
    EXPECT_EQ(clip.Speed(), 0.f);
    const float pose = clip.Time();
    // The clip ran through the whole cycle, and the wait alone is 1.01 s.
    EXPECT_GT(pose, 1.f);
    Frames(60);
    // Exact equality is right here: at speed 0 a second of frames adds nothing to the time.
    EXPECT_EQ(clip.Time(), pose);

    Fill<CarriedWheat>(0, wheat, 1);
    mill.StartProduce();
    Frames(10);
    // A clip that started over would read about 0.17 s here, well below the kept pose.
    EXPECT_NEAR(clip.Time(), pose + 10.f / 60.f, 1e-4f) << "continues from the pose it kept";
}

TEST_F(FabricVariantsTest, ParticlesPlayWhileWorkingAndLiveOutAtRestSkippingEmptyEntries) {
    engine::GameObject& smokeObject = scene.CreateObject("Smoke");
    smokeObject.SetActive(false);
    engine::ParticleSystem& smoke = Particles(smokeObject);
    // Not in the fabric's list: it is there to show that a listed system plays and stops its
    // children with it.
    engine::ParticleSystem& sparks = Particles(Child("Sparks", smokeObject));
    BreadFabric& oven = Working<BreadFabric, CarriedBread>([&](BreadFabric& f) {
        FabricTesting::SetParticles(f, std::vector<engine::ParticleSystem*>{nullptr, &smoke});
    });
    EXPECT_FALSE(smoke.IsPlaying());

    oven.StartProduce();
    // The object began inactive, so the fabric has to switch it on as well as play the system.
    EXPECT_TRUE(smokeObject.ActiveSelf());
    EXPECT_TRUE(smoke.IsEmitting());
    EXPECT_TRUE(sparks.IsEmitting());
    FinishCycle();
    EXPECT_FALSE(smoke.IsEmitting());
    EXPECT_FALSE(sparks.IsEmitting()) << "children stop too";
    EXPECT_TRUE(smoke.IsPlaying()) << "emitted particles live out";
    // Particles live for 2 s and the cycle takes about 1.6 s (0.31 + 1.01 + 0.31), so those from
    // its start are still there.
    EXPECT_GT(smoke.ParticleCount(), 0);
    EXPECT_TRUE(smokeObject.ActiveSelf());
}

TEST_F(FabricVariantsTest, AnimatorsRunWhileWorkingAndHensEatInEggFabrics) {
    engine::GameObject& coop = scene.CreateObject("Coop");
    auto& hen = *Child("Hen", coop).AddComponent<engine::Animator>();
    auto& press = *scene.CreateObject("Press").AddComponent<engine::Animator>();
    EggFabric& eggs = Working<EggFabric, CarriedEgg>(
        [&](EggFabric& f) { f.SetAnimators({&hen, nullptr}); });
    // A second fabric in the same scene: its log is number 1 and its loader the second one, with
    // wheat of its own.
    JamFabric& jam = Working<JamFabric, CarriedJam>([&](JamFabric& f) { f.SetAnimators({&press}); });
    EXPECT_FALSE(hen.Enabled());
    EXPECT_FALSE(press.Enabled());

    eggs.StartProduce();
    EXPECT_TRUE(hen.Enabled());
    EXPECT_TRUE(hen.GetBool("IsEat"));
    FinishCycle(1);
    // Watch() of the jam fabric is the last log; the egg one is the first.
    FramesUntil([&] { return Logged(0).afterFrames.size() == 1; });
    EXPECT_FALSE(hen.Enabled());
    EXPECT_FALSE(hen.GetBool("IsEat"));

    jam.StartProduce();
    EXPECT_TRUE(press.Enabled());
    // The eating flag belongs to egg fabrics; a jam fabric only switches its animator on and off
    // and does not even create the parameter.
    EXPECT_FALSE(press.HasParameter("IsEat"));
    FinishCycle(1);
    EXPECT_FALSE(press.Enabled());
}

TEST_F(FabricVariantsTest, CheeseParticlesAreShownOnlyWhileWorkingAndCoffeeSteamStops) {
    engine::GameObject& curdObject = scene.CreateObject("Curd");
    curdObject.SetActive(false);
    engine::ParticleSystem& curd = Particles(curdObject);
    engine::GameObject& steamObject = scene.CreateObject("Steam");
    // Unlike the curd, this object is active from the start and is expected to stay so; only its
    // emission should change.
    engine::ParticleSystem& steam = Particles(steamObject);
    engine::ParticleSystem& drops = Particles(Child("Drops", steamObject));
    CheeseFabric& dairy = Working<CheeseFabric, CarriedCheese>(
        [&](CheeseFabric& f) { FabricTesting::SetParticles(f, std::vector<engine::ParticleSystem*>{&curd, nullptr}); });
    CoffeeFabric& machine = Working<CoffeeFabric, CarriedCoffee>(
        [&](CoffeeFabric& f) { FabricTesting::SetParticles(f, std::vector<engine::ParticleSystem*>{&steam}); });

    dairy.StartProduce();
    EXPECT_TRUE(curdObject.ActiveSelf());
    EXPECT_TRUE(curd.IsEmitting());
    // Asks for log 0 by number, since FinishCycle() would follow the coffee fabric, which has not
    // started.
    FramesUntil([&] { return Logged(0).afterFrames.size() == 1; });
    EXPECT_FALSE(curdObject.ActiveSelf()) << "hidden at rest";
    // Switching the object off ends its particles at once, where the bread oven lets them live
    // out.
    EXPECT_FALSE(curd.IsPlaying());

    machine.StartProduce();
    EXPECT_TRUE(steam.IsEmitting());
    EXPECT_TRUE(drops.IsEmitting());
    FinishCycle(1);
    EXPECT_FALSE(steam.IsEmitting());
    EXPECT_FALSE(drops.IsEmitting());
    // Coffee stops the emission and leaves the object on, the opposite of cheese.
    EXPECT_TRUE(steamObject.ActiveSelf());
}

TEST_F(FabricVariantsTest, CowsEatWhileTheMilkIsMadeAndEachFeedGoesWhenItHasShrunk) {
    engine::ObjectPool& milk = PoolOf<CarriedMilk>(2);
    std::vector<engine::GameObject*> feeds;
    std::vector<engine::Animator*> cows;
    for (int i = 0; i < 2; ++i) {
        engine::GameObject& feed = scene.CreateObject("Feed" + std::to_string(i));
        // Feeds start hidden, so finding them active later shows that the barn switched them on.
        feed.SetActive(false);
        feeds.push_back(&feed);
        cows.push_back(scene.CreateObject("Cow" + std::to_string(i)).AddComponent<engine::Animator>());
    }
    cows.push_back(scene.CreateObject("Calf").AddComponent<engine::Animator>());  // more cows than feeds is fine
    MilkFabric& barn = MakeFabric<MilkFabric>("Barn", {{2, ConsumableType::Wheat}}, ConsumableType::Milk, {},
                                              [&](MilkFabric& f) {
                                                  f.Constructor(BaseCarriedObject::Factory<CarriedMilk>(milk));
                                                  FabricTesting::SetMilk(f, 0.21f, feeds, cows);
                                              });
    Watch(barn);
    barn.UpgradeSpeed(1.f);
    barn.UpgradeCapacity(5);
    Fill<CarriedWheat>(0, wheat, 2);

    barn.StartProduce();
    // Both wheat are listed as soon as the cycle starts, before their flight is over.
    EXPECT_EQ(barn.ArrivedObjects().size(), 2u);
    // Stops at the produce event and not the one after it, because feeds and cows are to be seen
    // between the two.
    FramesUntil([&] { return !Logged().produceFrames.empty(); });
    EXPECT_TRUE(barn.ArrivedObjects().empty());
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(feeds[i]->ActiveSelf());
        EXPECT_TRUE(cows[i]->GetBool("IsEat"));
    }
    EXPECT_FALSE(cows[2]->GetBool("IsEat")) << "only cows with a feed eat";
    // The barn's list is empty by now, but the wheat is still in use while it shrinks, so it must
    // not count as returned yet.
    EXPECT_EQ(wheat.ActiveCount(), 2u);
    // 0.21 s is 12.6 frames, so the shrinking ends on frame 13.
    Frames(FramesFor(0.21f));
    EXPECT_EQ(wheat.ActiveCount(), 0u) << "back in the pool once shrunk";

    FinishCycle();
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(feeds[i]->ActiveSelf());
        EXPECT_FALSE(cows[i]->GetBool("IsEat"));
    }
    ASSERT_EQ(output->Count(), 1);
    EXPECT_EQ(output->Stacks()[0]->ConsumableObjects().at(0)->ConsumableType(), ConsumableType::Milk);
}

TEST_F(FabricVariantsTest, AMilkBarnNeedsACowForEveryFeed) {
    engine::ComponentRegistry registry;
    // Only this rule goes into a fresh registry, so an error below can come from nothing else.
    AddMilkFabricAuthoringRules(registry);
    struct Case {
        int feeds;
        int cows;
        bool accepted;
    };
    // The rule is at least as many cows as feeds: 2 for 2 and 3 for 1 pass, 2 for 3 fails, and a
    // barn with neither passes.
    for (const Case c : {Case{2, 2, true}, Case{1, 3, true}, Case{3, 2, false}, Case{0, 0, true}}) {
        engine::GameObject& object = scene.CreateObject("Barn");
        // Stays inactive, so the barn does not wake although it has no storages or product; the
        // rule reads its fields only.
        object.SetActive(false);
        auto& barn = *object.AddComponent<MilkFabric>();
        // One object repeated and null cows are enough, as the rule compares the lengths of the
        // lists and not their entries.
        std::vector<engine::GameObject*> feeds(static_cast<std::size_t>(c.feeds), &object);
        std::vector<engine::Animator*> cows(static_cast<std::size_t>(c.cows), nullptr);
        FabricTesting::SetMilk(barn, 0.1f, feeds, cows);
        // New for each case, so an error from the refused one does not carry over to the next.
        engine::SceneErrors errors;
        engine::AuthoringContext context(scene, object, "farm.json", "MilkFabric", errors);
        registry.RunRules(barn, context);
        EXPECT_EQ(errors.Empty(), c.accepted) << c.feeds << " feeds, " << c.cows << " cows: " << errors.ToString();
    }
}
