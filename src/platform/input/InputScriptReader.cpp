// The scripted-input file read into events and written back: apart from the player
// (InputScript.cpp), so that the reader builds on its own for the fuzzer, without the engine.
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

#include "platform/audio/SoundSettings.h"
#include "platform/input/InputScript.h"
#include "platform/persistence/AtomicFile.h"
#include "platform/persistence/DateTime.h"
#include "platform/scene/JsonText.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// Ties a JSON key to the kind of event it stands for.
struct Action {
    const char* key;
    InputEvent::Kind kind;
};
// Read in both directions: ParseEvent looks up the key, KeyOf the kind. A kind without an entry
// here would be written as "?", which ParseEvent refuses as an unknown key.
constexpr Action kActions[] = {{"joystick", InputEvent::Kind::Joystick},
                               {"tap", InputEvent::Kind::Tap},
                               {"press", InputEvent::Kind::Press},
                               {"drag", InputEvent::Kind::Drag},
                               {"release", InputEvent::Kind::Release},
                               {"button", InputEvent::Kind::Button},
                               {"move", InputEvent::Kind::Move},
                               {"pause", InputEvent::Kind::Pause},
                               {"sound_volume", InputEvent::Kind::SoundVolume},
                               {"music_volume", InputEvent::Kind::MusicVolume}};

// Being [[noreturn]], it lets callers go on to use a value they have just checked, with no else
// branch.
[[noreturn]] void Fail(const std::string& source, const std::string& what) {
    throw InputScriptError(source + ": " + what);
}

// Reads a stick offset or touch position. `where` names the source and the event, so the error
// points at the exact entry.
Vector2 Pair(const Json& value, const std::string& where, const std::string& key) {
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) {
        throw InputScriptError(where + ": \"" + key + "\" must be an array of two numbers");
    }
    const double x = value[0].get<double>();
    const double y = value[1].get<double>();
    // A double beyond the float range would become an infinite offset or pixel.
    const auto fits = [](double v) { return std::fabs(v) <= static_cast<double>(std::numeric_limits<float>::max()); };
    // For example 1e39 is a valid double but beyond the float maximum of about 3.4e38, so it is
    // refused here rather than narrowed.
    if (!fits(x) || !fits(y)) throw InputScriptError(where + ": \"" + key + "\" must be finite");
    return {static_cast<float>(x), static_cast<float>(y)};
}

// Checks one event by itself, in a single pass over its keys. What must be present is noted in
// `timed` and `action` and tested after the loop, since keys may come in any order. Rules that
// span events, such as time order and whether the touch is down, are left to Parse.
InputEvent ParseEvent(const Json& item, const std::string& where) {
    if (!item.is_object()) throw InputScriptError(where + ": must be an object");
    InputEvent event;
    const Action* action = nullptr;
    bool timed = false;
    for (const auto& [key, value] : item.items()) {
        if (key == "t") {
            if (!value.is_number()) throw InputScriptError(where + ": \"t\" must be a number");
            event.t = value.get<double>();
            if (!std::isfinite(event.t) || event.t < 0.0) throw InputScriptError(where + ": \"t\" must be 0 or more");
            timed = true;
            continue;
        }
        if (key == "frame") {
            // The JSON library keeps whole numbers without a sign as unsigned, so both -1 and 3.0
            // fail this test.
            if (!value.is_number_unsigned()) throw InputScriptError(where + ": \"frame\" must be a whole number, 0 or more");
            event.frame = value.get<std::uint64_t>();
            continue;
        }
        const Action* found = nullptr;
        for (const Action& a : kActions) {
            if (key == a.key) found = &a;
        }
        if (!found) throw InputScriptError(where + ": unknown key \"" + key + "\"");
        // The library walks an object's keys in sorted order, so an event with "tap" and "drag" is
        // reported as "drag", "tap" however it was written.
        if (action) throw InputScriptError(where + ": more than one action (\"" + action->key + "\", \"" + key + "\")");
        action = found;
        event.kind = found->kind;
        if (found->kind == InputEvent::Kind::Button) {
            // The type is tested first because get<std::string> throws the library's own exception
            // on another type, not an InputScriptError.
            if (!value.is_string() || value.get<std::string>().empty())
                throw InputScriptError(where + ": \"button\" must be the path of a control");
            event.path = value.get<std::string>();
        } else if (found->kind == InputEvent::Kind::Release) {
            // The value carries no information, so only true is accepted; "release": false is an
            // error rather than an event that does nothing.
            if (!value.is_boolean() || !value.get<bool>()) throw InputScriptError(where + ": \"release\" must be true");
        } else if (found->kind == InputEvent::Kind::Pause) {
            if (!value.is_boolean()) throw InputScriptError(where + ": \"pause\" must be true or false");
            event.number = value.get<bool>() ? 1 : 0;
        } else if (found->kind == InputEvent::Kind::SoundVolume || found->kind == InputEvent::Kind::MusicVolume) {
            // An unsigned number too large for int64 turns negative in the conversion and fails
            // the first comparison. The range test also makes the narrowing to 32 bits below
            // lossless.
            if (!value.is_number_integer() || value.get<std::int64_t>() < 0 ||
                value.get<std::int64_t>() > SoundSettings::kMaxVolume)
                throw InputScriptError(where + ": \"" + key + "\" must be a whole number from 0 to " +
                                       std::to_string(SoundSettings::kMaxVolume));
            event.number = static_cast<std::int32_t>(value.get<std::int64_t>());
        } else {
            event.value = Pair(value, where, key);
        }
    }
    // A "frame" does not stand in for "t": Parse compares times between neighbouring events, so
    // each one needs its own.
    if (!timed) throw InputScriptError(where + ": missing \"t\"");
    if (!action)
        throw InputScriptError(where + ": no action (joystick, tap, press, drag, release, button, move, pause, "
                                       "sound_volume or music_volume)");
    return event;
}

// `negativeToo` chooses both the type test and the matching wording of the error. The library
// counts unsigned numbers as integers too, so the wider test accepts either sign.
std::int64_t WholeNumber(const Json& value, const std::string& where, const std::string& key, bool negativeToo) {
    if (!(negativeToo ? value.is_number_integer() : value.is_number_unsigned()))
        throw InputScriptError(where + ": \"" + key + "\" must be a whole number" + (negativeToo ? "" : ", 0 or more"));
    return value.get<std::int64_t>();
}

// Only "host" and "frames" are required; other keys left out keep the defaults of RecordedRun, so
// a missing "seed" means 1 and a missing "level" means none was forced.
RecordedRun ParseRecorded(const Json& item, const std::string& source) {
    const std::string where = source + ": \"recorded\"";
    if (!item.is_object()) throw InputScriptError(where + " must be an object");
    RecordedRun run;
    bool framed = false;
    for (const auto& [key, value] : item.items()) {
        if (key == "host") {
            if (!value.is_string() || (value != "window" && value != "headless"))
                throw InputScriptError(where + ": \"host\" must be \"window\" or \"headless\"");
            run.host = value.get<std::string>();
        } else if (key == "seed") {
            // Read directly and not through WholeNumber, whose signed result could not hold the
            // upper half of the seed's 64-bit range.
            if (!value.is_number_unsigned()) throw InputScriptError(where + ": \"seed\" must be a whole number, 0 or more");
            run.seed = value.get<std::uint64_t>();
        } else if (key == "level") {
            const std::int64_t level = WholeNumber(value, where, key, false);
            // Checked while still 64 bits wide, so the cast below cannot change the value.
            if (level < 1 || level > 1'000'000) throw InputScriptError(where + ": \"level\" must be 1 or more");
            run.level = static_cast<std::int32_t>(level);
        } else if (key == "frames") {
            if (!value.is_number_unsigned()) throw InputScriptError(where + ": \"frames\" must be a whole number, 0 or more");
            run.frames = value.get<std::uint64_t>();
            // Zero frames is a valid count, so the number alone could not show that the key was
            // missing.
            framed = true;
        } else if (key == "steps") {
            if (!value.is_array()) throw InputScriptError(where + ": \"steps\" must be an array of seconds");
            run.steps.reserve(value.size());
            for (std::size_t i = 0; i < value.size(); ++i) {
                const Json& step = value[i];
                // Anything but a number becomes -1, which lets the range test below refuse it
                // along with real negatives.
                const double seconds = step.is_number() ? step.get<double>() : -1.0;
                if (!std::isfinite(seconds) || seconds < 0.0 || seconds > 1.0)
                    throw InputScriptError(where + ": step " + std::to_string(i) + " must be seconds from 0 to 1");
                run.steps.push_back(static_cast<float>(seconds));
            }
        } else if (key == "clock_start" || key == "clock_end") {
            const std::int64_t ticks = WholeNumber(value, where, key, false);
            if (ticks > DateTime::MaxTicks) throw InputScriptError(where + ": \"" + key + "\" is beyond the year 9999");
            (key == "clock_start" ? run.clockStart : run.clockEnd) = ticks;
        } else if (key == "data") {
            if (!value.is_string()) throw InputScriptError(where + ": \"data\" must be a string");
            run.data = value.get<std::string>();
        } else {
            throw InputScriptError(where + ": unknown key \"" + key + "\"");
        }
    }
    // An empty host can only mean that the key was absent, because the loop accepts just two
    // non-empty names.
    if (run.host.empty()) throw InputScriptError(where + ": missing \"host\"");
    if (!framed) throw InputScriptError(where + ": missing \"frames\"");
    // Compared only after the loop, when both keys have been read. With 600 frames, 600 steps or
    // none are accepted, but 599 are not.
    if (!run.steps.empty() && run.steps.size() != run.frames)
        throw InputScriptError(where + ": " + std::to_string(run.steps.size()) + " steps for " +
                               std::to_string(run.frames) + " frames");
    return run;
}

// The reverse lookup for ToJson, through the same table that ParseEvent uses.
const char* KeyOf(InputEvent::Kind kind) {
    for (const Action& a : kActions) {
        if (a.kind == kind) return a.key;
    }
    return "?";
}

}  // namespace

// Accepts a script whole or throws at the first error. Unknown top-level keys are refused too, so
// a misspelt "recorded" is not silently ignored.
InputScript InputScript::Parse(std::string_view text, const std::string& source) {
    Json root;
    std::string error;
    if (!ParseJsonText(text, root, error)) Fail(source, error);
    if (!root.is_object()) Fail(source, "the top level must be an object with \"events\"");
    for (const auto& [key, value] : root.items()) {
        if (key != "events" && key != "recorded") Fail(source, "unknown key \"" + key + "\"");
    }
    const auto events = root.find("events");
    if (events == root.end() || !events->is_array()) Fail(source, "\"events\" must be an array");

    InputScript script;
    // Read ahead of the events because the bound on their frames comes from it.
    if (const auto recorded = root.find("recorded"); recorded != root.end())
        script.recorded = ParseRecorded(*recorded, source);
    // Follows the touch through the script as playback will leave it, so that an impossible
    // sequence is refused before anything runs.
    bool touching = false;
    std::optional<std::uint64_t> lastFrame;
    for (std::size_t i = 0; i < events->size(); ++i) {
        const std::string where = source + ": event " + std::to_string(i);
        InputEvent event = ParseEvent((*events)[i], where);
        // Equal times pass; such events keep the order of the list.
        if (!script.events.empty() && event.t < script.events.back().t) {
            throw InputScriptError(where + ": \"t\" goes back in time");
        }
        if (event.frame) {
            // Compares with the last event that had a frame, skipping those without: frames 5,
            // none, 4 fail at the third event.
            if (lastFrame && *event.frame < *lastFrame) throw InputScriptError(where + ": \"frame\" goes back");
            // Frame `frames` is the close: what the window fed as it was closed.
            if (script.recorded && *event.frame > script.recorded->frames)
                throw InputScriptError(where + ": \"frame\" " + std::to_string(*event.frame) +
                                       " is past the recording's " + std::to_string(script.recorded->frames) + " frames");
            lastFrame = event.frame;
        }
        switch (event.kind) {
            case InputEvent::Kind::Tap:
            case InputEvent::Kind::Press:
                if (touching) throw InputScriptError(where + ": the touch is already down");
                // A tap leaves this false because ScriptedInput lifts it by itself, so a press may
                // follow directly, while a drag may not.
                touching = event.kind == InputEvent::Kind::Press;
                break;
            case InputEvent::Kind::Drag:
            case InputEvent::Kind::Release:
                if (!touching) throw InputScriptError(where + ": the touch is not down");
                // A drag keeps the touch down and a release ends it. A script may end with the
                // touch still held.
                touching = event.kind == InputEvent::Kind::Drag;
                break;
            case InputEvent::Kind::Move:
                if (touching) throw InputScriptError(where + ": the touch is down (a held touch moves by \"drag\")");
                break;
            case InputEvent::Kind::Joystick:
            case InputEvent::Kind::Button:
            case InputEvent::Kind::Pause:
            case InputEvent::Kind::SoundVolume:
            case InputEvent::Kind::MusicVolume:
                break;
        }
        script.events.push_back(event);
    }
    return script;
}

// A file that cannot be read raises the same InputScriptError as a malformed one, with the path in
// front of the reason.
InputScript InputScript::Load(const std::filesystem::path& file) {
    std::string error;
    const std::optional<std::string> text = ReadBoundedFile(file.string(), MaxInputScriptBytes, error);
    if (!text) Fail(file.string(), error);
    return Parse(*text, file.string());
}

// The outer braces and the event list are put together by hand to control the line breaks, while
// the library writes each value and does the escaping. `root` serves only to hold the recorded
// block.
std::string InputScript::ToJson() const {
    Json root = Json::object();
    if (recorded) {
        Json run = {{"host", recorded->host}, {"seed", recorded->seed}, {"frames", recorded->frames},
                    {"clock_start", recorded->clockStart}, {"clock_end", recorded->clockEnd}, {"data", recorded->data}};
        // Left out when unset, which Parse reads back as no forced level; the same goes for empty
        // steps below.
        if (recorded->level) run["level"] = *recorded->level;
        if (!recorded->steps.empty()) {
            Json steps = Json::array();
            // Widening a float to double is exact, and the library prints enough digits to read
            // the same double back, so Parse narrows it to the same step.
            for (float step : recorded->steps) steps.push_back(static_cast<double>(step));
            run["steps"] = std::move(steps);
        }
        root["recorded"] = std::move(run);
    }
    // One event a line: a recording stays readable, and diffs of two stay short.
    std::string text = "{";
    if (recorded) text += "\"recorded\": " + root["recorded"].dump() + ",\n ";
    text += "\"events\": [";
    for (std::size_t i = 0; i < events.size(); ++i) {
        const InputEvent& event = events[i];
        // The library turns this nested list into an object because its one element is a pair that
        // starts with a string.
        Json item = {{"t", event.t}};
        if (event.frame) item["frame"] = *event.frame;
        const char* key = KeyOf(event.kind);
        switch (event.kind) {
            // Each value takes the form ParseEvent demands for its key: true for a release, a
            // boolean for a pause although the event stores 1 or 0.
            case InputEvent::Kind::Release: item[key] = true; break;
            case InputEvent::Kind::Button: item[key] = event.path; break;
            case InputEvent::Kind::Pause: item[key] = event.number != 0; break;
            case InputEvent::Kind::SoundVolume:
            case InputEvent::Kind::MusicVolume: item[key] = event.number; break;
            // The kinds that carry a position or a stick offset. Two plain numbers in braces
            // become a JSON array, which is what Pair reads.
            default: item[key] = {static_cast<double>(event.value.x), static_cast<double>(event.value.y)}; break;
        }
        // The comma goes before each event but the first, so none trails the last one, which JSON
        // would not allow.
        text += (i == 0 ? "\n  " : ",\n  ") + item.dump();
    }
    text += "\n]}\n";
    return text;
}

}  // namespace engine
