/*
 * Pins down the engine core's basic contracts: rotation conventions, transform hierarchies,
 * per-engine services, component callback order, scene teardown and the frame clock. Every test
 * but the rotation one builds its own Engine, so no state passes between them. The callback tests
 * attach a component that writes each call into a log the test owns, then compare the whole log
 * with the expected sequence, so a missing, extra or misplaced call fails. They clear the log
 * between phases, so each comparison covers one phase only.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"

using namespace engine;

namespace {

// The tolerance is absolute and applies to each axis separately. The checks are non-fatal, so one
// call can report all three axes.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Appends its id and the callback's name, such as "r.Awake", to a log it does not own. The log
// must outlive the component, since OnDisable and OnDestroy write to it during teardown too.
struct Recorder : Component {
    std::vector<std::string>* log;
    std::string id;
    Recorder(std::vector<std::string>* l, std::string i) : log(l), id(std::move(i)) {}
    void Awake() override { log->push_back(id + ".Awake"); }
    void OnEnable() override { log->push_back(id + ".OnEnable"); }
    void Start() override { log->push_back(id + ".Start"); }
    void Update() override { log->push_back(id + ".Update"); }
    void LateUpdate() override { log->push_back(id + ".LateUpdate"); }
    void OnDisable() override { log->push_back(id + ".OnDisable"); }
    void OnDestroy() override { log->push_back(id + ".OnDestroy"); }
};

}  // namespace

TEST(Math, EulerAndLookRotationFollowTheLeftHandedYUpFrame) {
    ExpectNear(Quaternion::Euler(0.f, 90.f, 0.f) * Vector3::Forward(), Vector3::Right());
    ExpectNear(Quaternion::Euler(90.f, 0.f, 0.f) * Vector3::Forward(), {0.f, -1.f, 0.f});
    ExpectNear(Quaternion::Euler(0.f, 0.f, 90.f) * Vector3::Right(), Vector3::Up());
    // Angles must come back in the form they went in, because the comparison is per component: a
    // pitch of 300 has to return as 300, not as the equivalent -60. The tolerance is looser here,
    // as these values are degrees.
    const Vector3 angles[] = {{10.f, 20.f, 30.f}, {0.f, 270.f, 0.f}, {45.f, 0.f, 350.f}, {300.f, 120.f, 5.f}};
    for (const Vector3& e : angles) ExpectNear(Quaternion::Euler(e).EulerAngles(), e, 1e-2f);
    // Straight down: still a valid rotation that looks there.
    ExpectNear(Quaternion::Euler(90.f, 30.f, 0.f) * Vector3::Forward(),
               Quaternion::Euler(Quaternion::Euler(90.f, 30.f, 0.f).EulerAngles()) * Vector3::Forward(), 1e-3f);

    // {1, 2, 3} is not of unit length, hence the comparison with the normalized direction. {0, 1,
    // 0} is parallel to world up, where up alone cannot fix the roll, so only the forward axis is
    // checked.
    const Vector3 directions[] = {{1.f, 0.f, 0.f}, {0.f, 0.f, -1.f}, {1.f, 2.f, 3.f}, {0.f, 1.f, 0.f}};
    for (const Vector3& d : directions) {
        const Quaternion q = Quaternion::LookRotation(d);
        ExpectNear(q * Vector3::Forward(), d.Normalized());
    }
    const Quaternion level = Quaternion::LookRotation({1.f, 0.f, 1.f});
    EXPECT_NEAR((level * Vector3::Up()).y, 1.f, 1e-5f);  // keeps world up
}

TEST(Transform, WorldValuesComposeThroughParentsAndReparentingKeepsThem) {
    Engine engine;
    Scene& scene = engine.CreateScene("S", 1);
    Transform& parent = scene.CreateObject("parent").transform();
    Transform& child = scene.CreateObject("child", &parent).transform();
    parent.SetPosition({1.f, 0.f, 0.f});
    parent.SetRotation(Quaternion::Euler(0.f, 90.f, 0.f));
    parent.SetLocalScale({2.f, 2.f, 2.f});
    // Scale applies first, then rotation, then translation: (0, 0, 1) doubles to (0, 0, 2), the 90
    // degree yaw turns it to (2, 0, 0), and the parent's position brings it to (3, 0, 0).
    child.SetLocalPosition({0.f, 0.f, 1.f});
    ExpectNear(child.Position(), {3.f, 0.f, 0.f});
    ExpectNear(child.InverseTransformPoint(child.Position()), {});

    Transform& other = scene.CreateObject("other").transform();
    other.SetPosition({0.f, 5.f, 0.f});
    child.SetParent(&other);  // world position stays
    ExpectNear(child.Position(), {3.f, 0.f, 0.f});
    ExpectNear(child.LossyScale(), {2.f, 2.f, 2.f});
    EXPECT_EQ(parent.ChildCount(), 0u);
    // The local position kept is the one the previous move produced: (3, 0, 0) - (0, 5, 0) = (3,
    // -5, 0).
    child.SetParent(&parent, false);  // local values stay
    ExpectNear(child.LocalPosition(), {3.f, -5.f, 0.f});
    child.SetParent(&child);  // refused: would make a cycle
    EXPECT_EQ(child.Parent(), &parent);

    // A transform's path starts below that transform, while a scene's path starts with the root
    // object's name.
    scene.CreateObject("grandchild", &child);
    EXPECT_EQ(parent.Find("child/grandchild")->gameObject().Name(), "grandchild");
    EXPECT_EQ(parent.Find("child/nobody"), nullptr);
    EXPECT_EQ(scene.Find("parent/child")->Name(), "child");
}

// A service is per engine and per type: set, found, replaced and taken away.
TEST(EngineServices, EachEngineKeepsItsOwnOfEachType) {
    struct Facade {};
    struct Other {};
    Engine a, b;
    Facade fa, fb;
    EXPECT_EQ(a.Service<Facade>(), nullptr);
    a.SetService(&fa);
    EXPECT_EQ(a.Service<Facade>(), &fa);
    EXPECT_EQ(b.Service<Facade>(), nullptr) << "another engine has none";
    EXPECT_EQ(a.Service<Other>(), nullptr) << "another type has none";
    b.SetService(&fb);
    EXPECT_EQ(a.Service<Facade>(), &fa);
    EXPECT_EQ(b.Service<Facade>(), &fb);
    // The type must be spelled out, since it cannot be deduced from nullptr.
    a.SetService<Facade>(nullptr);
    EXPECT_EQ(a.Service<Facade>(), nullptr);
    EXPECT_EQ(b.Service<Facade>(), &fb);
}

TEST(LifeCycle, OrderOfStepsAcrossAFrameAndActivation) {
    std::vector<std::string> log;  // outlives the engine, which logs its teardown
    Engine engine;
    Scene& scene = engine.CreateScene("S", 1);
    GameObject& root = scene.CreateObject("root");
    GameObject& child = scene.CreateObject("child", &root.transform());
    root.AddComponent<Recorder>(&log, "r");
    child.AddComponent<Recorder>(&log, "c");
    EXPECT_TRUE(log.empty());  // nothing wakes before the scene is live
    // Each object gets Awake and OnEnable together before its child gets either, whereas in a
    // frame every Start comes before the first Update, and every Update before the first
    // LateUpdate.
    scene.Awaken();
    EXPECT_EQ(log, (std::vector<std::string>{"r.Awake", "r.OnEnable", "c.Awake", "c.OnEnable"}));
    log.clear();
    engine.Step(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"r.Start", "c.Start", "r.Update", "c.Update", "r.LateUpdate",
                                             "c.LateUpdate"}));
    log.clear();
    // OnDisable reaches the whole subtree within this call, without waiting for a Step. The
    // child's own flag stays set, which is why activating the root alone brings it back.
    root.SetActive(false);
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_EQ(log, (std::vector<std::string>{"r.OnDisable", "c.OnDisable"}));
    log.clear();
    engine.Step(0.1f);
    EXPECT_TRUE(log.empty());
    // Awake and Start have already run, so they are not repeated on reactivation.
    root.SetActive(true);
    engine.Step(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"r.OnEnable", "c.OnEnable", "r.Update", "c.Update", "r.LateUpdate",
                                             "c.LateUpdate"}));
}

TEST(LifeCycle, InactiveObjectWakesOnFirstActivationAndDestructionWaitsForFrameEnd) {
    std::vector<std::string> log;
    Engine engine;
    Scene& scene = engine.CreateScene("S", 1);
    scene.Awaken();
    GameObject& sleeper = scene.CreateObject("sleeper");
    // Deactivated before the component is added; in a live scene an active object's component
    // would wake as soon as it was added.
    sleeper.SetActive(false);
    sleeper.AddComponent<Recorder>(&log, "s");
    EXPECT_TRUE(log.empty());
    sleeper.SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"s.Awake", "s.OnEnable"}));
    log.clear();

    engine.Destroy(sleeper);
    EXPECT_FALSE(sleeper.IsDestroyed());
    engine.Step(0.1f);  // Start and Update still run this frame; destruction at its end
    EXPECT_EQ(log, (std::vector<std::string>{"s.Start", "s.Update", "s.LateUpdate", "s.OnDisable", "s.OnDestroy"}));
    // Looked up by name, because the reference must not be used once the frame that destroys the
    // object has ended.
    EXPECT_EQ(scene.Find("sleeper"), nullptr);
}

// Closing the game unloads the scenes newest first, each object disabled and
// destroyed with its scene; the engine then holds none and can load again.
TEST(LifeCycle, UnloadingAllScenesGoesNewestFirst) {
    std::vector<std::string> log;
    Engine engine;
    for (const char* name : {"boot", "level"}) {
        Scene& scene = engine.CreateScene(name, 1);
        scene.Awaken();
        scene.CreateObject(name).AddComponent<Recorder>(&log, name);
    }
    // Drops the Awake and OnEnable entries, leaving only what unloading adds.
    log.clear();
    engine.UnloadAllScenes();
    EXPECT_EQ(log, (std::vector<std::string>{"level.OnDisable", "level.OnDestroy", "boot.OnDisable", "boot.OnDestroy"}));
    EXPECT_TRUE(engine.Scenes().empty());
    engine.UnloadAllScenes();
    EXPECT_EQ(log.size(), 4u) << "nothing is left to unload twice";
    engine.CreateScene("again", 1);
    EXPECT_EQ(engine.Scenes().size(), 1u);
}

TEST(LifeCycle, ScaledAndRealTime) {
    Engine engine;
    engine.SetTimeScale(0.5f);
    engine.Step(0.2f);
    EXPECT_FLOAT_EQ(engine.DeltaTime(), 0.1f);
    EXPECT_FLOAT_EQ(engine.UnscaledDeltaTime(), 0.2f);
    // A scale of 0 stops scaled time only: it stays at 0.2 * 0.5 = 0.1, while unscaled time
    // reaches 0.2 + 0.2 = 0.4 and the frame still counts.
    engine.SetTimeScale(0.f);
    engine.Step(0.2f);
    EXPECT_NEAR(engine.Time(), 0.1, 1e-6);
    EXPECT_NEAR(engine.UnscaledTime(), 0.4, 1e-6);
    EXPECT_EQ(engine.FrameCount(), 2u);
}
