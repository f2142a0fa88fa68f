/*
 * Turns SDL window and app events into the application's pause state through an event watch that
 * lives as long as the FocusPause object. PauseOf classifies an event, and WatchFocus passes on
 * just those that mean pause or resume, so other events leave the state as it was.
 */
#include "client/FocusPause.h"

#include <SDL.h>

#include "platform/core/Application.h"

namespace client {

namespace {

// Window events are pushed from SDL_PumpEvents, on the thread that runs the game.
int WatchFocus(void*, SDL_Event* event) {
    const int pause = FocusPause::PauseOf(*event);
    if (pause >= 0) engine::Application::SetPaused(pause == 1);
    return 1;
}

}  // namespace

int FocusPause::PauseOf(const SDL_Event& event) {
    switch (event.type) {
        case SDL_APP_WILLENTERBACKGROUND: return 1;
        case SDL_APP_DIDENTERFOREGROUND: return 0;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED: return 1;
                case SDL_WINDOWEVENT_FOCUS_GAINED: return 0;
                default: return -1;
            }
        default: return -1;
    }
}

FocusPause::FocusPause() {
    started_ = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
    SDL_AddEventWatch(WatchFocus, nullptr);
}

FocusPause::~FocusPause() {
    SDL_DelEventWatch(WatchFocus, nullptr);
    // SDL counts subsystem starts, so only a start that succeeded is balanced here.
    if (started_) SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

}  // namespace client
