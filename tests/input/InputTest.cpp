#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/InputScript.h"
#include "platform/input/JoystickModel.h"
#include "platform/input/TouchInput.h"
#include "platform/ui/Button.h"
#include "support/TemporaryDataDirectory.h"

using namespace engine;

namespace {

constexpr float kDt = 1.f / 60.f;

struct Stage {
    Engine engine;
    Scene& scene = engine.CreateScene("Level", 1);
    Stage() { scene.Awaken(); }
    JoystickModel* Joystick(Scene& in) { return in.CreateObject("joystick").AddComponent<JoystickModel>(); }
    JoystickModel* Joystick() { return Joystick(scene); }
};

}  // namespace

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

TEST(InputScriptParse, RejectsBadScriptsNamingFileAndEvent) {
    struct Case {
        const char* text;
        const char* message;
    };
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
        {R"({"events":[{"t":0,"press":[1,1]},{"t":0,"release":false}]})", "bad.json: event 1: \"release\" must be true"},
        {R"({"events":[{"t":2,"joystick":[0,1]},{"t":1,"joystick":[0,0]}]})", "bad.json: event 1: \"t\" goes back in time"},
        {R"({"events":[{"t":0,"press":[1,1]},{"t":1,"tap":[2,2]}]})", "bad.json: event 1: the touch is already down"},
        {R"({"events":[{"t":0,"drag":[1,1]}]})", "bad.json: event 0: the touch is not down"},
        {R"({"events":[{"t":0,"tap":[1,1]},{"t":1,"release":true}]})", "bad.json: event 1: the touch is not down"},
        {R"({"events":[{"t":0,"button":3}]})", "bad.json: event 0: \"button\" must be the path of a control"},
        {R"({"events":[{"t":0,"button":""}]})", "bad.json: event 0: \"button\" must be the path of a control"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            InputScript::Parse(c.text, "bad.json");
            ADD_FAILURE() << "accepted";
        } catch (const InputScriptError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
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

TEST(ScriptedInputPlay, PressesControlsByPathAndByTheirPixelsAsAClickDoes) {
    Stage stage;
    GameObject& menu = stage.scene.CreateObject("Menu");
    GameObject& object = stage.scene.CreateObject("Buy", &menu.transform());
    Button* buy = object.AddComponent<Button>();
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
    EXPECT_EQ(Button::PressByPath(stage.engine, "Menu/Buy"), false);
    object.SetActive(true);
    EXPECT_EQ(Button::PressByPath(stage.engine, "Menu/Buy"), true);
    EXPECT_EQ(clicks, 3);
}
