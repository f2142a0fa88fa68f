/*
 * Checks how SDL events become the application's pause, first as a plain mapping from one event to
 * a decision, then through a live FocusPause that hears events as they are pushed. The second test
 * subscribes to the static PauseEvent and so has to unsubscribe before it ends.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "client/FocusPause.h"
#include "platform/core/Application.h"

namespace {

SDL_Event WindowEvent(Uint8 which) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = which;
    return e;
}

SDL_Event Plain(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

}  // namespace

TEST(FocusPause, LosingTheFocusOrGoingToTheBackgroundPausesAndComingBackResumes) {
    struct Case {
        const char* name;
        SDL_Event event;
        // 1 pauses, 0 resumes and -1 leaves the pause as it is.
        int pause;
    };
    const Case cases[] = {
        {"focus lost", WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), 1},
        {"minimised", WindowEvent(SDL_WINDOWEVENT_MINIMIZED), 1},
        {"focus gained", WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), 0},
        {"restored, not yet focused", WindowEvent(SDL_WINDOWEVENT_RESTORED), -1},
        {"moved", WindowEvent(SDL_WINDOWEVENT_MOVED), -1},
        {"app to the background", Plain(SDL_APP_WILLENTERBACKGROUND), 1},
        {"app back", Plain(SDL_APP_DIDENTERFOREGROUND), 0},
        {"a key", Plain(SDL_KEYDOWN), -1},
    };
    for (const Case& c : cases) EXPECT_EQ(client::FocusPause::PauseOf(c.event), c.pause) << c.name;
}

// The events as SDL delivers them reach the application's pause while a
// FocusPause lives, and no longer after.
TEST(FocusPause, TheWindowsEventsPauseTheApplicationWhileItWatches) {
    std::vector<bool> heard;
    const engine::EventToken token = engine::Application::PauseEvent().Subscribe([&](bool p) { heard.push_back(p); });
    {
        // The inner block sets the watcher's lifetime: its destructor runs at the closing brace,
        // before the last event is pushed.
        client::FocusPause focus;
        for (Uint8 which : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MOVED, SDL_WINDOWEVENT_FOCUS_GAINED}) {
            SDL_Event e = WindowEvent(which);
            ASSERT_GE(SDL_PushEvent(&e), 0) << SDL_GetError();
        }
        // Nothing polls the queue, so the pauses were raised during SDL_PushEvent itself. Three
        // events give two entries because the move is ignored.
        EXPECT_EQ(heard, (std::vector<bool>{true, false}));
        EXPECT_FALSE(engine::Application::IsPaused());
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    SDL_Event lost = WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    SDL_PushEvent(&lost);
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_FALSE(engine::Application::IsPaused());
    // The handler holds a reference to the local heard, which must not be called once this test
    // returns.
    engine::Application::PauseEvent().Unsubscribe(token);
}
