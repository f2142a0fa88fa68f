// Level1 in a real window (run under a virtual display by ctest): frames are
// drawn through the level's camera, the visible flag hides objects, and the
// window's pointer steers the player.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <set>
#include <string>

#include "client/GameWindow.h"
#include "client/SceneRenderer.h"
#include "frame/GameComponents.h"
#include "platform/core/Engine.h"
#include "platform/input/JoystickModel.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/TriggerWorld.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Renderer.h"
#include "platform/scene/SceneManager.h"
#include "support/TemporaryDataDirectory.h"

using namespace engine;

namespace {

constexpr float kStep = 1.f / 60.f;
constexpr int kWidth = 640, kHeight = 360;

struct Rgb {
    int r, g, b;
};

class Level1Window : public ::testing::Test {
protected:
    testsupport::TemporaryDataDirectory data{"barnloop-client"};
    std::unique_ptr<client::GameWindow> window;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<TriggerWorld> triggers;
    std::unique_ptr<NavigationWorld> navigation;
    ComponentRegistry registry;
    std::unique_ptr<SceneManager> manager;

    void SetUp() override {
        std::string whyNot;
        window = client::GameWindow::Open({kWidth, kHeight, false}, whyNot);
        ASSERT_NE(window, nullptr) << whyNot;

        engine = std::make_unique<Engine>();
        triggers = std::make_unique<TriggerWorld>(*engine);
        navigation = std::make_unique<NavigationWorld>(*engine);
        RegisterGameComponents(registry);
        SceneErrors errors;
        auto manifest = SceneManifest::Load(std::string(BARNLOOP_SOURCE_DIR) + "/levels/scenes.json", errors);
        ASSERT_TRUE(manifest) << errors.ToString();
        manager = std::make_unique<SceneManager>(*engine, registry, *manifest);
        ASSERT_TRUE(manager->LoadSceneNow(1, errors)) << errors.ToString();
        engine->Step(kStep);
    }
    void TearDown() override {
        manager.reset();
        navigation.reset();
        triggers.reset();
        engine.reset();
        window.reset();
    }

    GameObject& Object(const char* path) {
        GameObject* o = manager->ActiveScene()->Find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    // Draws a frame and reads it back before it is shown.
    std::vector<std::uint8_t> DrawAndRead() {
        window->Draw(*engine);
        int w = 0, h = 0;
        auto pixels = window->ReadPixels(w, h);
        EXPECT_EQ(w, kWidth);
        EXPECT_EQ(h, kHeight);
        window->Present();
        return pixels;
    }
    // The colour drawn where a world point lands on the screen.
    Rgb At(const std::vector<std::uint8_t>& pixels, Vector3 world) {
        Vector2 p;
        EXPECT_TRUE(client::Project(window->Renderer().ViewProjection(), world, kWidth, kHeight, p));
        const int x = std::clamp(static_cast<int>(p.x), 0, kWidth - 1);
        const int y = std::clamp(static_cast<int>(p.y), 0, kHeight - 1);
        const std::uint8_t* c = &pixels[(static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 4];
        return {c[0], c[1], c[2]};
    }
    static void PushMouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = x;
            e.button.y = y;
        }
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
};

}  // namespace

TEST_F(Level1Window, DrawsTheLevelThroughItsCamera) {
    constexpr int kFrames = 60;
    std::vector<std::uint8_t> pixels;
    const auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < kFrames; ++i) {
        ASSERT_TRUE(window->HandleEvents(*engine, false));
        engine->Step(kStep);
        pixels = DrawAndRead();
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    std::printf("Level1: %d frames at %dx%d, %.2f ms per frame (step, draw, read back, swap)\n", kFrames, kWidth,
                kHeight, ms / kFrames);

    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4)
        colours.insert(pixels[i] << 16 | pixels[i + 1] << 8 | pixels[i + 2]);
    EXPECT_GT(colours.size(), 8u) << "sky, ground, fence, barn, shop and player, each shaded";

    // The player (a blue capsule) and the grass where it stands, from the level's own camera.
    const Vector3 player = Object("Player").transform().Position();
    const Rgb body = At(pixels, player + Vector3{0.f, 0.9f, 0.f});
    EXPECT_GT(body.b, body.r + 60) << body.r << "," << body.g << "," << body.b;
    EXPECT_GT(body.b, body.g + 40);
    const Rgb grass = At(pixels, player + Vector3{3.f, 0.f, 0.f});
    EXPECT_GT(grass.g, grass.r + 30) << grass.r << "," << grass.g << "," << grass.b;
    EXPECT_GT(grass.g, grass.b + 30);
    const std::size_t drawn = window->Renderer().DrawnObjects();

    // Hidden, the player is not drawn: the grass shows where it stood.
    Object("Player").GetComponent<Renderer>()->SetVisible(false);
    pixels = DrawAndRead();
    EXPECT_EQ(window->Renderer().DrawnObjects(), drawn - 1);
    const Rgb behind = At(pixels, player + Vector3{0.f, 0.9f, 0.f});
    EXPECT_GT(behind.g, behind.b) << behind.r << "," << behind.g << "," << behind.b;
}

TEST_F(Level1Window, DraggingLowInTheWindowSteersThePlayer) {
    auto* stick = Object("UI/Joystick").GetComponent<JoystickModel>();
    ASSERT_NE(stick, nullptr);
    const Vector3 start = Object("Player").transform().Position();

    // The real pointer waits where the drag ends, so that no late event of the
    // display's own (the pointer entering the new window) moves the drag back.
    SDL_WarpMouseInWindow(window->Handle(), 520, 300);
    for (int i = 0; i < 200 && engine->Touch().Position().x != 520.f; ++i) {
        ASSERT_TRUE(window->HandleEvents(*engine, true));
        SDL_Delay(10);
    }
    ASSERT_FLOAT_EQ(engine->Touch().Position().x, 520.f) << "the warped pointer reached the game";
    ASSERT_FALSE(stick->Held()) << "moving without a press steers nothing";

    // Window points have y down: 300 of 360 is low in the window.
    PushMouse(SDL_MOUSEBUTTONDOWN, 320, 300);
    PushMouse(SDL_MOUSEMOTION, 320 + 200, 300);
    ASSERT_TRUE(window->HandleEvents(*engine, true));
    ASSERT_TRUE(stick->Held());
    EXPECT_NEAR(stick->Center().x, 320.f, 1e-3f);
    EXPECT_NEAR(stick->Center().y, kHeight - 300.f, 1e-3f) << "game pixels have y up";
    EXPECT_NEAR(stick->Direction().x, 1.f, 1e-4f);
    EXPECT_TRUE(engine->Touch().PressBegan());
    for (int i = 0; i < 60; ++i) {
        engine->Step(kStep);
        window->AfterStep(*engine);
        ASSERT_TRUE(window->HandleEvents(*engine, true));
    }
    const Vector3 moved = Object("Player").transform().Position();
    EXPECT_GT(moved.x - start.x, 1.f) << "a second of steering to the right (the camera looks along +z)";

    PushMouse(SDL_MOUSEBUTTONUP, 520, 300);
    ASSERT_TRUE(window->HandleEvents(*engine, true));
    EXPECT_FALSE(stick->Held());
    EXPECT_FALSE(engine->Touch().Pressed());

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(window->HandleEvents(*engine, true)) << "closing the window ends the run";
}
