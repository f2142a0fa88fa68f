// Scripted input for headless runs: a JSON file of timed joystick vectors and touches.
//
//   {"events": [
//     {"t": 0.0, "joystick": [0, 1]},      stick pushed straight up, to the rim
//     {"t": 2.5, "joystick": [0, 0]},      stick let go
//     {"t": 3.0, "tap": [540, 960]},       touch down at pixel (540, 960), up a frame later
//     {"t": 4.0, "press": [100, 200]},     touch down and held ...
//     {"t": 4.5, "drag": [180, 200]},      ... moved ...
//     {"t": 5.0, "release": true},         ... and lifted
//     {"t": 6.0, "button": "UI/Menu/Buy"}  the control at that scene path pressed
//   ]}
//
// t is in seconds of unscaled game time (Engine::UnscaledTime: in a headless run, frames
// stepped x the fixed step). Not scaled time, because a paused game (time scale 0) must
// still take the tap that closes its pop-up. An event is applied before the first frame
// that starts at or after t; times never decrease. A joystick vector is the finger's
// offset from the control's centre in units of its radius (length above 1: beyond the
// rim); it holds until the next joystick event and reaches every joystick control of the
// engine, those of scenes loaded later too. Touch positions are in pixels. A tap holds
// the touch for exactly one frame: events after it wait for the next frame. Each event
// has "t" and exactly one action; a press or tap needs the touch up, a drag or release
// needs it down. A "button" presses the control (engine::Button) at that object path
// in any loaded scene, as a player's click does: refused quietly when it is missing,
// inactive or not interactable. A tap whose pixel lies on a control presses it too.
// Anything else is an InputScriptError naming the file and the event.
//
// A recording (InputRecorder.h) is a script too, with more: each event may carry
// "frame", the index of the frame it is applied before (counted from 0), which then
// rules over "t"; the actions "move" (the touch's position while it is up),
// "pause" (the application sent to the background, or back) and "sound_volume" /
// "music_volume" (a volume set directly, as the window's sliders do); and a
// "recorded" object that says how the run went: its seed and forced level, each
// frame's time step (none: the fixed step), the clock at start and at exit, and a
// digest of the data directory it started from. A script without them reads as before.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Vector.h"

namespace engine {

class Engine;

class InputScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct InputEvent {
    enum class Kind { Joystick, Tap, Press, Drag, Release, Button, Move, Pause, SoundVolume, MusicVolume };
    double t = 0.0;
    std::optional<std::uint64_t> frame;  // recorded: applied before this frame exactly, whatever t says
    Kind kind = Kind::Joystick;
    Vector2 value{};  // stick offset or touch position; unused by Release and Button
    std::string path;  // the control a Button event presses
    std::int32_t number = 0;  // Pause: 1 paused, 0 back; a volume: 0 ... 100
};

// How a recorded run went, for its replay.
struct RecordedRun {
    std::string host;  // "window" or "headless"
    std::uint64_t seed = 1;
    std::optional<std::int32_t> level;  // the level forced at start (--level)
    std::uint64_t frames = 0;
    std::vector<float> steps;  // each frame's time step; empty: every frame the fixed step
    // The clock's readings (DateTime ticks, local): at start, and when the game had closed.
    std::int64_t clockStart = 0;
    std::int64_t clockEnd = 0;
    std::string data;  // digest of the data directory's files at start (DataDigest)
};

struct InputScript {
    std::vector<InputEvent> events;
    std::optional<RecordedRun> recorded;

    // The demo walk is 10 KB; a script larger than this, or no regular file, is refused unread.
    static constexpr std::size_t MaxInputScriptBytes = 16 * 1024 * 1024;

    // `source` names the text in error messages (the file name, usually).
    static InputScript Parse(std::string_view text, const std::string& source);
    static InputScript Load(const std::filesystem::path& file);
    // The text Parse reads back to the same script.
    std::string ToJson() const;
};

// Plays a script into an engine's touch input and joystick controls.
class ScriptedInput {
public:
    ScriptedInput(InputScript script, Engine& engine);

    // Call before every Engine::Step.
    void BeforeStep();
    bool Finished() const { return next_ >= script_.events.size() && !tapHeld_; }
    Vector2 Stick() const { return stick_; }
    // Every event applied from now on also goes to `recorder` (nullptr: none).
    void RecordTo(class InputRecorder* recorder) { recorder_ = recorder; }

private:
    InputScript script_;
    Engine* engine_;
    std::size_t next_ = 0;
    Vector2 stick_{};
    bool tapHeld_ = false;
    class InputRecorder* recorder_ = nullptr;
};

}  // namespace engine
