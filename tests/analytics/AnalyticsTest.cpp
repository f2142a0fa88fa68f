/*
 * Runs the analytics facade and the reporters of services A and B inside the test process and
 * checks what they send. Game starts an engine on the fixture scenes with its trace going to a
 * stream of the test's; the tests then change levels, call the facade or a reporter, and move a
 * frozen clock. AnalyticsLines turns the stream back into events, which are compared in order with
 * the expected list. The loop counts, the service clients, the clock and the shipped file's path
 * outlive a single engine, so the fixture and the small guard structs set them back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "analytics/Analizer.h"
#include "analytics/AnalyticsConfig.h"
#include "analytics/AnalyticsOutput.h"
#include "analytics/ServiceClients.h"
#include "analytics/Statora.h"
#include "analytics/VexilManager.h"
#include "frame/GameComponents.h"
#include "frame/boot/Transition.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/persistence/Clock.h"
#include "platform/persistence/PreferenceStore.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneManager.h"
#include "progression/BaseTutorialPart.h"
#include "support/SceneSteps.h"
#include "support/TemporaryDataDirectory.h"
#include "support/TraceText.h"

// A component whose first frame throws; outside the anonymous namespace, so that the log names it plainly.
struct AnalyticsCowThatGetsOut : engine::Component {
    // Thrown from inside the engine's step, so the test sees how the engine treats an exception of
    // a component.
    void Update() override { throw std::runtime_error("the cow got out"); }
};

// A new launch inside one test program: what belongs to the run is forgotten.
struct AnalyticsTesting {
    // The loop counts are static and would outlive the engine. The preferences are not touched, so
    // the level count goes on, as it does after a real relaunch.
    static void NewLaunch() { Analizer::_levelsLoops.clear(); }
};

namespace {

using engine::Clock;
using engine::TimeSpan;
using nlohmann::json;

constexpr float kFrame = 1.f / 60.f;

// Params compare as JSON values: a time sent as the text "12" would not equal the number 12.
struct Sent {
    std::string service;
    std::string name;
    json params;
    bool operator==(const Sent&) const = default;
};

// GoogleTest finds this by the argument's namespace, so it must stay beside Sent; failures then
// show readable events.
void PrintTo(const Sent& s, std::ostream* out) { *out << s.service << " " << s.name << " " << s.params.dump(); }

// The analytics lines of a trace.
std::vector<Sent> AnalyticsLines(const std::string& trace) {
    std::vector<Sent> out;
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);) {
        // Every line of the trace must be JSON, or parse throws and the test fails; lines of other
        // events are then skipped.
        const json j = json::parse(line);
        if (!testsupport::IsEvent(j, engine::trace::Analytics)) continue;
        out.push_back({j["service"], j["name"], j["params"]});
    }
    return out;
}

// Difficulty, type and mode are the same in all the levels tested, so they are fixed here. The
// count runs over the install, the loop over starts of one level in this run: the meadow's second
// start is (1, "Meadow", 2, 2).
json LevelParams(int number, const std::string& name, int count, int loop) {
    return json{{"level_number", number}, {"level_name", name}, {"level_count", count}, {"level_diff", "normal"},
                {"level_loop", loop},     {"level_type", "normal"}, {"game_mode", "classic"}};
}

// A finish event repeats the parameters of its start and adds two. Params is taken by value, so
// the caller's object stays as it was.
json Finished(json params, const std::string& result, int time) {
    params["result"] = result;
    params["time"] = time;
    return params;
}

// The local date-time, frozen for the test and given back afterwards.
struct FrozenClock {
    // With the time fixed, elapsed seconds come from Clock::Advance alone and the expected times
    // are exact.
    FrozenClock() { Clock::Set(*engine::DateTime::FromParts(2026, 3, 4, 10, 0, 0, engine::DateTimeKind::Local)); }
    // Runs on a failed ASSERT as well, so the next test does not inherit the frozen time.
    ~FrozenClock() { Clock::UseSystemTime(); }
};

// One run of the game on the fixture manifest: a boot scene with the analytics
// object, a meadow and an orchard, each with a player and a way out. The trace
// is kept by the caller, so that what the closing game sends is in it.
struct Game {
    // Members are destroyed in reverse order, so the scene manager goes before the registry and
    // the engine it was started with.
    engine::Engine engine;
    engine::ComponentRegistry registry;
    std::unique_ptr<engine::SceneManager> manager;

    // The sink and the output are connected before the game starts, so the events of the first
    // scenes are caught too.
    explicit Game(std::ostream& trace) {
        RegisterGameComponents(registry);
        engine.Trace().SetSink(&trace);
        AnalyticsOutput::Attach(&engine);
        manager = testsupport::StartGame(engine, registry, BARNLOOP_SOURCE_DIR "/tests/analytics/fixtures/scenes.json");
    }
    // The order matters: unloading the scenes makes the open level send its level_finish with
    // "game_closed", which needs the output and the sink still connected. The sink is taken away
    // last, since the stream belongs to the caller.
    ~Game() {
        engine.UnloadAllScenes();
        AnalyticsOutput::Attach(nullptr);
        engine.Trace().SetSink(nullptr);
    }
    int Level() const { return testsupport::ActiveLevel(*manager); }
    bool RunUntilLevel(int level, float budgetSeconds = 3.f) {
        return testsupport::RunUntilLevel(engine, *manager, level, budgetSeconds);
    }
    // Leaves the active level for `level` through its way out, and waits until it is open.
    bool Leave(int level) {
        // The active scene must have an object named Gate with a Transition; neither lookup is
        // tested for null.
        manager->ActiveScene()->Find("Gate")->GetComponent<Transition>()->GoToLevel(level);
        // Waits first for level 0 to become active, then for the target. With the second wait
        // alone, leaving level 1 for level 1 would succeed at once, because the old level is still
        // active.
        return RunUntilLevel(0, 0.1f) && RunUntilLevel(level);
    }
    int CountInSurvivors(const char* name) const {
        int n = 0;
        // Destroyed objects can still be listed, so they are left out of the count.
        for (const auto& o : manager->SurvivorScene().Objects()) n += o->Name() == name && !o->IsDestroyed();
        return n;
    }
};

class Analytics : public ::testing::Test {
protected:
    // Clears what an earlier test may have left in static state: the loop counts and any client
    // set for either service.
    void SetUp() override {
        AnalyticsTesting::NewLaunch();
        Statora::SetClient(nullptr);
        VexilManager::SetClient(nullptr);
    }
    // Each test has a new data directory, so the counters kept in the preferences start from
    // nothing and the first level start is number 1.
    testsupport::TemporaryDataDirectory data{"barnloop-analytics"};
    // A fixture member, so it outlives the Game objects inside the tests and still holds what they
    // sent while closing.
    std::ostringstream trace;
};

TEST_F(Analytics, LevelStartCountsLevelsOverTheInstallAndStartsOfEachLevelOverTheRun) {
    FrozenClock clock;
    {
        Game game(trace);
        ASSERT_TRUE(game.RunUntilLevel(1));
        ASSERT_NE(Analizer::Of(game.engine), nullptr);
        // Seconds are cut, not rounded: 12.7 is reported as 12.
        Clock::Advance(TimeSpan::FromSeconds(12.7));
        ASSERT_TRUE(game.Leave(1)) << "leaving the meadow for the meadow";
        ASSERT_TRUE(game.Leave(2));
        EXPECT_EQ(game.CountInSurvivors("Analytics"), 1) << "each boot scene brings one more; it removes itself";
        // The last thing before the game closes, so the orchard's finish carries these seconds,
        // 3.2 cut to 3.
        Clock::Advance(TimeSpan::FromSeconds(3.2));
    }
    // The data directory stays the same, so this is a relaunch of the same install.
    AnalyticsTesting::NewLaunch();
    {
        Game relaunched(trace);
        // The new run opens at the orchard, the level the last one closed on, without passing
        // through the meadow.
        ASSERT_TRUE(relaunched.RunUntilLevel(2));
    }
    // Every start is followed by its finish before the next start. The orchard's first start has
    // count 3 but loop 1, as two meadow starts came before it.
    const std::vector<Sent> expected = {
        {"A", "level_start", LevelParams(1, "Meadow", 1, 1)},
        {"A", "level_finish", Finished(LevelParams(1, "Meadow", 1, 1), "leave", 12)},
        {"A", "level_start", LevelParams(1, "Meadow", 2, 2)},
        {"A", "level_finish", Finished(LevelParams(1, "Meadow", 2, 2), "leave", 0)},
        {"A", "level_start", LevelParams(2, "Orchard", 3, 1)},
        {"A", "level_finish", Finished(LevelParams(2, "Orchard", 3, 1), "game_closed", 3)},
        // After the relaunch the loop count starts again; the level count goes on.
        {"A", "level_start", LevelParams(2, "Orchard", 4, 1)},
        {"A", "level_finish", Finished(LevelParams(2, "Orchard", 4, 1), "game_closed", 0)},
    };
    EXPECT_EQ(AnalyticsLines(trace.str()), expected);
    // Three starts in the first run and one after the relaunch.
    EXPECT_EQ(engine::Preferences().GetInt("VexilLevelsStarted"), 4);
    EXPECT_FALSE(engine::Preferences().HasKey("LevelsStarted")) << "the reporter's own counter is not the facade's";
}

// The keys of each event go in the order of their table (json objects compare
// without order, so this reads the raw line).
TEST_F(Analytics, ParametersGoInTheirOrder) {
    Game game(trace);
    ASSERT_TRUE(game.RunUntilLevel(1));
    // No stage was started, hence the stage_count of 0 expected below.
    Analizer::Of(game.engine)->SendFinishQuestData(3, "shop");
    const std::string text = trace.str();
    EXPECT_NE(text.find("\"params\":{\"level_number\":1,\"level_name\":\"Meadow\",\"level_count\":1,\"level_diff\":"
                        "\"normal\",\"level_loop\":1,\"level_type\":\"normal\",\"game_mode\":\"classic\"}"),
              std::string::npos)
        << text;
    // The searched text stops before the value of time, since the clock is not frozen in this
    // test.
    EXPECT_NE(text.find("\"params\":{\"stage_number\":3,\"stage_name\":\"shop\",\"stage_count\":0,\"time\":"),
              std::string::npos)
        << text;
}

TEST_F(Analytics, StagesAreCountedAndTimedInWholeSeconds) {
    FrozenClock clock;
    Game game(trace);
    ASSERT_TRUE(game.RunUntilLevel(1));
    // Starting the game has already sent events; their number is noted so that they can be cut off
    // before comparing.
    const std::size_t before = AnalyticsLines(trace.str()).size();
    Analizer& a = *Analizer::Of(game.engine);
    a.SendStartQuestData(1, "level1tutorial", true);
    a.SendStartQuestData(4, "bakery", false);  // counted all the same
    // The first stage ends at 75.9 s, reported as 75. The next 0.2 s bring the second to 76.1 s,
    // reported as 76; adding up cut times would have given 75.
    Clock::Advance(TimeSpan::FromSeconds(75.9));
    a.SendFinishQuestData(1, "level1tutorial");
    Clock::Advance(TimeSpan::FromSeconds(0.2));
    a.SendFinishQuestData(4, "bakery");
    a.SendTutorial("tutorial", "walk to the field");
    a.SendCompleteLevel(1);
    a.SendUpgrade("speed 2");
    std::vector<Sent> sent = AnalyticsLines(trace.str());
    sent.erase(sent.begin(), sent.begin() + static_cast<std::ptrdiff_t>(before));
    // A finish carries the number of stages started so far, not its own place: stage 1 ends with
    // stage_count 2 because the bakery had started by then. The first argument of SendTutorial
    // does not appear in the event.
    const std::vector<Sent> expected = {
        {"A", "stage_start", {{"stage_number", 1}, {"stage_name", "level1tutorial"}, {"stage_count", 1}}},
        {"A", "stage_start", {{"stage_number", 4}, {"stage_name", "bakery"}, {"stage_count", 2}}},
        {"A", "stage_finish", {{"stage_number", 1}, {"stage_name", "level1tutorial"}, {"stage_count", 2}, {"time", 75}}},
        {"A", "stage_finish", {{"stage_number", 4}, {"stage_name", "bakery"}, {"stage_count", 2}, {"time", 76}}},
        {"A", "tutorial", {{"step_name", "walk to the field"}}},
        {"A", "lvl_complete", {{"level_number", 1}}},
        {"A", "upgrade", {{"upgrade_text", "speed 2"}}},
    };
    EXPECT_EQ(sent, expected);
    EXPECT_EQ(a.StageCount(), 2);
}

// Steps report their start and completion as their analytics fields say: the
// opening step (done, numbered 0) as the level's tutorial, a step marked ready
// for sending under its own number and name, a tutorial step's stage as well.
TEST_F(Analytics, TutorialStepsReportTheirStartAndCompletion) {
    FrozenClock clock;
    Game game(trace);
    ASSERT_TRUE(game.RunUntilLevel(1));
    // The names must exist in the fixture's scene; a missing object or component would be a null
    // dereference here.
    auto step = [&](const char* name) {
        return game.manager->ActiveScene()->Find(name)->GetComponent<BaseTutorialPart>();
    };
    const std::size_t before = AnalyticsLines(trace.str()).size();
    step("Opening")->StartTutorPart();
    step("Harvest")->StartTutorPart();
    // Falls between Harvest's start and its end, so its finish shows 30.5 s cut to 30.
    Clock::Advance(TimeSpan::FromSeconds(30.5));
    step("Harvest")->Activate();
    step("Opening")->Activate();  // not ready for sending: its end is not reported
    std::vector<Sent> sent = AnalyticsLines(trace.str());
    sent.erase(sent.begin(), sent.begin() + static_cast<std::ptrdiff_t>(before));
    // Four calls and four lines, but not one for one: ending Opening adds nothing. Harvest takes
    // stage_count 2 because Opening's stage was counted before it.
    const std::vector<Sent> expected = {
        {"A", "stage_start", {{"stage_number", 1}, {"stage_name", "level1tutorial"}, {"stage_count", 1}}},
        {"A", "tutorial", {{"step_name", "walk to the gate"}}},
        {"A", "stage_start", {{"stage_number", 2}, {"stage_name", "meadow_harvest"}, {"stage_count", 2}}},
        {"A", "stage_finish", {{"stage_number", 2}, {"stage_name", "meadow_harvest"}, {"stage_count", 2}, {"time", 30}}},
    };
    EXPECT_EQ(sent, expected);
}

// The facade is a service of its engine: a second engine in the same process
// gets its own from its own boot scene, and neither sees the other's.
TEST_F(Analytics, TwoEnginesInOneProcessEachHaveTheirOwnFacade) {
    // The first game stays open while the second starts and closes, so a facade kept in one static
    // pointer would show up below.
    Game first(trace);
    ASSERT_TRUE(first.RunUntilLevel(1));
    {
        Game second(trace);
        ASSERT_TRUE(second.RunUntilLevel(1));
        Analizer* mine = Analizer::Of(second.engine);
        ASSERT_NE(mine, nullptr);
        EXPECT_NE(mine, Analizer::Of(first.engine));
        // Being a different object is not enough: the facade must also belong to the engine it was
        // asked for through.
        EXPECT_EQ(&mine->engine(), &second.engine);
        EXPECT_EQ(second.CountInSurvivors("Analytics"), 1);
    }
    ASSERT_NE(Analizer::Of(first.engine), nullptr) << "the second engine's going leaves the first one's";
    EXPECT_EQ(&Analizer::Of(first.engine)->engine(), &first.engine);
}

TEST_F(Analytics, WithoutTheServiceAReporterTheFacadeOnlyCounts) {
    Game game(trace);
    ASSERT_TRUE(game.RunUntilLevel(1));
    Statora* reporter = Statora::Of(game.engine);
    ASSERT_NE(reporter, nullptr);
    // The reporter is looked up again only after a frame has been stepped, by which time the
    // destruction must have taken effect.
    game.engine.Destroy(*reporter);
    game.engine.Step(kFrame);
    EXPECT_EQ(Statora::Of(game.engine), nullptr);
    const std::size_t before = AnalyticsLines(trace.str()).size();
    Analizer::Of(game.engine)->SendStartQuestData(2, "corn", true);
    Analizer::Of(game.engine)->LevelVantraStart(1, "Meadow");
    Analizer::Of(game.engine)->SendCompleteLevel(1);
    EXPECT_EQ(AnalyticsLines(trace.str()).size(), before);
    EXPECT_EQ(Analizer::Of(game.engine)->StageCount(), 1);
    // One start came from opening the meadow and one from the call above. Both counters rise
    // though no event was written, so counting does not depend on the reporter.
    EXPECT_EQ(Analizer::LevelsStarted(), 2);
    EXPECT_EQ(Analizer::LevelLoops(1), 2);
}

// Every call the reporter makes on its service client, in order.
class RecordingStatoraClient final : public IStatoraClient {
public:
    // SetClient takes ownership of the client, so the test cannot rely on reaching it later. The
    // calls and the configuration are therefore written to objects of the test, which must outlive
    // the client.
    explicit RecordingStatoraClient(std::vector<std::string>& calls, StatoraConfig& config)
        : calls_(calls), config_(config) {}
    void Activate(const StatoraConfig& config) override {
        // Keeps a copy, so that the test can look at the settings after activation.
        config_ = config;
        calls_.push_back("activate");
    }
    void ResumeSession() override { calls_.push_back("resume"); }
    void PauseSession() override { calls_.push_back("pause"); }
    void ReportEvent(std::string_view name, const EventParameters& p) override {
        // Records the raw JSON text, so the order of the parameters counts in the comparison.
        calls_.push_back("event " + std::string(name) + " " + p.ToJson());
    }
    void SendEventsBuffer() override { calls_.push_back("send"); }
    void ReportError(std::string_view message, std::string_view stack) override {
        calls_.push_back("error " + std::string(message) + " | " + std::string(stack));
    }

private:
    std::vector<std::string>& calls_;
    StatoraConfig& config_;
};

TEST_F(Analytics, TheServiceAClientIsActivatedOnceAndFollowsTheApplicationsPauses) {
    std::vector<std::string> calls;
    StatoraConfig config;
    // Set before the game starts, because the reporter activates its client while the game is
    // booting.
    Statora::SetClient(std::make_unique<RecordingStatoraClient>(calls, config));
    {
        Game game(trace);
        ASSERT_TRUE(game.RunUntilLevel(1));
        ASSERT_TRUE(game.Leave(2)) << "a second boot scene, with a second reporter that goes at once";
        Statora& reporter = *Statora::Of(game.engine);
        // Playing two levels sends events as well. They are dropped here, leaving the session
        // calls, of which there must be one activation and one resume in spite of the second boot
        // scene.
        calls.erase(std::remove_if(calls.begin(), calls.end(), [](const std::string& c) { return c.starts_with("event") || c == "send"; }),
                    calls.end());
        EXPECT_EQ(calls, (std::vector<std::string>{"activate", "resume"}));
        EXPECT_EQ(config.apiKey, "service-a-app");
        EXPECT_EQ(config.sessionTimeoutSec, 25u);
        EXPECT_TRUE(config.logs);
        EXPECT_TRUE(config.statisticsSending);
        EXPECT_FALSE(config.locationTracking);
        EXPECT_FALSE(config.handleFirstActivationAsUpdate);

        // The application's pauses and the engine's log reach it; only a change of pause counts, only exceptions are reported.
        calls.clear();
        // Five calls but two changes: the first false and the repeated values are ignored, so one
        // pause and one resume arrive.
        for (bool paused : {false, true, true, false, false}) engine::Application::SetPaused(paused);
        engine::Debug::LogException("division by zero", "Fabric.Update");
        engine::Debug::LogError("an error, not an exception");
        reporter.ExceptionsReporting = false;
        engine::Debug::LogException("not reported", "");
        reporter.ExceptionsReporting = true;
        // A disabled reporter passes on neither exceptions nor pauses. Enabling it again does not
        // make up for what it missed: the expected list has no second pause or resume.
        reporter.SetEnabled(false);
        engine::Debug::LogException("not reported either", "");
        engine::Application::SetPaused(true);
        engine::Application::SetPaused(false);
        reporter.SetEnabled(true);
        // One SendData gives two client calls, the event and then the sending of the buffer.
        reporter.SendData(EventParameters().Add("step_name", "x"), "tutorial");
        EXPECT_EQ(calls, (std::vector<std::string>{"pause", "resume", "error division by zero | Fabric.Update",
                                                   "event tutorial {\"step_name\":\"x\"}", "send"}));
    }
    // Drops what the closing game itself sent, so that anything recorded from here on would come
    // from a reporter still listening.
    calls.clear();
    engine::Application::SetPaused(true);
    engine::Debug::LogException("after the game", "");
    // Also leaves the application unpaused for the tests that follow.
    engine::Application::SetPaused(false);
    EXPECT_TRUE(calls.empty()) << "the reporter is gone and hears nothing more";
    // Takes the recording client out before the calls and the configuration it refers to go out of
    // scope.
    Statora::SetClient(nullptr);
}

// An exception out of a frame: the engine logs it, with where it came from,
// and service A's reporter writes it as an error beside the events.
TEST_F(Analytics, AnExceptionOutOfAFrameIsReportedToServiceAAsAnError) {
    Game game(trace);
    ASSERT_TRUE(game.RunUntilLevel(1));
    game.manager->ActiveScene()->CreateObject("Cow").AddComponent<AnalyticsCowThatGetsOut>();
    // The engine logs the exception and still lets it through to the caller of Step, so both
    // halves are checked: the throw here and the event below.
    EXPECT_THROW(game.engine.Step(kFrame), std::runtime_error);
    const std::vector<Sent> sent = AnalyticsLines(trace.str());
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().name, "error");
    EXPECT_EQ(sent.back().params["message"], "the cow got out");
    // The text names the method, the object, the component type and the frame. The count is read
    // after the throw, so a failed frame must already be included in it.
    EXPECT_EQ(sent.back().params["stack_trace"],
              "in Update of Cow (AnalyticsCowThatGetsOut), frame " + std::to_string(game.engine.FrameCount()));
}

TEST_F(Analytics, TheReportersOwnLevelBuildersKeepTheirOwnCount) {
    FrozenClock clock;
    Game game(trace);
    ASSERT_TRUE(game.RunUntilLevel(1));
    const std::size_t before = AnalyticsLines(trace.str()).size();
    Statora& reporter = *Statora::Of(game.engine);
    // Calls the reporter directly, past the facade. The last argument is the loop number, which
    // goes out as given; the level count comes from the reporter's own preference and is therefore
    // 1.
    reporter.LevelVantraStart(3, "Orchard", 5);
    Clock::Advance(TimeSpan::FromSeconds(9.99));
    // Three endings for one start: each reports 9.99 s cut to 9, so an ending does not restart the
    // timing, and the level count stays 1. The loops 5, 6 and 7 show that the number is taken from
    // each call.
    reporter.WinMetricTrigger(3, "Orchard", 5);
    reporter.LooseMetricTrigger(3, "Orchard", 6);
    reporter.RestartMetricTrigger(3, "Orchard", 7);
    reporter.SendQuestData("first harvest", "Meadow");
    std::vector<Sent> sent = AnalyticsLines(trace.str());
    sent.erase(sent.begin(), sent.begin() + static_cast<std::ptrdiff_t>(before));
    const std::vector<Sent> expected = {
        {"A", "level_start", LevelParams(3, "Orchard", 1, 5)},
        {"A", "level_finish", Finished(LevelParams(3, "Orchard", 1, 5), "win", 9)},
        {"A", "level_finish", Finished(LevelParams(3, "Orchard", 1, 6), "lose", 9)},
        {"A", "level_finish", Finished(LevelParams(3, "Orchard", 1, 7), "restart", 9)},
        {"A", "start_quest", {{"curent_quest", "first harvest"}, {"level_name", "Meadow"}}},
    };
    EXPECT_EQ(sent, expected);
    EXPECT_EQ(engine::Preferences().GetInt("LevelsStarted"), 1);
    EXPECT_EQ(engine::Preferences().GetInt("VexilLevelsStarted"), 1) << "the facade's count saw only the player's start";
}

// The environment variable, while a test runs.
struct KeyVariable {
    explicit KeyVariable(const char* value) {
        // Null removes the variable, so a value already set where the tests run cannot take
        // precedence over the files.
        if (value) setenv(AnalyticsConfig::KeyVariable, value, 1);
        else unsetenv(AnalyticsConfig::KeyVariable);
    }
    ~KeyVariable() { unsetenv(AnalyticsConfig::KeyVariable); }
};

TEST_F(Analytics, ServiceBsKeyComesFromTheEnvironmentThenTheDataDirectoryThenWhatShips) {
    const std::string environment = "0123456789abcdef0123456789abcdef";
    const std::string local = "fedcba9876543210fedcba9876543210";
    const std::string shipped = "5c0e7d18fa93b26e40d1c8a7f3e96b25";
    testsupport::TemporaryDirectory scratch("barnloop-shipped");
    const std::string shippedFile = (scratch.Path() / "analytics.cfg").string();
    // Begins with a comment line, which the reader has to pass over to find the key.
    std::ofstream(shippedFile) << "# shipped\nservice_b_key = " << shipped << "\n";
    AnalyticsConfig::SetShippedFile(shippedFile);
    const std::string localFile = (data.Path() / "analytics.cfg").string();

    struct Case {
        const char* name;
        const char* variable;
        std::optional<std::string> localText;  // none: no file
        std::string key;        // empty: none
        // Whether a key was found but refused, which must be told. The lookup still goes on to the
        // next source, so a problem and a key can come together.
        bool problem;
        bool movedAside = false;  // the player's file is no configuration at all
    };
    const std::string upper = "0123456789ABCDEF0123456789ABCDEF";
    // Each row shows which source wins. The second has spaces around the name and the value and
    // another setting before it; the fourth fails for its capital letters alone. In the last, the
    // padding by itself is MaxFileBytes long, so the whole file exceeds the limit and its
    // well-formed key is not used.
    const std::vector<Case> cases = {
        {"variable first", environment.c_str(), "service_b_key=" + local, environment, false},
        {"then the data directory", nullptr, "other = 1\n  service_b_key  =  " + local + "  \n", local, false},
        {"then what ships", nullptr, std::nullopt, shipped, false},
        {"a bad variable is passed over", upper.c_str(), std::nullopt, shipped, true},
        {"a short key in the file too", nullptr, "service_b_key = 5c0e", shipped, true},
        {"a file beyond its size is moved aside", nullptr,
         "service_b_key = " + local + "\n" + std::string(AnalyticsConfig::MaxFileBytes, '#'), shipped, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the row before left, or its file could supply the key or its moved copy pass
        // for this row's.
        std::filesystem::remove(localFile);
        std::filesystem::remove(localFile + ".corrupt");
        if (c.localText) std::ofstream(localFile) << *c.localText;
        // Lives for one row; its destructor unsets the variable before the next row begins.
        KeyVariable variable(c.variable);
        std::string problem;
        const std::optional<std::string> key = AnalyticsConfig::ServiceBKey(problem);
        EXPECT_EQ(key.value_or(""), c.key);
        EXPECT_EQ(!problem.empty(), c.problem) << problem;
        if (c.variable) {
            EXPECT_EQ(problem.find(c.variable), std::string::npos) << "the value is never told";
        }
        if (c.problem) {
            // These four digits begin both the short key in the file and the shipped key, so the
            // message may quote neither.
            EXPECT_EQ(problem.find("5c0e"), std::string::npos) << problem;
        }
        // A moved file must be gone from its old place and present under the new name; a file
        // merely holding a bad key stays where it is.
        EXPECT_EQ(std::filesystem::exists(localFile + ".corrupt"), c.movedAside);
        EXPECT_EQ(std::filesystem::exists(localFile), c.localText && !c.movedAside);
    }
    std::filesystem::remove(localFile + ".corrupt");
    AnalyticsConfig::SetShippedFile("");
    // The last row's guard has already unset the variable, so with the local file gone as well the
    // lookup must come back without a key.
    std::filesystem::remove(localFile);
    std::string problem;
    EXPECT_FALSE(AnalyticsConfig::ServiceBKey(problem)) << "none anywhere";
}

TEST_F(Analytics, ServiceBIsInitialisedWithTheKeyAndSendsNothingUnasked) {
    // Declared before the game, because the key is read while the game boots.
    const KeyVariable variable("00112233445566778899aabbccddeeff");
    {
        Game game(trace);
        ASSERT_TRUE(game.RunUntilLevel(1));
        // The fixture set no client of its own, so the built-in local one is expected; its type is
        // needed for the state queries below.
        auto* client = dynamic_cast<LocalVexilClient*>(&VexilManager::Client());
        ASSERT_NE(client, nullptr);
        EXPECT_TRUE(client->IsInitialized());
        EXPECT_TRUE(client->HasKey());
        EXPECT_TRUE(client->Logging());
        // Service B is initialised by now, yet all lines so far must be service A's.
        for (const Sent& s : AnalyticsLines(trace.str())) EXPECT_EQ(s.service, "A") << s.name;
        VexilManager::Of(game.engine)->SendData(EventParameters().Add("n", 1), "ping");
        VexilManager::Of(game.engine)->LevelVantraStart(EventParameters());
        const std::vector<Sent> sent = AnalyticsLines(trace.str());
        // Guards the index two from the end, which would wrap around on a shorter list.
        ASSERT_GE(sent.size(), 2u);
        EXPECT_EQ(sent[sent.size() - 2], (Sent{"B", "ping", {{"n", 1}}}));
        // Empty parameters are sent as an empty object, not as null.
        EXPECT_EQ(sent.back(), (Sent{"B", "level_start", json::object()}));
    }
    // Searched after the game has closed, so what it writes while closing is covered too.
    EXPECT_EQ(trace.str().find("00112233445566778899aabbccddeeff"), std::string::npos);
}

}  // namespace
