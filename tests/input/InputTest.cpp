/*
 * Checks the input path from a finger or a script file to joysticks, touch and buttons. The first
 * tests drive JoystickModel and TouchInput directly; the parser tests cover accepted scripts,
 * error messages and an exact round trip through JSON. In the play tests ScriptedInput applies the
 * due events before each engine step, and a run captured by InputRecorder must give a second
 * engine the same view frame by frame. Stage supplies an engine with an awake scene. Sound volumes
 * and the pause flag are reached through static calls, so the replay test resets the volumes
 * between its runs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/audio/SoundSettings.h"
#include "platform/core/Application.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputScript.h"
#include "platform/input/JoystickModel.h"
#include "platform/input/TouchInput.h"
#include "platform/ui/Button.h"
#include "support/TemporaryDataDirectory.h"

using namespace engine;

namespace {

constexpr float kDt = 1.f / 60.f;

// An engine with one awake scene. The engine member must stay above scene, since members are
// initialised in declaration order and the scene is created from the engine.
struct Stage {
    Engine engine;
    Scene& scene = engine.CreateScene("Level", 1);
    Stage() { scene.Awaken(); }
    JoystickModel* Joystick(Scene& in) { return in.CreateObject("joystick").AddComponent<JoystickModel>(); }
    JoystickModel* Joystick() { return Joystick(scene); }
};

}  // namespace

// Magnitude reports the raw offset length, while Direction is zero up to and including the dead
// zone and is shortened to length 1 beyond the rim. For {3, 4} the length is 5, so the direction
// is {3/5, 4/5} = {0.6, 0.8}. The zero offset with a zero dead zone covers the case where dividing
// by the length would fail.
TEST(Joystick, DeadZoneAndRim) {
    struct Case {
        Vector2 offset;
        float deadZone;
        Vector2 direction;
        float magnitude;
    };
    const Case cases[] = {
        {{0.05f, 0.f}, 0.1f, {0.f, 0.f}, 0.05f},   // inside the dead zone: idle, raw magnitude shown
        {{0.f, 0.1f}, 0.1f, {0.f, 0.f}, 0.1f},     // on its edge: still idle
        {{0.3f, 0.4f}, 0.1f, {0.3f, 0.4f}, 0.5f},  // inside the rim: the offset as it is
        {{0.f, 1.f}, 0.1f, {0.f, 1.f}, 1.f},       // on the rim
        {{3.f, 4.f}, 0.1f, {0.6f, 0.8f}, 5.f},     // beyond: direction shortened, magnitude not
        {{-2.f, 0.f}, 0.f, {-1.f, 0.f}, 2.f},
        {{0.f, 0.f}, 0.f, {0.f, 0.f}, 0.f},
    };
    Stage stage;
    JoystickModel* stick = stage.Joystick();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "offset " << c.offset.x << "," << c.offset.y << " dead zone " << c.deadZone);
        stick->SetDeadZone(c.deadZone);
        stick->SetOffset(c.offset);
        EXPECT_NEAR(stick->Direction().x, c.direction.x, 1e-6f);
        EXPECT_NEAR(stick->Direction().y, c.direction.y, 1e-6f);
        EXPECT_NEAR(stick->Magnitude(), c.magnitude, 1e-6f);
    }
}

// Press fixes the centre and Drag divides the distance from it by the radius of 120: 60 pixels
// along y give 0.5, and 240 along x give 2 with the direction held at 1.
TEST(Joystick, FollowsTheFingerInUnitsOfItsRadius) {
    Stage stage;
    JoystickModel* stick = stage.Joystick();
    stick->SetRadius(120.f);
    stick->Press({500, 500});
    EXPECT_EQ(stick->Center(), (Vector2{500, 500}));
    EXPECT_EQ(stick->Magnitude(), 0.f);
    stick->Drag({500, 560});
    EXPECT_NEAR(stick->Offset().y, 0.5f, 1e-6f);
    stick->Drag({740, 500});
    EXPECT_NEAR(stick->Magnitude(), 2.f, 1e-6f);
    EXPECT_NEAR(stick->Direction().x, 1.f, 1e-6f);
    stick->Release();
    EXPECT_FALSE(stick->Held());
    EXPECT_EQ(stick->Magnitude(), 0.f);
    stick->Drag({600, 600});
    EXPECT_EQ(stick->Magnitude(), 0.f) << "a drag without a finger down moves nothing";
}

// Disabling masks the offset without erasing it, so enabling again brings back {0, 1} as long as
// the finger is down. A Release that arrives while disabled must still clear it, or the stick
// would steer by itself once enabled.
TEST(Joystick, DisabledReadsZeroAndNeverKeepsAStaleFinger) {
    Stage stage;
    JoystickModel* stick = stage.Joystick();
    stick->SetOffset({0, 1});
    stick->SetEnabled(false);
    EXPECT_EQ(stick->Direction(), (Vector2{0, 0}));
    EXPECT_EQ(stick->Magnitude(), 0.f);
    stick->SetEnabled(true);
    EXPECT_EQ(stick->Direction(), (Vector2{0, 1})) << "finger still down: steering again";
    stick->SetEnabled(false);
    stick->Release();
    stick->SetEnabled(true);
    EXPECT_EQ(stick->Direction(), (Vector2{0, 0}));
}

// BeginFrame is what ends an edge: PressBegan and PressEnded stay true until the next call. A
// Press while down just moves the point, and a second Release raises nothing, so one start and one
// end are counted.
TEST(Touch, EdgesLastOneFrameAndEventsFireOncePerEdge) {
    TouchInput touch;
    int started = 0, ended = 0;
    touch.PressStartedEvent.Subscribe([&] { ++started; });
    touch.PressEndedEvent.Subscribe([&] { ++ended; });

    touch.BeginFrame();
    touch.Press({10, 20});
    EXPECT_TRUE(touch.Pressed());
    EXPECT_TRUE(touch.PressBegan());
    EXPECT_EQ(touch.Position(), (Vector2{10, 20}));
    touch.BeginFrame();
    EXPECT_FALSE(touch.PressBegan());
    touch.Press({30, 40});  // still down: a move, not a new press
    touch.MoveTo({35, 45});
    EXPECT_EQ(touch.Position(), (Vector2{35, 45}));
    touch.Release();
    EXPECT_TRUE(touch.PressEnded());
    EXPECT_FALSE(touch.Pressed());
    touch.Release();
    touch.BeginFrame();
    EXPECT_FALSE(touch.PressEnded());
    EXPECT_EQ(started, 1);
    EXPECT_EQ(ended, 1);
}

// The second argument of Parse is the name used in error messages. Times may repeat, as press and
// drag at 1 do, and the order of the text is kept. An empty event list is a valid script.
TEST(InputScriptParse, AcceptsEveryAction) {
    const InputScript script = InputScript::Parse(R"({"events":[
        {"t":0,"joystick":[0,1]}, {"t":0.5,"tap":[540,960]}, {"t":1,"press":[1,2]},
        {"t":1,"drag":[3,4]}, {"t":2,"release":true}, {"t":2,"joystick":[-0.5,0.25]}]})",
                                                  "good.json");
    using K = InputEvent::Kind;
    const std::vector<K> kinds{K::Joystick, K::Tap, K::Press, K::Drag, K::Release, K::Joystick};
    ASSERT_EQ(script.events.size(), kinds.size());
    for (std::size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(script.events[i].kind, kinds[i]) << i;
    EXPECT_EQ(script.events[1].value, (Vector2{540, 960}));
    EXPECT_EQ(script.events[5].value, (Vector2{-0.5f, 0.25f}));
    EXPECT_DOUBLE_EQ(script.events[4].t, 2.0);
    EXPECT_TRUE(InputScript::Parse(R"({"events":[]})", "empty.json").events.empty());
}

// Each text must be refused with a message that starts with the file name, followed by the
// zero-based number of the faulty event or by the part of the script at fault. The touch state is
// tracked across events: a tap counts as press and release together, so a release after it is
// refused.
TEST(InputScriptParse, RejectsBadScriptsNamingFileAndEvent) {
    struct Case {
        const char* text;
        const char* message;
    };
    // A number such as 1e39 fits a double but not a float, whose largest value is about 3.4e38.
    // Later cases hold the recording's own fields against each other, such as 2 steps for 3
    // frames, or an event on frame 3 in a run of 2 frames.
    const Case cases[] = {
        {"{\"events\":[", "bad.json: not valid JSON"},
        {"[]", "bad.json: the top level must be an object"},
        {"{}", "bad.json: \"events\" must be an array"},
        {R"({"events":[],"speed":2})", "bad.json: unknown key \"speed\""},
        {R"({"events":[3]})", "bad.json: event 0: must be an object"},
        {R"({"events":[{"joystick":[0,1]}]})", "bad.json: event 0: missing \"t\""},
        {R"({"events":[{"t":"0","joystick":[0,1]}]})", "bad.json: event 0: \"t\" must be a number"},
        {R"({"events":[{"t":-1,"joystick":[0,1]}]})", "bad.json: event 0: \"t\" must be 0 or more"},
        {R"({"events":[{"t":0,"joystick":[0,1]},{"t":1,"joystik":[0,0]}]})", "bad.json: event 1: unknown key \"joystik\""},
        {R"({"events":[{"t":0}]})", "bad.json: event 0: no action"},
        {R"({"events":[{"t":0,"joystick":[0,1],"tap":[1,1]}]})", "bad.json: event 0: more than one action"},
        {R"({"events":[{"t":0,"joystick":[0]}]})", "bad.json: event 0: \"joystick\" must be an array of two numbers"},
        {R"({"events":[{"t":0,"tap":[1,"2"]}]})", "bad.json: event 0: \"tap\" must be an array of two numbers"},
        // Finite as text but not as a float: the stick or the finger would stand at infinity.
        {R"({"events":[{"t":0,"joystick":[1e300,0]}]})", "bad.json: event 0: \"joystick\" must be finite"},
        {R"({"events":[{"t":0,"press":[0,-1e39]}]})", "bad.json: event 0: \"press\" must be finite"},
        {R"({"events":[{"t":0,"press":[1,1]},{"t":0,"release":false}]})", "bad.json: event 1: \"release\" must be true"},
        {R"({"events":[{"t":2,"joystick":[0,1]},{"t":1,"joystick":[0,0]}]})", "bad.json: event 1: \"t\" goes back in time"},
        {R"({"events":[{"t":0,"press":[1,1]},{"t":1,"tap":[2,2]}]})", "bad.json: event 1: the touch is already down"},
        {R"({"events":[{"t":0,"drag":[1,1]}]})", "bad.json: event 0: the touch is not down"},
        {R"({"events":[{"t":0,"tap":[1,1]},{"t":1,"release":true}]})", "bad.json: event 1: the touch is not down"},
        {R"({"events":[{"t":0,"button":3}]})", "bad.json: event 0: \"button\" must be the path of a control"},
        {R"({"events":[{"t":0,"button":""}]})", "bad.json: event 0: \"button\" must be the path of a control"},
        // What a recording adds.
        {R"({"events":[{"t":0,"frame":-1,"joystick":[0,1]}]})", "bad.json: event 0: \"frame\" must be a whole number"},
        {R"({"events":[{"t":0,"frame":5,"joystick":[0,1]},{"t":0,"frame":4,"joystick":[0,0]}]})",
         "bad.json: event 1: \"frame\" goes back"},
        {R"({"events":[{"t":0,"press":[1,1]},{"t":0,"move":[2,2]}]})", "bad.json: event 1: the touch is down"},
        {R"({"events":[{"t":0,"pause":1}]})", "bad.json: event 0: \"pause\" must be true or false"},
        {R"({"events":[{"t":0,"music_volume":101}]})", "bad.json: event 0: \"music_volume\" must be a whole number from 0 to 100"},
        {R"({"events":[{"t":0,"sound_volume":2.5}]})", "bad.json: event 0: \"sound_volume\" must be a whole number"},
        {R"({"recorded":3,"events":[]})", "bad.json: \"recorded\" must be an object"},
        {R"({"recorded":{"frames":2},"events":[]})", "bad.json: \"recorded\": missing \"host\""},
        {R"({"recorded":{"host":"phone","frames":2},"events":[]})", "bad.json: \"recorded\": \"host\" must be"},
        {R"({"recorded":{"host":"window"},"events":[]})", "bad.json: \"recorded\": missing \"frames\""},
        {R"({"recorded":{"host":"window","frames":2,"speed":1},"events":[]})", "bad.json: \"recorded\": unknown key \"speed\""},
        {R"({"recorded":{"host":"window","frames":3,"steps":[0.01,0.02]},"events":[]})",
         "bad.json: \"recorded\": 2 steps for 3 frames"},
        {R"({"recorded":{"host":"window","frames":2,"steps":[0.01,-1]},"events":[]})",
         "bad.json: \"recorded\": step 1 must be seconds from 0 to 1"},
        {R"({"recorded":{"host":"window","frames":2,"clock_start":"now"},"events":[]})",
         "bad.json: \"recorded\": \"clock_start\" must be a whole number"},
        {R"({"recorded":{"host":"headless","frames":2,"level":0},"events":[]})", "bad.json: \"recorded\": \"level\" must be 1 or more"},
        {R"({"recorded":{"host":"headless","frames":2},"events":[{"t":0,"frame":3,"joystick":[0,1]}]})",
         "bad.json: event 0: \"frame\" 3 is past the recording's 2 frames"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            InputScript::Parse(c.text, "bad.json");
            // Reached only when Parse returns without throwing; an exception of another type is
            // not caught below and fails the test as well.
            ADD_FAILURE() << "accepted";
        } catch (const InputScriptError& e) {
            // Searching with rfind from position 0 tests for a prefix, so a message may go on with
            // further detail.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
}

// Writes a script as JSON, parses it and expects the same values back with no tolerance. Fractions
// such as 1.1f and 0.0173 have no exact binary form, so the writer has to give enough digits to
// restore each bit.
TEST(InputScriptParse, ARecordingReadsBackAsItWasWritten) {
    InputScript script;
    using K = InputEvent::Kind;
    const auto event = [](K kind, std::uint64_t frame, double t) {
        InputEvent e;
        e.kind = kind;
        e.frame = frame;
        e.t = t;
        return e;
    };
    // Several events share a frame and a time, so their order in the list carries meaning and must
    // survive.
    script.events = {event(K::Press, 0, 0.0), event(K::Drag, 0, 0.0), event(K::Joystick, 1, 0.0173),
                     event(K::Release, 1, 0.0173), event(K::Move, 2, 0.031), event(K::Tap, 3, 0.047),
                     event(K::Button, 4, 0.06), event(K::Pause, 5, 0.07), event(K::SoundVolume, 5, 0.07),
                     event(K::MusicVolume, 6, 0.08)};
    script.events[0].value = {1.1f, 700.3f};
    script.events[1].value = {1.7f, 650.9f};
    script.events[2].value = {0.1f, -0.3333333f};
    script.events[4].value = {300.25f, 10.f};
    script.events[5].value = {5.f, 6.f};
    script.events[6].path = "UI/RewardMenu/Panel/Collect";
    script.events[7].number = 1;
    script.events[8].number = 40;
    script.events[9].number = 0;
    // Seven steps match the seven frames, as the parser demands. The two clock values are far
    // above 2^53, about 9.0e15, where a double can no longer hold each whole number, so passing
    // them through one would lose the final 1.
    script.recorded = RecordedRun{"window", 7, 2, 7, {0.0173f, 0.0137f, 0.016f, 0.1f, 0.f, 0.02f, 0.0166666f},
                                  638400000000000001, 638400000100000001, "fnv1a64:0123456789abcdef:3"};

    const InputScript back = InputScript::Parse(script.ToJson(), "recording.json");
    ASSERT_EQ(back.events.size(), script.events.size());
    for (std::size_t i = 0; i < script.events.size(); ++i) {
        const InputEvent &a = script.events[i], &b = back.events[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(a.kind, b.kind);
        EXPECT_EQ(a.frame, b.frame);
        EXPECT_EQ(a.t, b.t);  // exactly: a replay applies it before the same frame
        EXPECT_EQ(a.value, b.value);
        EXPECT_EQ(a.path, b.path);
        EXPECT_EQ(a.number, b.number);
    }
    ASSERT_TRUE(back.recorded);
    const RecordedRun &a = *script.recorded, &b = *back.recorded;
    EXPECT_EQ(b.host, a.host);
    EXPECT_EQ(b.seed, a.seed);
    EXPECT_EQ(b.level, a.level);
    EXPECT_EQ(b.frames, a.frames);
    EXPECT_EQ(b.steps, a.steps);  // bit for bit
    EXPECT_EQ(b.clockStart, a.clockStart);
    EXPECT_EQ(b.clockEnd, a.clockEnd);
    EXPECT_EQ(b.data, a.data);
    EXPECT_EQ(back.ToJson(), script.ToJson());
    // A script of before reads as it did: no recording, no frames.
    const InputScript old = InputScript::Parse(R"({"events":[{"t":1,"joystick":[0,1]}]})", "old.json");
    EXPECT_FALSE(old.recorded);
    EXPECT_FALSE(old.events[0].frame);
}

// What a window feeds between two frames, recorded, and played back into
// another engine: each frame sees the same touch, stick, presses, pause and
// volumes as the recorded one did.
TEST(InputRecorderPlay, AReplayFeedsEachFrameWhatTheRecordedOneGot) {
    const testsupport::TemporaryDataDirectory data{"barnloop-recorder"};
    // One frame's view of the input state. The comparison is exact, floats included, since a
    // replay has to repeat the values and not just come close to them.
    struct Seen {
        bool pressed, began, ended;
        Vector2 position, stick;
        int clicks;
        bool paused;
        std::int32_t sound, music;
        bool operator==(const Seen&) const = default;
    };
    // Both runs use this same scene. One press of the outer button adds 1, lowers the sound volume
    // by 10 and presses the inner button, which adds 10, so a click counts 11 in all.
    struct Game : Stage {
        JoystickModel* stick = Joystick();
        Button* button = scene.CreateObject("Menu").AddComponent<Button>();
        Button* inner = scene.CreateObject("Inner").AddComponent<Button>();
        int clicks = 0;
        Game() {
            button->onClick.Subscribe([this] {
                ++clicks;
                SoundSettings::SetSoundVolume(SoundSettings::Current().soundVolume - 10);  // as "SoundLess" does
                inner->Press();  // a press of its own: replayed with the outer one, not beside it
            });
            inner->onClick.Subscribe([this] { clicks += 10; });
        }
        Seen Look() {
            const TouchInput& t = engine.Touch();
            return {t.Pressed(), t.PressBegan(), t.PressEnded(), t.Position(), stick->Offset(), clicks,
                    Application::IsPaused(), SoundSettings::Current().soundVolume, SoundSettings::Current().musicVolume};
        }
    };
    // The feeding of each frame, as the window does it: the touch, the stick, the controls.
    const std::vector<std::function<void(Game&)>> frames = {
        [](Game& g) { g.engine.Touch().Press({10, 20}); g.stick->Press({10, 20}); },
        [](Game& g) { g.engine.Touch().MoveTo({15, 20}); g.engine.Touch().MoveTo({30, 25}); g.stick->Drag({30, 25}); },
        [](Game&) {},
        [](Game& g) { g.engine.Touch().Release(); g.stick->Release(); g.engine.Touch().MoveTo({400, 300}); },
        // A click within one frame, on no control; then one on a control.
        [](Game& g) { g.engine.Touch().Press({50, 60}); g.engine.Touch().Release(); },
        [](Game& g) { g.button->Press(); },
        // A volume slid, the window out of focus and back.
        [](Game&) { SoundSettings::SetMusicVolume(30); Application::SetPaused(true); },
        [](Game&) { Application::SetPaused(false); },
        [](Game&) {},
    };
    // One length per entry of frames. The loops index both lists with the same i, so a frame added
    // above needs a step here. The lengths are uneven, so events must follow the frame and not a
    // fixed rate.
    const std::vector<float> steps = {0.016f, 0.031f, 0.009f, 0.1f, 0.017f, 0.0166f, 0.05f, 0.02f, 0.016f};

    // Volumes are static settings shared by both games, so each run starts from 80 and 60; the
    // first leaves them at 70 and 30.
    SoundSettings::SetSoundVolume(80);
    SoundSettings::SetMusicVolume(60);
    std::vector<Seen> recorded;
    InputScript script;
    {
        Game game;
        InputRecorder recorder(game.engine);
        for (std::size_t i = 0; i < frames.size(); ++i) {
            // Order matters: BeginFrame clears the last frame's edges, the feeding runs between
            // BeginFeeding and EndFeeding so that the recorder can take it in, and Stepped closes
            // the frame with the length the engine was given.
            game.engine.Touch().BeginFrame();
            recorder.BeginFeeding();
            frames[i](game);
            recorder.EndFeeding(true);
            recorded.push_back(game.Look());
            game.engine.Step(steps[i]);
            recorder.Stepped(steps[i]);
        }
        RecordedRun run;
        run.host = "window";
        script = InputScript::Parse(recorder.Script(run).ToJson(), "recorded.json");
    }
    ASSERT_TRUE(script.recorded);
    EXPECT_EQ(script.recorded->steps.size(), 0u) << "the host writes the steps";
    EXPECT_EQ(script.recorded->frames, frames.size());

    SoundSettings::SetSoundVolume(80);
    SoundSettings::SetMusicVolume(60);
    Game game;
    ScriptedInput input(script, game.engine);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        // Takes the place of BeginFrame and the feeding: it starts the frame and applies the
        // events recorded for it.
        input.BeforeStep();
        SCOPED_TRACE(i);
        const Seen seen = game.Look();
        EXPECT_TRUE(seen == recorded[i]) << "frame " << i;
        game.engine.Step(steps[i]);
    }
    // 1 from the outer button and 10 from the inner. Had the inner press been recorded as an event
    // of its own, it would run twice and give 21.
    EXPECT_EQ(game.clicks, 11);
    EXPECT_EQ(SoundSettings::Current().soundVolume, 70) << "the press lowered it once, not twice";
    EXPECT_EQ(SoundSettings::Current().musicVolume, 30);
}

// The two directories are compared through their digests, so a directory's own path must not enter
// them. Each temporary stream closes at the end of its statement, which writes the content out
// before the next digest is taken.
TEST(InputRecorderPlay, TheDigestOfADataDirectoryFollowsItsSaves) {
    const testsupport::TemporaryDirectory scratch{"barnloop-digest"};
    const std::filesystem::path a = scratch.Path() / "a", b = scratch.Path() / "b";
    std::filesystem::create_directories(a);
    std::filesystem::create_directories(b);
    EXPECT_EQ(DataDigest(a), DataDigest(b));
    std::ofstream(a / "PlayerLevel1") << "one";
    std::ofstream(b / "PlayerLevel1") << "one";
    std::ofstream(b / "barnloop.lock") << "4242";  // the lock and a write's leftover are no state
    std::ofstream(b / "PlayerLevel1.tmp-abc123") << "half";
    EXPECT_EQ(DataDigest(a), DataDigest(b));
    std::ofstream(b / "PlayerLevel1") << "two";
    EXPECT_NE(DataDigest(a), DataDigest(b));
    // Puts the first content back, so that the extra file is the one difference left that counts.
    std::ofstream(b / "PlayerLevel1", std::ios::trunc) << "one";
    std::ofstream(b / "Level1Money") << "";
    EXPECT_NE(DataDigest(a), DataDigest(b)) << "a file more, even an empty one";
}

TEST(InputScriptParse, LoadsFilesAndNamesAMissingOne) {
    const testsupport::TemporaryDirectory scratch{"barnloop-input"};
    const std::filesystem::path& dir = scratch.Path();
    const auto file = dir / "walk.json";
    std::ofstream(file) << R"({"events":[{"t":0,"joystick":[1,0]}]})";
    EXPECT_EQ(InputScript::Load(file).events.size(), 1u);
    const auto missing = dir / "missing.json";
    try {
        InputScript::Load(missing);
        ADD_FAILURE() << "loaded a missing file";
    } catch (const InputScriptError& e) {
        EXPECT_NE(std::string(e.what()).find(missing.string()), std::string::npos) << e.what();
    }
}

// Plays 70 frames of 1/60 s. The tap at 0.5 is due on frame 30, since 0.5 * 60 = 30; it presses
// there and releases on frame 31. The joystick event with the same time is held back until frame
// 31, and the one at 1 lands on frame 60.
TEST(ScriptedInputPlay, DrivesJoysticksAndTouchOnTime) {
    Stage stage;
    JoystickModel* stick = stage.Joystick();
    ScriptedInput input(InputScript::Parse(R"({"events":[
        {"t":0,"joystick":[0,1]}, {"t":0.5,"tap":[540,960]}, {"t":0.5,"joystick":[1,0]},
        {"t":1,"joystick":[0,0]}]})",
                                           "play.json"),
                        stage.engine);
    // Scaled time stopped: the script still plays (it runs on unscaled time).
    stage.engine.SetTimeScale(0.f);
    struct Seen {
        Vector2 stick;
        bool pressed, began, ended;
    };
    std::vector<Seen> seen;
    for (int frame = 0; frame < 70; ++frame) {
        input.BeforeStep();
        stage.engine.Step(kDt);
        const TouchInput& t = stage.engine.Touch();
        // Sampled after the step, so an edge has to last through the step and be gone in the next
        // frame's sample.
        seen.push_back({stick->Direction(), t.Pressed(), t.PressBegan(), t.PressEnded()});
    }
    EXPECT_TRUE(input.Finished());
    // Frame k (0-based) starts at k/60 s.
    EXPECT_EQ(seen[0].stick, (Vector2{0, 1}));
    EXPECT_EQ(seen[29].stick, (Vector2{0, 1}));
    EXPECT_FALSE(seen[29].pressed);
    EXPECT_TRUE(seen[30].pressed && seen[30].began);
    EXPECT_EQ(seen[30].stick, (Vector2{0, 1})) << "events after a tap wait a frame";
    EXPECT_TRUE(!seen[31].pressed && seen[31].ended);
    EXPECT_EQ(seen[31].stick, (Vector2{1, 0}));
    EXPECT_FALSE(seen[32].ended);
    EXPECT_EQ(seen[59].stick, (Vector2{1, 0}));
    EXPECT_EQ(seen[60].stick, (Vector2{0, 0}));
    EXPECT_EQ(stage.engine.Touch().Position(), (Vector2{540, 960}));

    int presses = 0;
    for (const Seen& s : seen) presses += s.began;
    EXPECT_EQ(presses, 1);
}

// The one event is already used up when the second scene appears. The new stick still moves
// because BeforeStep hands on the held value again, not just on the frame of the event; before
// that call the stick reads 0.
TEST(ScriptedInputPlay, HeldStickReachesAJoystickOfALaterScene) {
    Stage stage;
    ScriptedInput input(InputScript::Parse(R"({"events":[{"t":0,"joystick":[0.5,0]}]})", "held.json"), stage.engine);
    input.BeforeStep();
    stage.engine.Step(kDt);
    Scene& next = stage.engine.CreateScene("Next", 2);
    next.Awaken();
    JoystickModel* later = stage.Joystick(next);
    EXPECT_EQ(later->Magnitude(), 0.f);
    input.BeforeStep();
    EXPECT_NEAR(later->Magnitude(), 0.5f, 1e-6f);
}

// Times map to frames at 60 per second: a press by path on frame 0, taps on 6 and 12, then presses
// by path on 18, 24 and 30. A press by path that finds no usable control is dropped without
// stopping the script.
TEST(ScriptedInputPlay, PressesControlsByPathAndByTheirPixelsAsAClickDoes) {
    Stage stage;
    GameObject& menu = stage.scene.CreateObject("Menu");
    GameObject& object = stage.scene.CreateObject("Buy", &menu.transform());
    Button* buy = object.AddComponent<Button>();
    // The second tap's x of 160 lies beyond 100 + 50 = 150 and misses, while 120 hits.
    buy->SetScreenRect({100, 200}, {50, 20});
    int clicks = 0;
    buy->onClick.Subscribe([&] { ++clicks; });
    ScriptedInput input(InputScript::Parse(R"({"events":[
        {"t":0,"button":"Menu/Buy"}, {"t":0.1,"tap":[120,210]}, {"t":0.2,"tap":[160,210]},
        {"t":0.3,"button":"Menu/Nothing"}, {"t":0.4,"button":"Menu/Buy"}, {"t":0.5,"button":"Menu/Buy"}]})",
                                           "buttons.json"),
                        stage.engine);
    std::vector<int> seen;
    for (int frame = 0; frame < 40; ++frame) {
        // Set before frame 24, when the next press of Menu/Buy is due. The change at 28 likewise
        // comes before the press on frame 30 and swaps the reason for refusal from not
        // interactable to inactive.
        if (frame == 23) buy->SetInteractable(false);  // a price the player cannot afford
        if (frame == 28) {
            buy->SetInteractable(true);
            object.SetActive(false);
        }
        input.BeforeStep();
        stage.engine.Step(kDt);
        seen.push_back(clicks);
    }
    EXPECT_EQ(seen[0], 1);   // by path
    EXPECT_EQ(seen[6], 2);   // a tap inside its rectangle
    EXPECT_EQ(seen[12], 2);  // a tap beside it
    EXPECT_EQ(seen.back(), 2);  // no such path, then refused while not interactable, then inactive
    // The result tells whether a press happened: false while the object is inactive, true once it
    // is active again, and that press brings the count to 3.
    EXPECT_EQ(Button::PressByPath(stage.engine, "Menu/Buy"), false);
    object.SetActive(true);
    EXPECT_EQ(Button::PressByPath(stage.engine, "Menu/Buy"), true);
    EXPECT_EQ(clicks, 3);
}
