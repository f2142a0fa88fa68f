// Level1 opened in a real window (tests run under a virtual display) for the
// window tests: frames drawn through the level's camera and read back.
#pragma once

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "client/GameWindow.h"
#include "client/SceneRenderer.h"
#include "client/Pointer.h"
#include "client/Screenshot.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "support/GameWorld.h"
#include "support/TemporaryDataDirectory.h"

namespace clienttest {

using namespace engine;


constexpr float kStep = 1.f / 60.f;

struct Rgb {
    int r, g, b;
};

// Level1 in a window of the fixture's size, through the level's own camera.
template <int Width, int Height>
class Level1WindowOf : public ::testing::Test {
protected:
    static constexpr int kWidth = Width, kHeight = Height;
    testsupport::TemporaryDataDirectory data{"barnloop-client"};
    std::unique_ptr<client::GameWindow> window;
    std::unique_ptr<testsupport::GameWorld> game;
    Engine* engine = nullptr;
    std::unique_ptr<SceneManager> manager;

    void SetUp() override {
        std::string whyNot;
        window = client::GameWindow::Open({kWidth, kHeight, false}, whyNot);
        ASSERT_NE(window, nullptr) << whyNot;

        game = std::make_unique<testsupport::GameWorld>();
        engine = &game->engine;
        SceneErrors errors;
        auto manifest = SceneManifest::Load(std::string(BARNLOOP_SOURCE_DIR) + "/levels/scenes.json", errors);
        ASSERT_TRUE(manifest) << errors.ToString();
        manager = std::make_unique<SceneManager>(*engine, game->registry, *manifest);
        ASSERT_TRUE(manager->LoadSceneNow(1, errors)) << errors.ToString();
        engine->Step(kStep);
    }
    void TearDown() override {
        manager.reset();
        engine = nullptr;
        game.reset();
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
    Rgb Pixel(const std::vector<std::uint8_t>& pixels, int x, int y) const {
        x = std::clamp(x, 0, kWidth - 1);
        y = std::clamp(y, 0, kHeight - 1);
        const std::uint8_t* c = &pixels[(static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 4];
        return {c[0], c[1], c[2]};
    }
    // A world point in window pixels (origin bottom left) of the last frame drawn.
    Vector2 Screen(Vector3 world) {
        Vector2 p;
        EXPECT_TRUE(client::Project(window->Renderer().ViewProjection(), world, kWidth, kHeight, p));
        return p;
    }
    // The pixels of the box around `centre` (half sizes in pixels) that pass `test`.
    template <class Test>
    int Count(const std::vector<std::uint8_t>& pixels, Vector2 centre, int halfWidth, int halfHeight, Test test) const {
        int n = 0;
        for (int y = static_cast<int>(centre.y) - halfHeight; y <= static_cast<int>(centre.y) + halfHeight; ++y)
            for (int x = static_cast<int>(centre.x) - halfWidth; x <= static_cast<int>(centre.x) + halfWidth; ++x)
                n += test(Pixel(pixels, x, y)) ? 1 : 0;
        return n;
    }
    // The farmer's shirt and sleeves, lit or in shade.
    static bool Shirt(Rgb c) { return c.b > c.r + 35 && c.b > c.g + 25; }
    // With BARNLOOP_SCREENSHOTS set, the frame goes there as NAME.png.
    void Save(const std::vector<std::uint8_t>& pixels, const char* name) {
        if (const char* dir = std::getenv("BARNLOOP_SCREENSHOTS")) {
            ASSERT_TRUE(testsupport::SavePng(std::string(dir) + "/" + name + ".png", pixels, kWidth, kHeight));
        }
    }
    static void PushMouse(Uint32 type, int x, int y) { clienttest::PushMouse(type, x, y); }
    void ClickAt(Vector2 at) { clienttest::ClickAt(*window, *engine, at, kStep); }
    static Vector2 Centre(const Button& button) { return clienttest::Centre(button); }
    // A click on the middle of `button` where the last frame drew it.
    void Click(const Button& button) {
        ASSERT_GT(button.ScreenSize().x, 0.f) << button.gameObject().Path() << " was laid out";
        ClickAt(Centre(button));
    }
};

}  // namespace clienttest
