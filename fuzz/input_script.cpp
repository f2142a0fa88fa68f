// libFuzzer target: the scripted-input reader on arbitrary text.
//
// Any input must give a script or an InputScriptError: no other exception, no
// crash, no hang, no read out of bounds. A script that reads must hold what the
// player relies on: times finite, never negative and never going back, and the
// touch down and up in turn (a press or tap with the touch up, a drag or release
// with it down).
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/audio/SoundSettings.h"
#include "platform/input/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::InputScript script;
    try {
        script = engine::InputScript::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
    } catch (const engine::InputScriptError&) {
        return 0;
    }
    using Kind = engine::InputEvent::Kind;
    double last = 0.0;
    bool touching = false;
    for (const engine::InputEvent& event : script.events) {
        if (!std::isfinite(event.t) || event.t < last) std::abort();
        last = event.t;
        if (!std::isfinite(event.value.x) && event.kind != Kind::Release && event.kind != Kind::Button) std::abort();
        switch (event.kind) {
            case Kind::Tap:
            case Kind::Press:
                if (touching) std::abort();
                touching = event.kind == Kind::Press;
                break;
            case Kind::Drag:
            case Kind::Release:
                if (!touching) std::abort();
                touching = event.kind == Kind::Drag;
                break;
            case Kind::Button:
                if (event.path.empty()) std::abort();
                break;
            case Kind::Joystick:
            case Kind::Move:
                break;
            case Kind::Pause:
                if (event.number != 0 && event.number != 1) std::abort();
                break;
            case Kind::SoundVolume:
            case Kind::MusicVolume:
                if (event.number < 0 || event.number > engine::SoundSettings::kMaxVolume) std::abort();
                break;
        }
    }
    return 0;
}
