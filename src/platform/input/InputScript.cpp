#include "platform/input/InputScript.h"
#include "platform/ui/Button.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/core/Engine.h"
#include "platform/input/JoystickModel.h"
#include "platform/input/TouchInput.h"
#include "platform/persistence/AtomicFile.h"
#include "platform/scene/JsonText.h"

namespace engine {

namespace {

using Json = nlohmann::json;

struct Action {
    const char* key;
    InputEvent::Kind kind;
};
constexpr Action kActions[] = {{"joystick", InputEvent::Kind::Joystick},
                               {"tap", InputEvent::Kind::Tap},
                               {"press", InputEvent::Kind::Press},
                               {"drag", InputEvent::Kind::Drag},
                               {"release", InputEvent::Kind::Release},
                               {"button", InputEvent::Kind::Button}};

// An event may start this little before its time (float steps add up to not quite t).
constexpr double kTimeSlack = 1e-4;

[[noreturn]] void Fail(const std::string& source, const std::string& what) {
    throw InputScriptError(source + ": " + what);
}

Vector2 Pair(const Json& value, const std::string& where, const std::string& key) {
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) {
        throw InputScriptError(where + ": \"" + key + "\" must be an array of two numbers");
    }
    const double x = value[0].get<double>();
    const double y = value[1].get<double>();
    if (!std::isfinite(x) || !std::isfinite(y)) throw InputScriptError(where + ": \"" + key + "\" must be finite");
    return {static_cast<float>(x), static_cast<float>(y)};
}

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
        const Action* found = nullptr;
        for (const Action& a : kActions) {
            if (key == a.key) found = &a;
        }
        if (!found) throw InputScriptError(where + ": unknown key \"" + key + "\"");
        if (action) throw InputScriptError(where + ": more than one action (\"" + action->key + "\", \"" + key + "\")");
        action = found;
        event.kind = found->kind;
        if (found->kind == InputEvent::Kind::Button) {
            if (!value.is_string() || value.get<std::string>().empty())
                throw InputScriptError(where + ": \"button\" must be the path of a control");
            event.path = value.get<std::string>();
        } else if (found->kind == InputEvent::Kind::Release) {
            if (!value.is_boolean() || !value.get<bool>()) throw InputScriptError(where + ": \"release\" must be true");
        } else {
            event.value = Pair(value, where, key);
        }
    }
    if (!timed) throw InputScriptError(where + ": missing \"t\"");
    if (!action) throw InputScriptError(where + ": no action (joystick, tap, press, drag, release or button)");
    return event;
}

}  // namespace

InputScript InputScript::Parse(std::string_view text, const std::string& source) {
    Json root;
    std::string error;
    if (!ParseJsonText(text, root, error)) Fail(source, error);
    if (!root.is_object()) Fail(source, "the top level must be an object with \"events\"");
    for (const auto& [key, value] : root.items()) {
        if (key != "events") Fail(source, "unknown key \"" + key + "\"");
    }
    const auto events = root.find("events");
    if (events == root.end() || !events->is_array()) Fail(source, "\"events\" must be an array");

    InputScript script;
    bool touching = false;
    for (std::size_t i = 0; i < events->size(); ++i) {
        const std::string where = source + ": event " + std::to_string(i);
        InputEvent event = ParseEvent((*events)[i], where);
        if (!script.events.empty() && event.t < script.events.back().t) {
            throw InputScriptError(where + ": \"t\" goes back in time");
        }
        switch (event.kind) {
            case InputEvent::Kind::Tap:
            case InputEvent::Kind::Press:
                if (touching) throw InputScriptError(where + ": the touch is already down");
                touching = event.kind == InputEvent::Kind::Press;
                break;
            case InputEvent::Kind::Drag:
            case InputEvent::Kind::Release:
                if (!touching) throw InputScriptError(where + ": the touch is not down");
                touching = event.kind == InputEvent::Kind::Drag;
                break;
            case InputEvent::Kind::Joystick:
            case InputEvent::Kind::Button:
                break;
        }
        script.events.push_back(event);
    }
    return script;
}

InputScript InputScript::Load(const std::filesystem::path& file) {
    std::string error;
    const std::optional<std::string> text = ReadBoundedFile(file.string(), MaxInputScriptBytes, error);
    if (!text) Fail(file.string(), error);
    return Parse(*text, file.string());
}

ScriptedInput::ScriptedInput(InputScript script, Engine& engine) : script_(std::move(script)), engine_(&engine) {}

void ScriptedInput::BeforeStep() {
    TouchInput& touch = engine_->Touch();
    touch.BeginFrame();
    if (tapHeld_) {
        touch.Release();
        tapHeld_ = false;
    }
    const double now = engine_->UnscaledTime();
    while (next_ < script_.events.size() && script_.events[next_].t <= now + kTimeSlack) {
        const InputEvent& event = script_.events[next_++];
        switch (event.kind) {
            case InputEvent::Kind::Joystick: stick_ = event.value; break;
            case InputEvent::Kind::Press: touch.Press(event.value); break;
            case InputEvent::Kind::Drag: touch.MoveTo(event.value); break;
            case InputEvent::Kind::Release: touch.Release(); break;
            case InputEvent::Kind::Tap:
                touch.Press(event.value);
                tapHeld_ = true;
                Button::PressAt(*engine_, event.value);
                break;
            case InputEvent::Kind::Button: Button::PressByPath(*engine_, event.path); break;
        }
        if (tapHeld_) break;
    }
    JoystickModel::SetOffsetOfAll(*engine_, stick_);
}

}  // namespace engine
