// Process-wide settings and states of the running game.
//
// TargetFrameRate is how many frames a second the windowed client aims for
// (-1: as many as the display allows). Headless runs step a fixed delta and
// ignore it.
//
// Paused: the application went to the background (a window that lost its
// focus or was minimised, a phone switching to another app) and came back.
// Whoever hosts the game calls SetPaused; PauseEvent tells every change, and
// a repeat of the same state too, so listeners keep their own last state.
#pragma once

#include "platform/events/Event.h"

namespace engine {

class Application {
public:
    static int TargetFrameRate() { return targetFrameRate_; }
    static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    static bool IsPaused() { return paused_; }
    static void SetPaused(bool paused) {
        paused_ = paused;
        PauseEvent().Invoke(paused);
    }
    static Event<bool>& PauseEvent() {
        static Event<bool> pause;
        return pause;
    }

private:
    static inline int targetFrameRate_ = -1;
    static inline bool paused_ = false;
};

}  // namespace engine
