/*
 * Plays a script into the engine one frame at a time. Each BeforeStep lifts a tap left from the
 * frame before, applies the events now due in list order, and then gives the held stick offset to
 * the joystick controls. next_ only moves forward, so no event is applied twice.
 */
#include "platform/input/InputScript.h"
#include "platform/ui/Button.h"

#include "platform/audio/SoundSettings.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/JoystickModel.h"
#include "platform/input/TouchInput.h"

namespace engine {

namespace {

// An event may start this little before its time (float steps add up to not quite t).
constexpr double kTimeSlack = 1e-4;

}  // namespace

ScriptedInput::ScriptedInput(InputScript script, Engine& engine) : script_(std::move(script)), engine_(&engine) {}

void ScriptedInput::BeforeStep() {
    TouchInput& touch = engine_->Touch();
    touch.BeginFrame();
    // Lifted before new events are read, so a press that follows the tap finds the touch up.
    if (tapHeld_) {
        touch.Release();
        tapHeld_ = false;
    }
    const double now = engine_->UnscaledTime();
    const std::uint64_t frame = engine_->FrameCount();
    const auto due = [&](const InputEvent& event) {
        // By time, an event at 0.1 is already due in a frame that starts at 0.09995.
        return event.frame ? *event.frame <= frame : event.t <= now + kTimeSlack;
    };
    while (next_ < script_.events.size() && due(script_.events[next_])) {
        const InputEvent& event = script_.events[next_++];
        // Recorded before it is applied, so it precedes anything its handlers cause to be
        // recorded.
        if (recorder_) recorder_->Add(event);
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
            case InputEvent::Kind::Move: touch.MoveTo(event.value); break;
            case InputEvent::Kind::Pause: Application::SetPaused(event.number != 0); break;
            case InputEvent::Kind::SoundVolume: SoundSettings::SetSoundVolume(event.number); break;
            case InputEvent::Kind::MusicVolume: SoundSettings::SetMusicVolume(event.number); break;
        }
        // Events also due now stay unread until the next frame, after the release.
        if (tapHeld_) break;
    }
    // Done even when no event was due, so a control that appeared since the last frame gets the
    // offset too.
    JoystickModel::SetOffsetOfAll(*engine_, stick_);
}

}  // namespace engine
