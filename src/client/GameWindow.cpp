#include "client/GameWindow.h"

#include <SDL.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "cheats/DebugPanel.h"
#include "client/Fonts.h"
#include "client/LevelMapDrawing.h"
#include "client/OrderPanelDrawing.h"
#include "client/ProgressionDrawing.h"
#include "client/SceneQuery.h"
#include "client/SceneRenderer.h"
#include "client/Sight.h"
#include "client/SoundPlayer.h"
#include "client/ViewMath.h"
#include "platform/core/Engine.h"
#include "platform/input/InputRecorder.h"
#include "platform/ui/Button.h"

namespace client {

// recent_ is a ring, so the 121st frame overwrites slot 0, while total_ and count_ keep covering
// the whole run.
void FrameTimes::Add(double seconds) {
    recent_[count_ % kWindow] = seconds;
    ++count_;
    total_ += seconds;
}

double FrameTimes::MeanMilliseconds() const { return count_ ? 1000.0 * total_ / static_cast<double>(count_) : 0.0; }

double FrameTimes::RecentWorstMilliseconds() const {
    // Until the ring has filled, only the first count_ slots hold times; with none, the result is
    // 0 and max_element's end is not dereferenced.
    const std::size_t n = std::min<std::uint64_t>(count_, kWindow);
    return n ? 1000.0 * *std::max_element(recent_, recent_ + n) : 0.0;
}

double FrameTimes::RecentMeanMilliseconds() const {
    const std::size_t n = std::min<std::uint64_t>(count_, kWindow);
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i) sum += recent_[i];
    return n ? 1000.0 * sum / static_cast<double>(n) : 0.0;
}

namespace {

// The display variables that are set, as "DISPLAY=:0", or "" when none is.
std::string DisplaysNamed() {
    std::string named;
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value) continue;
        if (!named.empty()) named += " and ";
        named += std::string(variable) + "=" + value;
    }
    return named;
}

}  // namespace

std::unique_ptr<GameWindow> GameWindow::Open(const WindowOptions& options, std::string& whyNot) {
    // SDL falls back to drivers that show nothing (offscreen, dummy) when no
    // display answers; those count as a display only when asked for by name.
    const bool driverChosen = std::getenv("SDL_VIDEODRIVER") != nullptr;
    const std::string displays = DisplaysNamed();
    if (!driverChosen && displays.empty()) {
        whyNot = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return nullptr;
    }
    const std::string silent = displays + (displays.find(" and ") == std::string::npos ? " answers" : " answer") +
                               " nothing (no display server there)";
    // With only an X display named, SDL need not try Wayland first (which
    // prints its own complaint when there is none).
    if (!driverChosen && std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    std::unique_ptr<GameWindow> w(new GameWindow());
    // Video stays initialised for the process: SDL 2.26 does not find its X11
    // driver again after quitting it, so a second window would see no display.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        whyNot = driverChosen ? std::string("no display (") + SDL_GetError() + ")" : silent;
        return nullptr;
    }
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (!driverChosen && (driver == "offscreen" || driver == "dummy")) {
        whyNot = silent;
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    w->window_ = SDL_CreateWindow("barnloop", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                  options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->window_) {
        whyNot = std::string("cannot open a window (") + SDL_GetError() + ")";
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        whyNot = std::string("no OpenGL 3.3 core context (") + SDL_GetError() + ")";
        return nullptr;
    }
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    w->hud_.showFrameTimes = options.showFrameTimes;
    w->overlay_ = std::make_unique<OverlayLayout>();
    try {
        w->renderer_ = std::make_unique<SceneRenderer>();
    } catch (const std::exception& e) {
        whyNot = e.what();
        return nullptr;
    }

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    w->imgui_ = true;
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the HUD has no layout worth keeping, and the working directory is not ours
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    // Without the font the window still plays, in ImGui's own small font.
    if (std::string why; !LoadFonts(why)) std::fprintf(stderr, "barnloop: %s\n", why.c_str());
    if (!ImGui_ImplSDL2_InitForOpenGL(w->window_, w->context_) || !ImGui_ImplOpenGL3_Init("#version 330 core")) {
        whyNot = "the HUD cannot start on this OpenGL";
        return nullptr;
    }
    // The game reads held keys, never typed text.
    SDL_StopTextInput();
    return w;
}

GameWindow::~GameWindow() {
    if (imgui_) {
        // Each backend sets its user data pointer in Init, so this shuts down only those that
        // started, for instance when Open stopped between the two. Both have to go before the
        // ImGui context that holds their data.
        if (ImGui::GetIO().BackendRendererUserData) ImGui_ImplOpenGL3_Shutdown();
        if (ImGui::GetIO().BackendPlatformUserData) ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
    }
    renderer_.reset();  // its GL objects go while the context is still current
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
}

void GameWindow::DrawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(window_, &width, &height); }

bool GameWindow::HandleEvents(engine::Engine& engine, bool feedInput) {
    int windowW = 1, windowH = 1, pixelW = 1, pixelH = 1;
    SDL_GetWindowSize(window_, &windowW, &windowH);
    DrawableSize(pixelW, pixelH);
    const float scale = windowW > 0 ? static_cast<float>(pixelW) / static_cast<float>(windowW) : 1.f;
    // Window points, y down from the top, to game pixels, y up from the bottom.
    const auto toPixels = [&](int x, int y) {
        return engine::Vector2{static_cast<float>(x) * scale, static_cast<float>(pixelH) - static_cast<float>(y) * scale};
    };

    ApplyDebugPanelClicks(engine, debugClicks_);
    bool open = true;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        ImGui_ImplSDL2_ProcessEvent(&event);
        switch (event.type) {
            case SDL_QUIT: open = false; break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
                break;
            case SDL_KEYDOWN:
                if (event.key.keysym.sym == SDLK_ESCAPE) open = false;
                // The developer panel: hidden unless asked for.
                if (event.key.keysym.sym == SDLK_F2 && !event.key.repeat) DebugPanel::ToggleAll(engine);
                if (event.key.keysym.sym == SDLK_F3 && !event.key.repeat) hud_.showFrameTimes = !hud_.showFrameTimes;
                break;
            case SDL_MOUSEBUTTONDOWN: {
                if (!feedInput || event.button.button != SDL_BUTTON_LEFT) break;
                const engine::Vector2 at{static_cast<float>(event.button.x) * scale, static_cast<float>(event.button.y) * scale};
                pointer_ = at;
                // A drag that starts on the menu's plates scrolls them.
                scrolling_ = menuScroll_.Over(at);
                scrollFrom_ = static_cast<float>(event.button.y);
                // A volume slider of the options menu takes the click, and the drag after it.
                sliding_ = !scrolling_ && options_.SlideAt(at);
                if (!sliding_ && !PressControlAt(engine, at, controls_))
                    feeder_.PointerDown(engine, toPixels(event.button.x, event.button.y), static_cast<float>(pixelH));
                break;
            }
            case SDL_MOUSEMOTION:
                pointer_ = {static_cast<float>(event.motion.x) * scale, static_cast<float>(event.motion.y) * scale};
                if (!feedInput) break;
                if (sliding_) {
                    options_.SlideAt(pointer_, true);
                    break;
                }
                if (scrolling_) {
                    menuScroll_.By(scrollFrom_ - static_cast<float>(event.motion.y));
                    scrollFrom_ = static_cast<float>(event.motion.y);
                    break;
                }
                feeder_.PointerMove(engine, toPixels(event.motion.x, event.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (feedInput && event.button.button == SDL_BUTTON_LEFT) {
                    scrolling_ = false;
                    sliding_ = false;
                    feeder_.PointerUp(engine);
                }
                break;
            case SDL_MOUSEWHEEL:
                if (feedInput && menuScroll_.Over(pointer_)) menuScroll_.By(-40.f * static_cast<float>(event.wheel.y));
                break;
            default: break;
        }
    }
    if (feedInput) {
        const Uint8* keys = SDL_GetKeyboardState(nullptr);
        const auto down = [&](SDL_Scancode a, SDL_Scancode b) { return keys[a] || keys[b] ? 1.f : 0.f; };
        const engine::Vector2 direction{down(SDL_SCANCODE_D, SDL_SCANCODE_RIGHT) - down(SDL_SCANCODE_A, SDL_SCANCODE_LEFT),
                                        down(SDL_SCANCODE_W, SDL_SCANCODE_UP) - down(SDL_SCANCODE_S, SDL_SCANCODE_DOWN)};
        // Keys show the control low in the middle, where a thumb would hold it.
        feeder_.Keys(engine, direction, {0.5f * static_cast<float>(pixelW), 0.2f * static_cast<float>(pixelH)});
    }
    return open;
}

void GameWindow::Draw(engine::Engine& engine) {
    int width = 1, height = 1, windowW = 1, windowH = 1;
    DrawableSize(width, height);
    SDL_GetWindowSize(window_, &windowW, &windowH);
    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.f;
    renderer_->Draw(engine, KeepWidthInView(MainCameraPose(engine), aspect), width, height);

    hud_.level = {};
    if (!engine.Scenes().empty()) hud_.level = engine.Scenes().back()->Name();
    hud_.frameMilliseconds = static_cast<float>(times_.RecentMeanMilliseconds());
    hud_.framesPerSecond = hud_.frameMilliseconds > 0.f ? 1000.f / hud_.frameMilliseconds : 0.f;
    if (JoystickHeld(engine)) hud_.showControls = false;

    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    const float pixelsPerPoint = windowW > 0 ? static_cast<float>(width) / static_cast<float>(windowW) : 1.f;
    // What is drawn over the scene gives way to the farmer, and labels and bubbles to each other.
    FiguresOnScreen(renderer_->Figures(), renderer_->ViewProjection(), pixelsPerPoint, overlay_->figures);
    overlay_->taken.clear();
    // The HUD's bars along the top and the bottom as the last frame drew them
    // (they are laid out after the labels, and stand still from frame to frame).
    // A menu or card across the middle is left out: what it covers waits under it.
    overlay_->panels.clear();
    overlay_->middle = 0.5f * ImGui::GetIO().DisplaySize.y;
    if (!controls_.modal && !controls_.held) {
        const float edge = 0.45f * ImGui::GetIO().DisplaySize.y;
        const auto bar = [&](engine::Vector2 pixelLow, engine::Vector2 pixelHigh) {
            const ImVec2 low(pixelLow.x / pixelsPerPoint, pixelLow.y / pixelsPerPoint);
            const ImVec2 high(pixelHigh.x / pixelsPerPoint, pixelHigh.y / pixelsPerPoint);
            if (high.x > low.x && (high.y < edge || low.y > 2.f * overlay_->middle - edge)) overlay_->panels.push_back({low, high});
        };
        for (std::size_t i = 0; i < controls_.count; ++i) bar(controls_.rects[i].low, controls_.rects[i].high);
        ForEachActive<engine::Button>(engine, [&](engine::Button& button) {
            if (button.IsActiveAndEnabled() && IsHudButton(engine, button))
                bar(button.ScreenPosition(), button.ScreenPosition() + button.ScreenSize());
            return true;
        });
        bar(money_.CounterLow() * pixelsPerPoint, money_.CounterHigh() * pixelsPerPoint);
    }
    DrawWorldImages(renderer_->Images(), renderer_->ViewProjection(), pixelsPerPoint, *overlay_);
    DrawTutorPointers(engine, renderer_->ViewProjection(), pixelsPerPoint);
    DrawLabels(renderer_->Labels(), renderer_->ViewProjection(), pixelsPerPoint, *overlay_);
    DrawOrderPanels(engine, renderer_->ViewProjection(), pixelsPerPoint, *overlay_);
    const float seconds = ImGui::GetIO().DeltaTime;
    std::optional<engine::Vector2> farmer;
    if (!overlay_->figures.empty()) {
        const ScreenBox& f = overlay_->figures.front();
        farmer = engine::Vector2{0.5f * (f.low.x + f.high.x), 0.5f * (f.low.y + f.high.y)};
    }
    money_.Draw(engine, renderer_->ViewProjection(), pixelsPerPoint, seconds, farmer);
    controls_ = DrawControls(engine, pixelsPerPoint, menuScroll_);
    options_.Draw(engine, pixelsPerPoint, seconds, controls_);
    // Drawn under the menus; laid out after them, so that it knows what they cover.
    hud_.bottomTaken = DrawQuestPanel(engine, pixelsPerPoint, controls_);
    // The HUD's own windows keep clear of the quest panel.
    DrawHud(hud_, engine, pixelsPerPoint, controls_);
    // Pop-ups over everything else: the level map, then a reward over it.
    DrawLevelMap(engine, pixelsPerPoint, controls_);
    DrawRewardMenus(engine, renderer_->ViewProjection(), pixelsPerPoint, hud_.bottomTaken, controls_);
    DrawAdvertisement(pixelsPerPoint, controls_);
    DrawDebugPanels(engine, debugClicks_);
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void GameWindow::Present() { SDL_GL_SwapWindow(window_); }

std::vector<std::uint8_t> GameWindow::ReadPixels(int& width, int& height) const {
    DrawableSize(width, height);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // A buffer swap leaves the back buffer's contents undefined, so after Present this could read
    // anything.
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

std::uint64_t RunWindowed(GameWindow& window, engine::Engine& engine, const WindowedRun& run) {
    using Clock = std::chrono::steady_clock;
    std::uint64_t frames = 0;
    auto last = Clock::now();
    float delta = 1.f / 60.f;  // the first frame has nothing measured yet
    for (;;) {
        if (run.recorder) run.recorder->BeginFeeding();
        const bool open = window.HandleEvents(engine, !run.beforeStep);
        if (run.recorder) run.recorder->EndFeeding(!run.beforeStep);
        if (!open) break;
        if (run.beforeStep) run.beforeStep();
        engine.Step(delta);
        if (run.recorder) run.recorder->Stepped(delta);
        if (!run.beforeStep) window.AfterStep(engine);
        window.Draw(engine);
        if (run.sound) {
            int width = 0, height = 0;
            window.DrawableSize(width, height);
            run.sound->Frame(engine, window.Renderer().ViewProjection(), static_cast<float>(width), static_cast<float>(height));
        } else {
            engine.Cues().Clear();
        }
        window.Present();
        ++frames;

        const auto now = Clock::now();
        const double seconds = std::chrono::duration<double>(now - last).count();
        last = now;
        window.Times().Add(seconds);
        delta = std::min(static_cast<float>(seconds), run.maxDelta);
        if (run.seconds > 0.0 && engine.UnscaledTime() >= run.seconds - 1e-6) break;
        if (run.stop && run.stop()) break;
    }
    return frames;
}

}  // namespace client
