/*
 * Follows a log message from the static Debug calls, and an exception from inside Engine::Step, to
 * the subscribers of Debug's event. A LogListener records copies of what arrives between its
 * construction and destruction, so each test builds one before the code that logs. The engine test
 * runs one Engine through four frames in a row, and the frame numbers in the expected traces
 * depend on that order of steps.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/tween/TweenManager.h"

using namespace engine;

namespace {

struct Heard {
    std::string message;
    std::string stackTrace;
    LogType type;
    bool operator==(const Heard&) const = default;
};

// Googletest finds this by argument-dependent lookup when a comparison fails, so it has to stay in
// the namespace of Heard. Without it the failure would show raw bytes.
void PrintTo(const Heard& h, std::ostream* out) {
    *out << static_cast<int>(h.type) << " " << h.message << " | " << h.stackTrace;
}

// Everything logged while it lives.
struct LogListener {
    std::vector<Heard> heard;
    // The handler keeps the address of this object, so a listener must not be copied or moved. It
    // stands after heard because members are initialised in order, and the vector has to exist
    // before a message can arrive. The views are copied into strings, as the text need not outlive
    // the call.
    EventToken token = Debug::LogMessageReceived().Subscribe(
        [this](std::string_view m, std::string_view s, LogType t) { heard.push_back({std::string(m), std::string(s), t}); });
    // The event outlives the listener; a handler left behind would write into a destroyed vector
    // during a later test.
    ~LogListener() { Debug::LogMessageReceived().Unsubscribe(token); }
};

}  // namespace

// Outside the anonymous namespace, so that the log names them plainly.
struct CowThatThrowsOnUpdate : Component {
    int frames = 0;
    void Update() override {
        if (++frames == 2) throw std::runtime_error("the cow got out");
    }
};

struct HenThatThrowsOnStart : Component {
    void Start() override { throw 42; }
};

TEST(DebugLog, EveryMessageReachesTheListenersWithItsType) {
    LogListener listener;
    Debug::Log("planted");
    Debug::LogWarning("dry");
    Debug::LogError("no road");
    Debug::LogException("bad", "in Update");
    EXPECT_EQ(listener.heard, (std::vector<Heard>{{"planted", "", LogType::Log},
                                                  {"dry", "", LogType::Warning},
                                                  {"no road", "", LogType::Error},
                                                  {"bad", "in Update", LogType::Exception}}));
}

// The engine logs what escapes a frame, with where it came from, and passes it on.
TEST(DebugLog, AnExceptionEscapingAFrameIsLoggedWithWhereItCameFromAndPassedOn) {
    LogListener listener;
    Engine engine;
    Scene& scene = engine.CreateScene("Farm", 1);
    GameObject& barn = scene.CreateObject("Barn");
    scene.CreateObject("Cow", &barn.transform()).AddComponent<CowThatThrowsOnUpdate>();
    scene.Awaken();
    engine.Step(0.1f);
    EXPECT_TRUE(listener.heard.empty());
    EXPECT_THROW(engine.Step(0.1f), std::runtime_error);
    ASSERT_EQ(listener.heard.size(), 1u);
    EXPECT_EQ(listener.heard[0].message, "the cow got out");
    EXPECT_EQ(listener.heard[0].type, LogType::Exception);
    EXPECT_EQ(listener.heard[0].stackTrace, "in Update of Barn/Cow (CowThatThrowsOnUpdate), frame 2");

    // Out of a tween's callback the step is named; no component is.
    listener.heard.clear();
    // With a duration of 0 the tween completes within the next step, so the callback throws in
    // frame 3.
    engine.Tweens().To([] { return 0.f; }, [](float) {}, 1.f, 0.f).OnComplete([] { throw std::logic_error("late"); });
    EXPECT_THROW(engine.Step(0.1f), std::logic_error);
    ASSERT_EQ(listener.heard.size(), 1u);
    EXPECT_EQ(listener.heard[0].stackTrace, "in the tweens, frame 3");

    listener.heard.clear();
    scene.CreateObject("Hen").AddComponent<HenThatThrowsOnStart>();
    // An int is thrown, which has no what() to quote, so the log gets a fixed text. The frame is
    // number 4 although frames 2 and 3 were cut short by exceptions: a failed step still counts.
    EXPECT_ANY_THROW(engine.Step(0.1f));
    ASSERT_EQ(listener.heard.size(), 1u);
    EXPECT_EQ(listener.heard[0].message, "an exception of unknown type");
    EXPECT_EQ(listener.heard[0].stackTrace, "in Start of Hen (HenThatThrowsOnStart), frame 4");
}
