// The game's window: an SDL2 window with an OpenGL 3.3 core context, the
// scene drawn through the main camera and the ImGui HUD over it, and the
// window's pointer and keys fed to the game as touch and joystick input.
//
//   std::string why;
//   auto window = client::GameWindow::Open({}, why);   // nullptr, and why, without a display
//   client::RunWindowed(*window, engine, {});           // until the window is closed
//
// The window only reads the game (transforms, renderers, the camera, UI
// models) and feeds input; it decides nothing the game decides. Only one
// window exists at a time (SDL and ImGui keep global state).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/Controls.h"
#include "client/DebugPanelView.h"
#include "client/Hud.h"
#include "client/InputFeeder.h"
#include "client/MoneyCounterDrawing.h"
#include "client/OptionsDrawing.h"

struct SDL_Window;

namespace engine {
class Engine;
class InputRecorder;
}

namespace client {

struct OverlayLayout;

class SceneRenderer;
class SoundPlayer;

struct WindowOptions {
    int width = 1280;
    int height = 720;
    // Waiting for the display's refresh; off to measure how fast frames are drawn.
    bool vsync = true;
    // The box with the level, the frame rate and the frame time; F3 toggles it.
    bool showFrameTimes = false;
};

// Wall time of drawn frames, for the HUD and the report at the end of a run.
class FrameTimes {
public:
    void Add(double seconds);
    std::uint64_t Count() const { return count_; }
    double MeanMilliseconds() const;
    // The slowest of the last kWindow frames.
    double RecentWorstMilliseconds() const;
    double RecentMeanMilliseconds() const;

    static constexpr std::size_t kWindow = 120;

private:
    double recent_[kWindow] = {};
    std::uint64_t count_ = 0;
    double total_ = 0.0;
};

class GameWindow {
public:
    // nullptr when no window can be opened (no display, no OpenGL 3.3); `whyNot` says why.
    static std::unique_ptr<GameWindow> Open(const WindowOptions& options, std::string& whyNot);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // The window's events since the last call; with `feedInput` the pointer
    // and keys go to the game. False once the window is asked to close.
    bool HandleEvents(engine::Engine& engine, bool feedInput);
    // After each Engine::Step: the next step's touch edges start empty.
    void AfterStep(engine::Engine& engine) { feeder_.BeginFrame(engine); }
    // The scene, the HUD and the controls into the back buffer. The controls
    // laid out by the window (the upgrade menu's and the options menu's
    // buttons) learn where they were drawn.
    void Draw(engine::Engine& engine);
    void Present();

    // The back buffer as RGBA rows, bottom row first (call between Draw and Present).
    std::vector<std::uint8_t> ReadPixels(int& width, int& height) const;
    // Drawable size in pixels (the game's screen coordinates).
    void DrawableSize(int& width, int& height) const;

    const SceneRenderer& Renderer() const { return *renderer_; }
    SDL_Window* Handle() const { return window_; }
    FrameTimes& Times() { return times_; }
    // Of the last Draw: the HUD as laid out, and what its panels and menus cover.
    const HudModel& Hud() const { return hud_; }
    const ControlsCover& Covered() const { return controls_; }
    // The labels and bubbles as laid out over the scene, and the HUD's bars they kept clear of.
    const OverlayLayout& Overlay() const { return *overlay_; }
    const MoneyCounterDrawing& MoneyCounter() const { return money_; }

private:
    GameWindow() = default;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool imgui_ = false;
    std::unique_ptr<SceneRenderer> renderer_;
    InputFeeder feeder_;
    FrameTimes times_;
    HudModel hud_;
    MoneyCounterDrawing money_;
    // Kept from frame to frame, so that laying out allocates nothing once warm.
    std::unique_ptr<OverlayLayout> overlay_;
    OptionsDrawing options_;
    ControlsCover controls_;
    MenuScroll menuScroll_;
    bool scrolling_ = false;  // a drag on the upgrade menu's plates
    bool sliding_ = false;    // a drag on a volume slider
    float scrollFrom_ = 0.f;  // where it was last, in window points
    engine::Vector2 pointer_{};  // where the pointer was last, in pixels from the top left (for the wheel)
    DebugPanelClicks debugClicks_;
};

struct WindowedRun {
    // Stop after this much unscaled game time; 0 runs until the window is closed.
    double seconds = 0.0;
    // Called before each step instead of feeding the window's input (scripted input).
    std::function<void()> beforeStep;
    // Checked after each frame: true ends the run (the game refused a scene).
    std::function<bool()> stop;
    // The longest step: a stall (a dragged window, a breakpoint) is not
    // replayed as one long frame.
    float maxDelta = 0.1f;
    // Plays each frame's sound cues; without one they are cleared unheard.
    SoundPlayer* sound = nullptr;
    // Records what the window's events feed to the game (a script records its own) and each frame's step.
    engine::InputRecorder* recorder = nullptr;
};

// Steps `engine` once per drawn frame with the measured delta until the window
// closes or the run's time is up. Returns the frames drawn.
std::uint64_t RunWindowed(GameWindow& window, engine::Engine& engine, const WindowedRun& run);

}  // namespace client
