// The bonus and car pop-ups in a real window (run under a virtual display by
// ctest), on a small scene of their own: drawn as cards over the dimmed
// scene, their controls laid out where drawn and pressed by clicks, the
// controls under them out of reach while they show.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "client/GameWindow.h"
#include "client/Pointer.h"
#include "frame/GameComponents.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Button.h"
#include "progression/BonusRewardMenu.h"
#include "progression/SwitchCarRewardMenu.h"
#include "support/FixtureScene.h"
#include "support/TemporaryDataDirectory.h"
#include "support/TestAds.h"

using namespace engine;

namespace {

// Each test gets its own window, engine and scene. SetUp builds them, the test draws and clicks
// through the helpers, and the checks read both the pixels and the components' state.
class PopUpWindow : public ::testing::Test {
protected:
    static constexpr int kWidth = 800, kHeight = 600;
    testsupport::TemporaryDataDirectory data{"barnloop-popups"};
    std::unique_ptr<client::GameWindow> window;
    std::unique_ptr<Engine> engine;
    ComponentRegistry registry;
    // Set by LoadScene and not owned here; nothing in the fixture deletes it.
    Scene* scene = nullptr;

    // A fatal failure here skips the test body but still runs TearDown, so TearDown has to cope
    // with a window or engine that was not made.
    void SetUp() override {
        std::string whyNot;
        window = client::GameWindow::Open({kWidth, kHeight, false}, whyNot);
        ASSERT_NE(window, nullptr) << whyNot;
        engine = std::make_unique<Engine>();
        // The registry is filled before LoadScene, which is handed it to build the scene's
        // components.
        RegisterGameComponents(registry);
        SceneErrors errors;
        scene = LoadScene(*engine, registry,
                          {std::string(BARNLOOP_SOURCE_DIR) + "/tests/client/fixtures/popups.json", "PopUps", 1, {}, {}},
                          errors);
        ASSERT_NE(scene, nullptr) << errors.ToString();
        engine->Step(1.f / 60.f);
    }
    void TearDown() override {
        // The engine goes before the window, and both before the registry and the data directory,
        // which as members last until the fixture itself is destroyed. Resetting an empty pointer
        // does nothing.
        engine.reset();
        window.reset();
    }
    template <class T>
    T& Get(const char* path) {
        return testsupport::ComponentAt<T>(scene, path);
    }
    // Also gives the buttons their places on the screen: tests call it before Centre even when
    // they drop the pixels. The frame is read back before Present, as a back buffer need not keep
    // its contents once shown.
    std::vector<std::uint8_t> Draw() {
        window->Draw(*engine);
        int w = 0, h = 0;
        auto pixels = window->ReadPixels(w, h);
        window->Present();
        return pixels;
    }
    // How many pixels of the rectangle (window points from the top left) are the cards' paper.
    int Paper(const std::vector<std::uint8_t>& pixels, Vector2 low, Vector2 high) const {
        int n = 0;
        // The low edges count and the high ones don't: 220..300 by 260..300 is 80 x 40 = 3200
        // pixels. The rectangle must lie inside the window, as nothing clamps it.
        for (int y = static_cast<int>(low.y); y < static_cast<int>(high.y); ++y)
            for (int x = static_cast<int>(low.x); x < static_cast<int>(high.x); ++x) {
                // Rows are stored from the bottom up, four bytes a pixel, so y is flipped: the
                // point 220, 260 is read from row 600 - 1 - 260 = 339.
                const std::uint8_t* c = &pixels[(static_cast<std::size_t>(kHeight - 1 - y) * kWidth + static_cast<std::size_t>(x)) * 4];
                // The upper bound on blue keeps pure white from counting as paper.
                n += c[0] > 235 && c[1] > 225 && c[2] > 200 && c[2] < 235;
            }
        return n;
    }
    void Click(Vector2 at) { clienttest::ClickAt(*window, *engine, at, 1.f / 60.f); }
    static Vector2 Centre(const Button& b) { return clienttest::Centre(b); }
};

}  // namespace

// Without an advertisement service the card offers only the plain take, once its delay is over.
TEST_F(PopUpWindow, TheBonusCardOffersItsControlsAsTheyShowAndTakesTheOneClicked) {
    auto& bonus = Get<BonusRewardMenu>("Bonus");
    std::vector<float> taken;
    bonus.GatherEvent.Subscribe([&](float modifier) { taken.push_back(modifier); });
    Button& shop = Get<Button>("Shop");
    int shopped = 0;
    shop.onClick.Subscribe([&] { ++shopped; });
    const auto empty = Draw();
    Click(Centre(shop));
    ASSERT_EQ(shopped, 1) << "with nothing open the HUD's button answers";
    EXPECT_EQ(Paper(empty, {300.f, 200.f}, {500.f, 400.f}), 0) << "nothing open, no card";

    bonus.OpenGatherRewardMenu("Twice the bread", "Bread");
    const auto open = Draw();
    EXPECT_GT(Paper(open, {220.f, 260.f}, {300.f, 300.f}), 2500) << "the card in the middle";
    Button& twice = *bonus.ButtonReward();
    Button& plain = *bonus.ButtonIntersition();
    EXPECT_EQ(twice.ScreenSize().x, 0.f) << "no advertisement service: no doubled take";
    EXPECT_FALSE(plain.gameObject().ActiveSelf()) << "the plain control comes later";

    // Half a second of real time later it shows.
    for (int i = 0; i < 40; ++i) engine->Step(1.f / 60.f);
    ASSERT_TRUE(plain.gameObject().ActiveSelf());
    Draw();
    ASSERT_GT(plain.ScreenSize().x, 0.f);
    EXPECT_EQ(twice.ScreenSize().x, 0.f);

    Click(Centre(shop));
    EXPECT_EQ(shopped, 1) << "the HUD under the card is out of reach";
    EXPECT_TRUE(bonus.IsOpen());
    Click(Centre(plain));
    EXPECT_FALSE(bonus.IsOpen());
    EXPECT_EQ(taken, std::vector<float>{1.f}) << "the plain control takes it once, plain";
}

// With the test advertisement service the doubled take shows beside the
// plain one; clicked, the advertisement's card holds the window for its
// seconds (the plain take out of reach), then the bonus is paid doubled.
TEST_F(PopUpWindow, TheDoubledBonusPlaysTheTestAdvertisementsCardFirst) {
    testsupport::TestAds ads;
    auto& bonus = Get<BonusRewardMenu>("Bonus");
    std::vector<float> taken;
    bonus.GatherEvent.Subscribe([&](float modifier) { taken.push_back(modifier); });
    bonus.OpenGatherRewardMenu("Twice the bread", "Bread");
    for (int i = 0; i < 40; ++i) engine->Step(1.f / 60.f);
    Draw();
    Button& twice = *bonus.ButtonReward();
    Button& plain = *bonus.ButtonIntersition();
    ASSERT_GT(twice.ScreenSize().x, 0.f);
    ASSERT_GT(plain.ScreenSize().x, 0.f);
    EXPECT_LT(twice.ScreenPosition().x + twice.ScreenSize().x, plain.ScreenPosition().x) << "side by side";
    const Vector2 onPlain = Centre(plain);
    Click(Centre(twice));
    ASSERT_TRUE(ads.Service().Playing());
    const auto card = Draw();
    EXPECT_GT(Paper(card, {220.f, 260.f}, {300.f, 300.f}), 2500) << "the advertisement's card";
    Click(onPlain);
    EXPECT_TRUE(taken.empty()) << "under the advertisement nothing answers";
    for (int i = 0; i < static_cast<int>(60 * TestAdService::kSeconds) + 5; ++i) engine->Step(1.f / 60.f);
    EXPECT_FALSE(ads.Service().Playing());
    EXPECT_EQ(taken, std::vector<float>{2.f});
    EXPECT_FALSE(bonus.IsOpen());
}

// A car's multiplying control is an advertisement's: without a service only the plain one shows.
TEST_F(PopUpWindow, TheCarPanelShowsItsButtonsAndHidesTheBlockedControls) {
    auto& car = Get<SwitchCarRewardMenu>("CarSpot");
    int served = 0;
    Button& serve = Get<Button>("CarPanel/Serve");
    serve.onClick.Subscribe([&] { ++served; });
    car.TurnOn();
    const auto open = Draw();
    EXPECT_FALSE(scene->Find("Shop")->ActiveSelf()) << "the blocked control is hidden";
    EXPECT_GT(Paper(open, {220.f, 260.f}, {300.f, 300.f}), 2500);
    ASSERT_GT(serve.ScreenSize().x, 0.f) << "the panel's button is laid out on the card";
    EXPECT_FALSE(scene->Find("CarPanel/Triple")->ActiveInHierarchy());
    EXPECT_EQ(Get<Button>("CarPanel/Triple").ScreenSize().x, 0.f) << "no advertisement service: no multiplied reward";
    Click(Centre(serve));
    EXPECT_EQ(served, 1);
    car.TurnOff();
    const auto closed = Draw();
    EXPECT_EQ(Paper(closed, {300.f, 200.f}, {500.f, 400.f}), 0);
    EXPECT_TRUE(scene->Find("Shop")->ActiveSelf());
}
