/*
 * Drives a SceneManager through an Engine frame by frame, over a manifest of three scenes: index 0
 * boots, 1 loads and 2 is refused. A load requested in a test takes effect during Engine::Step, so
 * the tests ask, step, and then look at the active scene, the live scenes, the recorded events or
 * the trace. A refused load has to leave the running scene in place.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"
#include "scene/TestComponents.h"
#include "support/TraceText.h"

using namespace engine;
using namespace scenetest;

namespace {

// Member order matters: errors exists before the manifest is read into it, and engine and manifest
// before the manager that is built from them. Destruction runs in reverse, so the manager goes
// first.
struct Manager : ::testing::Test {
    Engine engine;
    SceneErrors errors;
    std::optional<SceneManifest> manifest = SceneManifest::Load(Fixture("scenes.json"), errors);
    SceneManager manager{engine, Registry(), *manifest};
    std::vector<std::string> loaded;
    std::vector<std::string> failures;

    // The handlers are subscribed before the first load, so "Boot" is already in loaded when a
    // test body starts.
    void SetUp() override {
        ASSERT_TRUE(manifest) << errors.ToString();
        manager.SceneLoadedEvent.Subscribe([this](Scene& s) { loaded.push_back(s.Name()); });
        manager.LoadFailedEvent.Subscribe([this](const SceneErrors& e) { failures.push_back(e.ToString()); });
        ASSERT_TRUE(manager.LoadSceneNow(0, errors)) << errors.ToString();
    }
    // Leaves out scenes the engine holds that are not live, so the result shows what is actually
    // running.
    std::vector<std::string> LiveScenes() const {
        std::vector<std::string> names;
        for (const auto& s : engine.Scenes()) {
            if (s->IsLive()) names.push_back(s->Name());
        }
        return names;
    }
};

TEST_F(Manager, ManifestMapsBuildIndicesToScenes) {
    ASSERT_EQ(manager.SceneCount(), 3);
    EXPECT_EQ(manifest->scenes[0].name, "Boot");
    EXPECT_EQ(manifest->scenes[1].file, Fixture("injected.json"));
    EXPECT_EQ(manager.ActiveScene()->Name(), "Boot");
    EXPECT_EQ(manager.ActiveScene()->BuildIndex(), 0);
    EXPECT_EQ(&Container::Of(*manager.ActiveScene())->Resolve<SceneManager>(), &manager);
}

TEST_F(Manager, LoadReplacesTheSceneAtTheEndOfTheFrameAndSurvivorsStay) {
    Scene* boot = manager.ActiveScene();
    GameObject& preload = *boot->Find("Preload");
    manager.DontDestroyOnLoad(preload);
    // The object leaves the boot scene at once, before any load is asked for or any frame has run.
    EXPECT_EQ(boot->Find("Preload"), nullptr);
    manager.LoadScene(1);
    // LoadScene only files the request: the old scene stays active until the step below.
    EXPECT_EQ(manager.ActiveScene(), boot);
    engine.Step(1.f / 60.f);
    EXPECT_EQ(manager.ActiveScene()->Name(), "Farm");
    EXPECT_EQ(manager.ActiveScene()->BuildIndex(), 1);
    EXPECT_EQ(LiveScenes(), (std::vector<std::string>{"DontDestroyOnLoad", "Farm"}));
    EXPECT_EQ(&preload.scene(), &manager.SurvivorScene());
    EXPECT_TRUE(preload.GetComponent<Needy>()->IsActiveAndEnabled());
    EXPECT_EQ(loaded, (std::vector<std::string>{"Boot", "Farm"}));
}

TEST_F(Manager, AsyncLoadReportsRisingProgressThenSwitches) {
    auto load = manager.LoadSceneAsync(1, 1);
    std::vector<float> progress;
    // The cap of 100 frames turns a load that never finishes into a failed assert instead of a
    // hang.
    for (int frame = 0; frame < 100 && !load->IsDone(); ++frame) {
        // Checked ahead of each step, so Boot must stay active right up to the frame that
        // completes the load.
        EXPECT_EQ(manager.ActiveScene()->Name(), "Boot");
        engine.Step(1.f / 60.f);
        progress.push_back(load->Progress());
    }
    ASSERT_TRUE(load->IsDone());
    EXPECT_FALSE(load->Failed());
    EXPECT_GT(progress.size(), 3u) << "one step a frame spreads the work";
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_LT(progress.front(), 0.5f);
    EXPECT_FLOAT_EQ(progress.back(), 1.f);
    EXPECT_EQ(manager.ActiveScene()->Name(), "Farm");
    EXPECT_EQ(LiveScenes(), (std::vector<std::string>{"Farm"}));
}

TEST_F(Manager, AFailedLoadReplacesNothing) {
    std::ostringstream trace;
    engine.Trace().SetSink(&trace);
    manager.LoadScene(2);
    auto load = manager.LoadSceneAsync(2);
    auto missing = manager.LoadSceneAsync(9);
    for (int frame = 0; frame < 20; ++frame) engine.Step(1.f / 60.f);
    EXPECT_TRUE(load->Failed());
    EXPECT_TRUE(missing->Failed());
    // One failure per request: two for index 2 and one for index 9, which lies outside 0 to 2 and
    // comes last.
    ASSERT_EQ(failures.size(), 3u);
    EXPECT_NE(failures[0].find("bad_reference.json: Shop: Probe._other"), std::string::npos) << failures[0];
    EXPECT_NE(failures[2].find("no scene has build index 9"), std::string::npos) << failures[2];
    EXPECT_EQ(manager.ActiveScene()->Name(), "Boot");
    EXPECT_EQ(LiveScenes(), (std::vector<std::string>{"Boot"}));
    EXPECT_EQ(engine.Scenes().size(), 1u);
    EXPECT_NE(trace.str().find(testsupport::EventText(engine::trace::SceneRefused, R"(,"index":2,"problems":1)")), std::string::npos) << trace.str();
    // The engine is a fixture member and outlives this local stream, so the sink is detached
    // before the stream is destroyed.
    engine.Trace().SetSink(nullptr);
}

TEST_F(Manager, SwitchesAreTraced) {
    std::ostringstream trace;
    engine.Trace().SetSink(&trace);
    manager.LoadScene(1);
    engine.Step(1.f / 60.f);
    engine.Trace().SetSink(nullptr);
    EXPECT_NE(trace.str().find(testsupport::EventText(engine::trace::SceneLoaded, R"(,"scene":"Farm","index":1)")), std::string::npos) << trace.str();
}

}  // namespace
