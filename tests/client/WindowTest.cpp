// Level1 in a real window (run under a virtual display by ctest): frames are
// drawn through the level's camera, the visible flag hides objects, the
// window's pointer steers the player and presses the controls it draws.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <set>

#include "client/Level1Window.h"
#include "client/MoneyCounterDrawing.h"
#include "platform/input/JoystickModel.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/scene/Renderer.h"
#include "platform/ui/Button.h"

using namespace engine;

namespace {

using clienttest::kStep;
using clienttest::Rgb;
using Level1Window = clienttest::Level1WindowOf<640, 360>;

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

// The controls in the window: a click on the HUD's button opens the upgrade
// menu, a click on a price button the window drew there buys that level, and
// clicks on the menu or its buttons never reach the joystick.
TEST_F(Level1Window, AClickOnAControlPressesItAndNeverSteers) {
    auto* stick = Object("UI/Joystick").GetComponent<JoystickModel>();
    ASSERT_NE(stick, nullptr);
    // The cash desk's pile pays for the first level.
    Object("Player").GetComponent<NavMeshAgent>()->Warp(Object("Shop/CashDesk").transform().Position() +
                                                        Vector3{0.f, 0.f, -1.f});
    for (int i = 0; i < 180; ++i) engine->Step(kStep);
    const std::optional<std::int32_t> before = client::ReadMoney(*engine);
    ASSERT_TRUE(before && *before >= 10) << "the pile was banked";

    GameObject& menu = Object("UpgradeMenu");
    const auto click = [&](Vector2 at) {
        DrawAndRead();  // lays the controls out where this frame shows them
        ClickAt(at);
        EXPECT_FALSE(stick->Held());
        EXPECT_FALSE(engine->Touch().Pressed()) << "a click on a control is no touch of the game's";
    };
    const Button& opener = *Object("UpgradeMenuButton").GetComponent<Button>();

    ASSERT_FALSE(menu.ActiveSelf());
    DrawAndRead();  // the HUD's buttons are laid out at the window's scale, as a player first sees them
    click(Centre(opener));
    ASSERT_TRUE(menu.ActiveSelf()) << "the HUD button opened the menu";

    Button& buy = *Object("UpgradeMenu/Player/Upgrades/Speed/Buy").GetComponent<Button>();
    DrawAndRead();
    ASSERT_GT(buy.ScreenSize().x, 0.f) << "the window laid the price button out";
    const Vector2 onBuy = Centre(buy);
    EXPECT_GT(onBuy.x, 0.f);
    EXPECT_LT(onBuy.y, static_cast<float>(kHeight)) << "the menu fits the window";
    click(onBuy);
    const std::optional<std::int32_t> after = client::ReadMoney(*engine);
    ASSERT_TRUE(after);
    EXPECT_LT(*after, *before) << "the click bought the farmer's next speed level";
    EXPECT_FALSE(menu.ActiveSelf()) << "the menu closes while the camera shows the upgrade";
    EXPECT_FALSE(Object("UpgradeMenuButton").ActiveInHierarchy()) << "and cannot be opened again meanwhile";
    for (int i = 0; i < 10 * 60 && !Object("UpgradeMenuButton").ActiveInHierarchy(); ++i) engine->Step(kStep);
    ASSERT_TRUE(Object("UpgradeMenuButton").ActiveInHierarchy()) << "the HUD is back after the camera";
    click(Centre(opener));
    ASSERT_TRUE(menu.ActiveSelf());

    // A click on the menu beside its buttons changes nothing (two buttons' widths
    // to the left: on the plate, whatever the menu's scale in this window).
    click({buy.ScreenPosition().x - 2.f * buy.ScreenSize().x, buy.ScreenPosition().y});
    EXPECT_TRUE(menu.ActiveSelf());
    EXPECT_EQ(client::ReadMoney(*engine), after);

    click(Centre(opener));
    EXPECT_FALSE(menu.ActiveSelf()) << "the same button closes it";
}

// The options menu: its HUD button opens the panel, whose tab buttons slide
// in and are laid out where they are drawn; a click on one shows its tab, and
// the HUD button closes the menu again. Clicks on the panel never steer.
TEST_F(Level1Window, TheOptionsMenuOpensAndItsTabsAnswerClicks) {
    auto* stick = Object("UI/Joystick").GetComponent<JoystickModel>();
    const auto click = [&](Vector2 at) {
        DrawAndRead();
        ClickAt(at);
        EXPECT_FALSE(stick->Held());
    };
    const auto steps = [&](int n) {
        for (int i = 0; i < n; ++i) {
            engine->Step(kStep);
            DrawAndRead();
        }
    };
    GameObject& panel = Object("OptionsPanel");
    Button& about = *Object("OptionsPanel/Tabs/About").GetComponent<Button>();
    ASSERT_FALSE(panel.ActiveSelf());
    DrawAndRead();  // the HUD's buttons are laid out at the window's scale, as a player first sees them
    click(Centre(*Object("OptionsButton").GetComponent<Button>()));
    ASSERT_TRUE(panel.ActiveSelf());
    EXPECT_FALSE(Object("OptionsPanel/AboutTab").ActiveSelf());
    steps(30);  // the tab buttons have slid in
    ASSERT_GT(about.ScreenSize().x, 0.f) << "the window laid the tab button out";
    const Vector2 onAbout = Centre(about);
    EXPECT_GT(onAbout.x, 0.f);
    EXPECT_LT(onAbout.y, static_cast<float>(kHeight)) << "the panel fits the window";

    // A click beside the buttons, on the panel, changes nothing.
    click({onAbout.x, onAbout.y + 80.f});
    EXPECT_FALSE(Object("OptionsPanel/AboutTab").ActiveSelf());
    EXPECT_FALSE(engine->Touch().Pressed());
    click(onAbout);
    EXPECT_TRUE(Object("OptionsPanel/AboutTab").ActiveSelf());
    EXPECT_FALSE(Object("OptionsPanel/HelpTab").ActiveSelf());

    click(Centre(*Object("OptionsButton").GetComponent<Button>()));
    EXPECT_FALSE(panel.ActiveSelf()) << "the same button closes it";
}

// On a phone-shaped window the money counter and the menus still fit and
// read: the counter's coin in its corner, every tab button inside the window,
// the menus' text at the size it has on a big window (lines of dark ink as far
// apart as there), the upgrade menu's plates scrolling under a drag.
using Level1WindowPhone = clienttest::Level1WindowOf<360, 640>;

namespace {

// How tall the lines of dark text (menu ink) in the window's columns [x0, x1)
// and rows [y0, y1) counted from the top are: the median height in pixels of
// their runs of inked rows, a gap of up to two rows (the dot of an "i") kept
// within a line; 0 with no line.
int TextHeight(const std::vector<std::uint8_t>& pixels, int width, int height, int x0, int x1, int y0, int y1) {
    std::vector<int> heights;
    int top = -1, last = -100;
    for (int y = y0; y < y1; ++y) {
        int ink = 0;
        for (int x = x0; x < x1; ++x) {
            const std::uint8_t* c =
                &pixels[(static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4];
            ink += c[0] < 110 && c[1] < 90 && c[2] < 70 && c[0] > c[2];
        }
        if (ink < 2) continue;
        if (y - last > 3) {
            if (top >= 0) heights.push_back(last - top + 1);
            top = y;
        }
        last = y;
    }
    if (top >= 0) heights.push_back(last - top + 1);
    if (heights.empty()) return 0;
    std::sort(heights.begin(), heights.end());
    return heights[heights.size() / 2];
}

}  // namespace

TEST_F(Level1WindowPhone, TheCounterAndTheOptionsMenuFitAPhoneShapedWindow) {
    const auto gold = [](Rgb c) { return c.r > 220 && c.g > 150 && c.b < 110; };
    std::vector<std::uint8_t> pixels = DrawAndRead();
    int coin = 0;
    // The counter's top left quarter, rows counted from the bottom.
    for (int y = kHeight - 70; y < kHeight - 10; ++y)
        for (int x = 10; x < 70; ++x) {
            const std::uint8_t* c = &pixels[(static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 4];
            coin += gold({c[0], c[1], c[2]}) ? 1 : 0;
        }
    EXPECT_GT(coin, 80) << "the coin of the counter";

    ASSERT_TRUE(Button::PressByPath(*engine, "OptionsButton"));
    for (int i = 0; i < 30; ++i) {
        engine->Step(kStep);
        DrawAndRead();
    }
    for (const char* path : {"OptionsPanel/Tabs/Help", "OptionsPanel/Tabs/About"}) {
        const Button& tab = *Object(path).GetComponent<Button>();
        EXPECT_GT(tab.ScreenSize().x, 20.f) << path;
        EXPECT_GE(tab.ScreenPosition().x, 0.f) << path;
        EXPECT_LE(tab.ScreenPosition().x + tab.ScreenSize().x, static_cast<float>(kWidth)) << path;
        EXPECT_LE(tab.ScreenPosition().y + tab.ScreenSize().y, static_cast<float>(kHeight)) << path;
    }
    // The how-to-play lines under the tabs, at the size they have on a big window.
    const Button& help = *Object("OptionsPanel/Tabs/Help").GetComponent<Button>();
    const int below = static_cast<int>(help.ScreenPosition().y + help.ScreenSize().y) + 14;
    pixels = DrawAndRead();
    Save(pixels, "phone-options");
    EXPECT_GE(TextHeight(pixels, kWidth, kHeight, 20, kWidth - 20, below, below + 160), 12) << "lines of 15 px text";
}

TEST_F(Level1WindowPhone, TheUpgradeMenuReadsAndScrollsOnAPhoneShapedWindow) {
    ASSERT_TRUE(Button::PressByPath(*engine, "UpgradeMenuButton"));
    engine->Step(kStep);
    DrawAndRead();
    const std::vector<std::uint8_t> pixels = DrawAndRead();
    Save(pixels, "phone-upgrades");
    const Button& farmer = *Object("UpgradeMenu/Player/Upgrades/Speed/Buy").GetComponent<Button>();
    const Button& shelf = *Object("UpgradeMenu/WheatShelf/Upgrades/Capacity/Buy").GetComponent<Button>();
    ASSERT_GT(farmer.ScreenSize().x, 0.f);
    ASSERT_GT(shelf.ScreenSize().x, 0.f);
    EXPECT_GE(farmer.ScreenSize().y, 27.f) << "price buttons as big as on a big window";
    EXPECT_GE(farmer.ScreenSize().x, 100.f);
    EXPECT_LE(farmer.ScreenPosition().x + farmer.ScreenSize().x, static_cast<float>(kWidth));
    // The tracks' names and levels left of the buttons, at the size they have on a big window.
    const int left = 20, right = static_cast<int>(farmer.ScreenPosition().x) - 4;
    EXPECT_GE(TextHeight(pixels, kWidth, kHeight, left, right, static_cast<int>(shelf.ScreenPosition().y) - 40,
                         static_cast<int>(farmer.ScreenPosition().y) + 40),
              10)
        << "lines of 14 px text (9 px tall at the 10 px it shrank to once)";

    // A drag up on the plates (beside their buttons) scrolls them up; every
    // button follows; the wheel brings them back.
    const Vector2 shelfAt = shelf.ScreenPosition(), farmerAt = farmer.ScreenPosition();
    const int x = left + 10, y = static_cast<int>(farmerAt.y);
    PushMouse(SDL_MOUSEBUTTONDOWN, x, y);
    PushMouse(SDL_MOUSEMOTION, x, y - 15);
    PushMouse(SDL_MOUSEMOTION, x, y - 300);
    PushMouse(SDL_MOUSEBUTTONUP, x, y - 300);
    ASSERT_TRUE(window->HandleEvents(*engine, true));
    engine->Step(kStep);
    DrawAndRead();
    EXPECT_TRUE(Object("UpgradeMenu").ActiveSelf()) << "a drag on the menu presses nothing";
    const float moved = farmerAt.y - farmer.ScreenPosition().y;
    EXPECT_GT(moved, 10.f) << "scrolled up";
    EXPECT_LT(moved, 300.f) << "no further than the last plate";
    EXPECT_FLOAT_EQ(farmer.ScreenPosition().x, farmerAt.x);
    if (shelf.ScreenSize().x > 0.f) {
        EXPECT_FLOAT_EQ(shelfAt.y - shelf.ScreenPosition().y, moved) << "all plates move together";
    }

    PushMouse(SDL_MOUSEBUTTONDOWN, x, y);  // the pointer back over the plates
    PushMouse(SDL_MOUSEBUTTONUP, x, y);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 20;
    ASSERT_EQ(SDL_PushEvent(&wheel), 1) << SDL_GetError();
    ASSERT_TRUE(window->HandleEvents(*engine, true));
    DrawAndRead();
    EXPECT_FLOAT_EQ(farmer.ScreenPosition().y, farmerAt.y) << "back at the top";
}
