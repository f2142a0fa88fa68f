// The window's focus as the application's pause: while one of these lives,
// the window losing its focus or being minimised (or, on a phone, the app
// going to the background) pauses the application, and the focus coming back
// resumes it (engine::Application::SetPaused).
//
//   client::FocusPause focus;   // after the window is open, for as long as it runs
//
// It watches SDL's events as they arrive, so the window's own event loop needs
// no change. Starts SDL's event subsystem if nobody has.
#pragma once

union SDL_Event;

namespace client {

class FocusPause {
public:
    FocusPause();
    ~FocusPause();
    FocusPause(const FocusPause&) = delete;
    FocusPause& operator=(const FocusPause&) = delete;

    // The pause an event stands for: 1 paused, 0 resumed, -1 neither.
    static int PauseOf(const SDL_Event& event);

private:
    bool started_ = false;
};

}  // namespace client
