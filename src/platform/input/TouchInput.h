// The touch screen, as the game reads it: one primary touch with its press state and
// position in pixels, the edges of the current frame, and events at the edges.
//
// Whoever feeds input (the windowed client, or ScriptedInput in headless runs) calls
// BeginFrame() before each Engine::Step and then Press / MoveTo / Release; components
// read Pressed(), Position(), PressBegan(), PressEnded() during the frame, or subscribe
// to PressStartedEvent and PressEndedEvent (raised as the feeder reports the edge).
// The engine owns one: Engine::Touch().
#pragma once

#include "platform/events/Event.h"
#include "platform/math/Vector.h"

namespace engine {

// Told of every change the feeder makes (a recording of the input, InputRecorder.h).
class TouchObserver {
public:
    virtual ~TouchObserver() = default;
    virtual void TouchPressed(Vector2 position) = 0;
    virtual void TouchMoved(Vector2 position) = 0;
    virtual void TouchReleased() = 0;
};

class TouchInput {
public:
    bool Pressed() const { return pressed_; }
    Vector2 Position() const { return position_; }
    bool PressBegan() const { return began_; }
    bool PressEnded() const { return ended_; }

    void BeginFrame();
    // A press while already pressed only moves the touch.
    void Press(Vector2 position);
    void MoveTo(Vector2 position);
    // Does nothing while not pressed.
    void Release();

    Event<> PressStartedEvent;
    Event<> PressEndedEvent;

    // nullptr: nobody watches.
    void Observe(TouchObserver* observer) { observer_ = observer; }

private:
    TouchObserver* observer_ = nullptr;
    Vector2 position_{};
    bool pressed_ = false;
    bool began_ = false;
    bool ended_ = false;
};

}  // namespace engine
