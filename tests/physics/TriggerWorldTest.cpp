/*
 * Drives a trigger world frame by frame and checks which enter, stay and exit calls the touching
 * objects receive, how often and in what order. Most tests place volumes and walkers through the
 * fixture, step the engine with Frames, then read the shared log through Count or Transitions. A
 * volume here is a trigger collider without a body, and a walker is a solid collider with one.
 * Moves show up at the next step, while switching something off reports its exits inside the call
 * itself, so the place of Frames between a change and a check matters. The last but one test
 * builds its own engine, because it needs a world that starts late and ends early.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "physics/TriggerFixture.h"

using namespace engine;
using physics_test::Listener;
using physics_test::TriggerFixture;

namespace {

// Far enough from the origin that a walker parked here touches none of the volumes the tests put
// there.
const Vector3 kFar{40.f, 0.f, 0.f};

}  // namespace

// The second visit shows that a finished contact leaves nothing behind: the same pair must enter,
// stay and exit again with counts that simply double.
TEST_F(TriggerFixture, EnterStayExitOncePerVisitOnBothSides) {
    BoxVolume("shelf", {0.f, 0.f, 0.f});
    GameObject& player = Walker("player", kFar);
    Frames(2);
    EXPECT_TRUE(log.empty());

    for (int visit = 1; visit <= 2; ++visit) {
        player.transform().SetPosition({0.5f, 0.f, 0.f});
        Frames(4);
        EXPECT_EQ(Count("shelf", "enter", "player"), visit);
        EXPECT_EQ(Count("player", "enter", "shelf"), visit);
        // The step that reports the enter reports no stay, so four frames give one enter and three
        // stays: 3 after the first visit, 6 after the second.
        EXPECT_EQ(Count("shelf", "stay", "player"), 3 * visit);
        EXPECT_EQ(Count("player", "stay", "shelf"), 3 * visit);
        EXPECT_EQ(world.ContactCount(), 1u);

        player.transform().SetPosition(kFar);
        Frames(3);
        EXPECT_EQ(Count("shelf", "exit", "player"), visit);
        EXPECT_EQ(Count("player", "exit", "shelf"), visit);
        // The count is still 3 per visit, because the step that finds the pair apart reports an
        // exit and no further stay.
        EXPECT_EQ(Count("shelf", "stay", "player"), 3 * visit);
        EXPECT_EQ(world.ContactCount(), 0u);
    }
}

// One pair of objects, a and b, described by whether each is a trigger and has a body. The
// expected result holds for both sides, as an event is either heard by the two of them or by
// neither.
struct RuleCase {
    const char* name;
    bool aTrigger, aBody, bTrigger, bBody;
    bool notifies;
};

// A pair reports only if at least one side is a trigger and at least one side has a body; one
// object may supply both, as the trigger body does. All the pairs share one scene and one run, so
// object names are built from the case name to keep the counts apart.
TEST_F(TriggerFixture, PairNeedsATriggerAndABody) {
    const RuleCase cases[] = {
        {"static volume, solid body", true, false, false, true, true},
        {"trigger body, solid body", true, true, false, true, true},
        {"two trigger bodies", true, true, true, true, true},
        {"two static volumes", true, false, true, false, false},
        {"static volume, static solid", true, false, false, false, false},
        {"two solid bodies", false, true, false, true, false},
    };
    float x = 0.f;
    for (const RuleCase& c : cases) {
        auto make = [&](const std::string& name, bool trigger, bool body) {
            GameObject& o = scene.CreateObject(name);
            o.transform().SetPosition({x, 0.f, 0.f});
            if (body) o.AddComponent<Rigidbody>();
            o.AddComponent<SphereCollider>()->SetIsTrigger(trigger);
            Listen(o);
        };
        make(std::string(c.name) + " a", c.aTrigger, c.aBody);
        make(std::string(c.name) + " b", c.bTrigger, c.bBody);
        // Pairs stand 10 units apart so that the spheres of one case cannot reach those of the
        // next and add events of their own.
        x += 10.f;
    }
    // The first frame gives the enter and the second a single stay, hence the 1 expected for both
    // below.
    Frames(2);
    for (const RuleCase& c : cases) {
        const std::string a = std::string(c.name) + " a";
        const std::string b = std::string(c.name) + " b";
        EXPECT_EQ(Count(a, "enter", b), c.notifies ? 1 : 0) << c.name;
        EXPECT_EQ(Count(b, "enter", a), c.notifies ? 1 : 0) << c.name;
        EXPECT_EQ(Count(a, "stay", b), c.notifies ? 1 : 0) << c.name;
    }
}

// The net has no body of its own, so its collider belongs to the player's body. Its events go to
// the net and also to the player, and it must not pair with the player's own collider although the
// two overlap.
TEST_F(TriggerFixture, ChildCollidersReachTheirBodyAndNeverPairWithIt) {
    GameObject& player = Walker("player", {0.f, 0.f, 0.f});
    GameObject& net = scene.CreateObject("net", &player.transform());
    auto* netSphere = net.AddComponent<SphereCollider>();
    netSphere->SetIsTrigger(true);
    netSphere->SetRadius(1.5f);
    Listen(net);
    GameObject& thief = Walker("thief", {1.5f, 0.f, 0.f});
    Frames(1);

    EXPECT_EQ(netSphere->AttachedRigidbody(), player.GetComponent<Rigidbody>());
    EXPECT_EQ(Count("net", "enter", "thief"), 1);
    // Player and thief are both solid, and two solid bodies never report, so this enter can only
    // have come by way of the net.
    EXPECT_EQ(Count("player", "enter", "thief"), 1);  // through the body
    EXPECT_EQ(Count("thief", "enter", "net"), 1);
    // These three stay at zero because colliders that share one body are not paired with each
    // other.
    EXPECT_EQ(Count("player", "enter", "net"), 0);
    EXPECT_EQ(Count("net", "enter", "player"), 0);
    EXPECT_EQ(Count("player", "enter", "player"), 0);

    thief.transform().SetPosition(kFar);
    Frames(1);
    EXPECT_EQ(Count("net", "exit", "thief"), 1);
    EXPECT_EQ(Count("player", "exit", "thief"), 1);
    EXPECT_EQ(Count("thief", "exit", "net"), 1);
}

// One way of ending a contact, with its way back if there is one. The functions are plain
// pointers, so the lambdas given for them must not capture anything; the engine is passed in
// because destruction goes through it.
struct SwitchCase {
    const char* name;
    bool onVolume;  // which side is switched: the volume or the walker
    void (*off)(Engine&, GameObject&);
    void (*on)(GameObject&);  // nullptr: it does not come back
    bool switchedSideHears;   // a destroyed object hears nothing more
};

// Checks that the side left standing hears exactly one exit however the other side vanishes, and
// that coming back counts as a new contact. The cases run one after another in one scene, so pairs
// further down the table keep touching while earlier ones are tested.
TEST_F(TriggerFixture, SwitchingOffGivesOneExitAndSwitchingOnAFreshEnter) {
    auto disableCollider = [](Engine&, GameObject& o) { o.GetComponent<Collider>()->SetEnabled(false); };
    auto enableCollider = [](GameObject& o) { o.GetComponent<Collider>()->SetEnabled(true); };
    auto deactivate = [](Engine&, GameObject& o) { o.SetActive(false); };
    auto activate = [](GameObject& o) { o.SetActive(true); };
    auto deactivateParent = [](Engine&, GameObject& o) { o.transform().Parent()->gameObject().SetActive(false); };
    auto activateParent = [](GameObject& o) { o.transform().Parent()->gameObject().SetActive(true); };
    auto destroy = [](Engine& e, GameObject& o) { e.Destroy(o); };
    auto destroyCollider = [](Engine& e, GameObject& o) { e.Destroy(*o.GetComponent<Collider>()); };
    auto disableBody = [](Engine&, GameObject& o) { o.GetComponent<Rigidbody>()->SetEnabled(false); };
    auto enableBody = [](GameObject& o) { o.GetComponent<Rigidbody>()->SetEnabled(true); };
    const SwitchCase cases[] = {
        {"volume collider disabled", true, disableCollider, enableCollider, true},
        {"volume object deactivated", true, deactivate, activate, true},
        {"volume parent deactivated", true, deactivateParent, activateParent, true},
        {"volume object destroyed", true, destroy, nullptr, false},
        {"volume collider destroyed", true, destroyCollider, nullptr, true},
        {"walker collider disabled", false, disableCollider, enableCollider, true},
        {"walker body disabled", false, disableBody, enableBody, true},
        {"walker deactivated", false, deactivate, activate, true},
        {"walker parent deactivated", false, deactivateParent, activateParent, true},
        {"walker destroyed", false, destroy, nullptr, false},
        {"walker collider destroyed", false, destroyCollider, nullptr, true},
    };
    float x = 0.f;
    struct Pair {
        GameObject* volume;
        GameObject* walker;
    };
    std::vector<Pair> pairs;
    for (const SwitchCase& c : cases) {
        const std::string n = c.name;
        // Only the side to be switched goes under the group. The cases that deactivate a parent
        // can then turn off that side alone, while its partner stays active to hear the exit.
        GameObject& group = scene.CreateObject(n + " group");
        GameObject& volume = BoxVolume(n + " volume", {x, 0.f, 0.f});
        GameObject& walker = Walker(n + " walker", {x, 0.f, 0.f});
        (c.onVolume ? volume : walker).transform().SetParent(&group.transform());
        pairs.push_back({&volume, &walker});
        x += 10.f;
    }
    Frames(2);

    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const SwitchCase& c = cases[i];
        // The names are copied while both objects exist, since the destroy cases remove one of
        // them before the later checks need its name.
        const std::string v = pairs[i].volume->Name();
        const std::string w = pairs[i].walker->Name();
        const std::string& switched = c.onVolume ? v : w;
        const std::string& stayed = c.onVolume ? w : v;
        // The two frames before the loop produced this enter. Without it the exit counts below
        // would mean nothing, so the test stops here instead of going on.
        ASSERT_EQ(Count(v, "enter", w), 1) << c.name;

        c.off(engine, c.onVolume ? *pairs[i].volume : *pairs[i].walker);
        const bool deferred = c.on == nullptr;  // destruction waits for the end of the frame
        // Only destruction gets a frame. For the other cases the exit must already be in the log
        // when the switching call returns.
        if (deferred) Frames(1);
        EXPECT_EQ(Count(stayed, "exit", switched), 1) << c.name;
        // Destroying just the collider leaves the object and its listener in place, so that side
        // still hears the exit; destroying the whole object does not.
        EXPECT_EQ(Count(switched, "exit", stayed), c.switchedSideHears ? 1 : 0) << c.name;
        // This number differs from case to case, because later pairs collected stays during the
        // frames spent on earlier ones. It is therefore read here and compared, not written down
        // as a constant.
        const int staysBefore = Count(stayed, "stay", switched);
        // Three more frames must add nothing: no second exit, no new enter and no stay for a pair
        // that is already apart.
        Frames(3);
        EXPECT_EQ(Count(stayed, "exit", switched), 1) << c.name;
        EXPECT_EQ(Count(stayed, "enter", switched), 1) << c.name;
        EXPECT_EQ(Count(stayed, "stay", switched), staysBefore) << c.name;

        if (!c.on) continue;
        c.on(c.onVolume ? *pairs[i].volume : *pairs[i].walker);
        EXPECT_EQ(Count(stayed, "enter", switched), 1) << c.name << ": enters only at the next step";
        // The first of these frames brings the second enter on both sides, and the exit count
        // stays at the one from switching off.
        Frames(2);
        EXPECT_EQ(Count(stayed, "enter", switched), 2) << c.name;
        EXPECT_EQ(Count(switched, "enter", stayed), 2) << c.name;
        EXPECT_EQ(Count(stayed, "exit", switched), 1) << c.name;
    }
}

// Leaving, moving and returning all happen between two steps, as with a pooled object. The old
// contact must still end, and must do so before the new one begins, even though no frame ever saw
// the customer inactive.
TEST_F(TriggerFixture, DespawnedAndRespawnedElsewhereLeavesOldEntersNew) {
    BoxVolume("field", {0.f, 0.f, 0.f});
    BoxVolume("shelf", {20.f, 0.f, 0.f});
    GameObject& customer = Walker("customer", {0.f, 0.f, 0.f});
    Frames(2);
    // Drops the enters of the first placement, so the exact comparison below sees only what the
    // respawn caused.
    log.clear();

    customer.SetActive(false);  // back to its pool
    customer.transform().SetPosition({20.f, 0.f, 0.f});
    customer.SetActive(true);  // spawned again, elsewhere
    Frames(2);
    // The second frame also finds customer and shelf still touching, yet no stay is listed:
    // Transitions holds enters and exits only.
    EXPECT_EQ(Transitions(), (std::vector<std::string>{"field exit customer", "customer exit field",
                                                       "shelf enter customer", "customer enter shelf"}));
}

// Unlike the respawn, nothing is switched off here, so a single step finds both the lost and the
// new contact. It must report the exits first, or the player would briefly count as being in two
// zones.
TEST_F(TriggerFixture, TeleportLeavesBeforeItEnters) {
    BoxVolume("zone a", {0.f, 0.f, 0.f});
    BoxVolume("zone b", {0.f, 0.f, 300.f});
    GameObject& player = Walker("player", {0.f, 0.f, 0.f});
    Frames(1);
    log.clear();

    player.transform().SetPosition({0.f, 0.f, 300.f});
    Frames(1);
    EXPECT_EQ(Transitions(), (std::vector<std::string>{"zone a exit player", "player exit zone a",
                                                       "zone b enter player", "player enter zone b"}));
}

TEST_F(TriggerFixture, GrowingRadiusEntersEverythingShrinkingLeavesIt) {
    GameObject& bill = SphereVolume("bill", {0.f, 0.f, 0.f}, 0.5f);
    // The spots lie in different directions and at growing distances. The last is about 92 units
    // out, the root of 60 squared plus 70 squared, so a radius of 100 takes in every one of them.
    const std::vector<Vector3> spots = {{3.f, 0.f, 0.f}, {0.f, 0.f, -8.f}, {-20.f, 0.f, 15.f}, {45.f, 0.f, 45.f}, {-60.f, 0.f, -70.f}};
    for (std::size_t i = 0; i < spots.size(); ++i) Walker("walker " + std::to_string(i), spots[i]);
    Frames(2);
    EXPECT_TRUE(log.empty());

    auto* sphere = bill.GetComponent<SphereCollider>();
    sphere->SetRadius(100.f);
    Frames(1);
    for (std::size_t i = 0; i < spots.size(); ++i) {
        EXPECT_EQ(Count("bill", "enter", "walker " + std::to_string(i)), 1) << i;
        EXPECT_EQ(Count("walker " + std::to_string(i), "enter", "bill"), 1) << i;
    }
    // Back at 0.5 even the nearest walker, 3 units away, is out of reach, so one step must end all
    // the contacts.
    sphere->SetRadius(0.5f);
    Frames(1);
    for (std::size_t i = 0; i < spots.size(); ++i) EXPECT_EQ(Count("bill", "exit", "walker " + std::to_string(i)), 1) << i;
    EXPECT_EQ(world.ContactCount(), 0u);
}

TEST_F(TriggerFixture, OrderFollowsRegistrationNotPlaceOrName) {
    // Interleaved volumes and walkers, all overlapping, scattered so that
    // neither position nor name matches the order they were made in.
    std::vector<std::string> made;
    std::vector<bool> isWalker;
    const char* names[] = {"m", "c", "x", "a", "q", "b", "z"};
    for (int i = 0; i < 7; ++i) {
        // The multipliers 3 and 5 shuffle the places: x runs 0, 0.6, 1.2, 0.4 and so on, z runs 0,
        // -1, -0.6, -0.2. Nothing lies more than 1.2 from another on either axis, so volumes of
        // radius 3 overlap the lot.
        const Vector3 at{static_cast<float>((i * 3) % 7) * 0.2f, 0.f, static_cast<float>((i * 5) % 7) * -0.2f};
        // True for i = 1 and 4, which makes c and q the walkers among five volumes.
        const bool walker = i % 3 == 1;
        if (walker) Walker(names[i], at);
        else SphereVolume(names[i], at, 3.f);
        made.push_back(names[i]);
        isWalker.push_back(walker);
    }
    // Re-registering moves a collider to the back.
    GameObject* first = scene.Find("m");
    first->GetComponent<Collider>()->SetEnabled(false);
    first->GetComponent<Collider>()->SetEnabled(true);
    // Repeats the move to the back in the expected order, giving c, x, a, q, b, z, m. Both lists
    // must turn together, as they are read by the same index.
    std::rotate(made.begin(), made.begin() + 1, made.end());
    std::rotate(isWalker.begin(), isWalker.begin() + 1, isWalker.end());

    Frames(1);
    // Pairs are sorted by their earlier member and then by the later one, and within a pair the
    // earlier member hears first. The list therefore opens with c enter x, x enter c, c enter a.
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < made.size(); ++i) {
        for (std::size_t j = i + 1; j < made.size(); ++j) {
            if (isWalker[i] == isWalker[j]) continue;  // no body, or no trigger
            expected.push_back(made[i] + " enter " + made[j]);
            expected.push_back(made[j] + " enter " + made[i]);
        }
    }
    EXPECT_EQ(Transitions(), expected);
}

TEST_F(TriggerFixture, VolumeSwitchedOffByItsOwnEnterExitsAfterTheEnter) {
    // A crop switches its volume off when it is harvested.
    GameObject& crop = SphereVolume("crop", {0.f, 0.f, 0.f}, 0.5f);
    // The volume goes off while its enter is still being delivered. The player must get its own
    // enter before either side gets an exit, so that no one hears an exit for a contact it was
    // never told about.
    crop.GetComponent<Listener>()->react = [&](const std::string& kind, Collider&) {
        if (kind == "enter") crop.GetComponent<Collider>()->SetEnabled(false);
    };
    Walker("player", {0.f, 0.f, 0.f});
    Frames(3);
    EXPECT_EQ(Transitions(), (std::vector<std::string>{"crop enter player", "player enter crop", "crop exit player",
                                                       "player exit crop"}));
    crop.GetComponent<Collider>()->SetEnabled(true);
    Frames(1);
    // The reaction is still installed, so the new enter switches the crop off again and the second
    // exit follows in the same frame.
    EXPECT_EQ(Count("player", "enter", "crop"), 2);
    EXPECT_EQ(Count("player", "exit", "crop"), 2);
}

// The zone's reaction changes a contact that the running step may already have found but not yet
// reported. The test leaves open whether the second walker enters at all and demands only that its
// enters and exits match.
TEST_F(TriggerFixture, HandlerSwitchingAnotherBodyOffMidStepKeepsCountsBalanced) {
    // Two walkers reach a zone in the same step; the zone sends the second one
    // away (despawns it) when the first one enters.
    GameObject& zone = BoxVolume("zone", {0.f, 0.f, 0.f}, {4.f, 2.f, 4.f});
    GameObject& first = Walker("first", {30.f, 0.f, 0.f});
    GameObject& second = Walker("second", {30.f, 0.f, 5.f});
    Frames(1);
    zone.GetComponent<Listener>()->react = [&](const std::string& kind, Collider& other) {
        // Tells the walkers apart by object address, so the second one's own enter, if it comes,
        // does not set this off.
        if (kind == "enter" && &other.gameObject() == &first) second.SetActive(false);
    };
    first.transform().SetPosition({0.5f, 0.f, 0.f});
    second.transform().SetPosition({-0.5f, 0.f, 0.f});
    Frames(2);
    EXPECT_EQ(Count("zone", "enter", "first"), 1);
    EXPECT_EQ(Count("zone", "enter", "second"), Count("zone", "exit", "second"));
    EXPECT_EQ(Count("second", "enter", "zone"), Count("second", "exit", "zone"));
    // Two frames were run, so a contact that outlived the deactivation would show up here as a
    // stay.
    EXPECT_EQ(Count("zone", "stay", "second"), 0);
}

// The player lives in a second scene so that it survives and can hear the exit, while its handler
// unloads the scene holding the volumes in the middle of a step.
TEST_F(TriggerFixture, UnloadingASceneFromAHandlerIsSafeAndBalanced) {
    Scene& persistent = engine.CreateScene("Persistent", 0);
    persistent.Awaken();
    GameObject& player = Walker("player", {0.f, 0.f, 0.f}, &persistent);
    player.GetComponent<Listener>()->react = [&](const std::string& kind, Collider&) {
        if (kind == "enter") engine.UnloadScene(scene);
    };
    GameObject& zone = BoxVolume("exit door", {0.f, 0.f, 0.f});
    // Both volumes overlap the player, so another contact with the door is at hand when the first
    // enter unloads it. That one must not be reported, which is why a single enter is expected.
    zone.AddComponent<BoxCollider>()->SetIsTrigger(true);  // two volumes on the door
    Frames(2);
    EXPECT_EQ(engine.Scenes().size(), 1u);
    EXPECT_EQ(Count("player", "enter", "exit door"), 1);
    EXPECT_EQ(Count("player", "exit", "exit door"), Count("player", "enter", "exit door"));
    EXPECT_EQ(world.ContactCount(), 0u);
}

// Two triggers without a body ignore each other although they overlap. Whether they pair is
// decided anew when a body is added or disabled, with neither of them moving.
TEST_F(TriggerFixture, BodyAddedAtRuntimeMakesStaticVolumesMeet) {
    BoxVolume("loader", {0.f, 0.f, 0.f});
    GameObject& cart = SphereVolume("cart", {0.5f, 0.f, 0.f});
    Frames(2);
    EXPECT_TRUE(log.empty());
    auto* body = cart.AddComponent<Rigidbody>();
    Frames(1);
    EXPECT_EQ(Count("loader", "enter", "cart"), 1);
    body->SetEnabled(false);
    // No frame lies between disabling the body and these checks: the exits are sent by the call
    // itself.
    EXPECT_EQ(Count("loader", "exit", "cart"), 1);
    EXPECT_EQ(Count("cart", "exit", "loader"), 1);
    Frames(2);
    EXPECT_EQ(Count("loader", "enter", "cart"), 1);
}

TEST(TriggerWorldLifetime, PicksUpEarlierCollidersAndMayGoBeforeTheEngine) {
    Engine engine;
    Scene& scene = engine.CreateScene("Level", 1);
    scene.Awaken();
    GameObject& volume = scene.CreateObject("volume");
    volume.AddComponent<SphereCollider>()->SetIsTrigger(true);
    GameObject& walker = scene.CreateObject("walker");
    walker.AddComponent<Rigidbody>();
    walker.AddComponent<CapsuleCollider>();

    // The colliders were made before there was a world, so its constructor has to collect them:
    // the sphere and the capsule are counted before any step has run.
    auto world = std::make_unique<TriggerWorld>(engine);
    EXPECT_EQ(TriggerWorld::Of(engine), world.get());
    EXPECT_EQ(world->ColliderCount(), 2u);
    engine.Step(1.f / 60.f);
    EXPECT_TRUE(world->Touching(*volume.GetComponent<Collider>(), *walker.GetComponent<Collider>()));

    // The world goes first while the engine and the colliders live on. The deactivation, the
    // destruction and the steps that follow must all work without one.
    world.reset();
    EXPECT_EQ(TriggerWorld::Of(engine), nullptr);
    walker.SetActive(false);
    engine.Step(1.f / 60.f);
    engine.Destroy(volume);
    engine.Step(1.f / 60.f);
}

TEST_F(TriggerFixture, CollidersBelongToTheNearestBodyAndFollowReparenting) {
    GameObject& player = Walker("player", {0.f, 0.f, 0.f});
    GameObject& hand = scene.CreateObject("hand", &player.transform());
    auto* handBody = hand.AddComponent<Rigidbody>();
    auto* grip = hand.AddComponent<SphereCollider>();
    grip->SetIsTrigger(true);
    Frames(1);
    EXPECT_EQ(grip->AttachedRigidbody(), handBody);
    // With the nearer body disabled, the grip falls to the next enabled one up the hierarchy, the
    // player's.
    handBody->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(grip->AttachedRigidbody(), player.GetComponent<Rigidbody>());

    // A bill lying on a money pile: two volumes without a body never meet...
    BoxVolume("pile", {30.f, 0.f, 0.f});
    GameObject& bill = SphereVolume("bill", {30.f, 0.f, 0.f}, 0.3f);
    Frames(1);
    EXPECT_EQ(Count("pile", "enter", "bill"), 0);
    // ...until the bill is picked up into the player's hierarchy, and again
    // once it is put down.
    bill.transform().SetParent(&player.transform());
    // Reparenting keeps the world position, so the bill still lies on the pile at x = 30 while the
    // player stands at 0. Only its body has changed, and that is enough for the pair to meet and
    // for the player to hear of it from afar.
    Frames(2);
    EXPECT_EQ(Count("pile", "enter", "bill"), 1);
    EXPECT_EQ(Count("bill", "enter", "pile"), 1);
    EXPECT_EQ(Count("player", "enter", "pile"), 1);
    bill.transform().SetParent(nullptr);
    Frames(2);
    // Without the player's body the pair is two bare volumes again, so the contact ends although
    // neither has moved.
    EXPECT_EQ(bill.GetComponent<Collider>()->AttachedRigidbody(), nullptr);
    EXPECT_EQ(Count("pile", "exit", "bill"), 1);
    EXPECT_EQ(Count("player", "exit", "pile"), 1);
    EXPECT_EQ(Count("pile", "enter", "bill"), 1);
}
