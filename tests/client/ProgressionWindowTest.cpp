// Level1's progression in a real window (run under a virtual display by
// ctest), checked from the pixels drawn: the quest panel with its text and
// bar, the quest's pointers, the reward pop-up and the level map, and clicks
// on their controls doing what the game's own controls do.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>

#include "client/Hud.h"
#include "client/Level1Window.h"
#include "frame/save/LevelModel.h"
#include "gatherers/PlayerGatherer.h"
#include "items/BaseConsumableObject.h"
#include "items/CarriedMoney.h"
#include "client/SceneQuery.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/persistence/Clock.h"
#include "platform/scene/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "presentation/LevelPlate.h"
#include "presentation/UIMenu.h"
#include "presentation/WelcomeBackCard.h"
#include "progression/GroundArrowTutorPointer.h"
#include "progression/QuestPanel.h"
#include "progression/RewardMenu.h"

using namespace engine;

namespace {

using clienttest::kStep;
using clienttest::Rgb;

class Level1WindowProgression : public clienttest::Level1WindowOf<1280, 720> {
protected:
    using Pixels = std::vector<std::uint8_t>;

    void TearDown() override {
        clienttest::Level1WindowOf<1280, 720>::TearDown();
        Clock::UseSystemTime();
    }
    void Steps(float seconds) {
        for (float t = 0.f; t < seconds; t += kStep) engine->Step(kStep);
    }
    // The colour at a point of the window, in window points from the top left (as controls are laid out).
    Rgb Pixel(const Pixels& pixels, float x, float y) const {
        const int px = std::clamp(static_cast<int>(x), 0, kWidth - 1);
        const int py = std::clamp(kHeight - 1 - static_cast<int>(y), 0, kHeight - 1);
        const std::uint8_t* c = &pixels[(static_cast<std::size_t>(py) * kWidth + static_cast<std::size_t>(px)) * 4];
        return {c[0], c[1], c[2]};
    }
    // Pixels of the rectangle (window points from the top left) that pass `test`.
    template <class Test>
    int Count(const Pixels& pixels, Vector2 low, Vector2 high, Test test) const {
        int n = 0;
        for (float y = low.y; y <= high.y; y += 1.f)
            for (float x = low.x; x <= high.x; x += 1.f) n += test(Pixel(pixels, x, y)) ? 1 : 0;
        return n;
    }
    // Where a world point is drawn, in window points from the top left.
    Vector2 Screen(Vector3 world) const {
        Vector2 p;
        EXPECT_TRUE(client::Project(window->Renderer().ViewProjection(), world, kWidth, kHeight, p));
        return {p.x, static_cast<float>(kHeight) - p.y};
    }
    static int Differing(const Pixels& a, const Pixels& b, int x0, int y0, int x1, int y1, int width, int height) {
        int n = 0;
        for (int y = std::max(y0, 0); y <= std::min(y1, height - 1); ++y)
            for (int x = std::max(x0, 0); x <= std::min(x1, width - 1); ++x) {
                const std::size_t i = (static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width) +
                                       static_cast<std::size_t>(x)) * 4;
                n += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
            }
        return n;
    }
    Button& ButtonAt(const char* path) { return *Object(path).GetComponent<Button>(); }
    std::int32_t Money() { return client::ReadMoney(*engine).value_or(-1); }
    void HarvestWheat(int count) {
        auto* player = Object("Player").GetComponent<PlayerGatherer>();
        for (int i = 1; i <= count; ++i) {
            auto* crop = Object(("WheatField/Wheat" + std::to_string(i)).c_str()).GetComponent<BaseConsumableObject>();
            ASSERT_NE(crop, nullptr);
            player->Gather(crop);
        }
    }
    // The first quest done: its reward pop-up comes up.
    void FinishTheFirstQuest() {
        HarvestWheat(5);
        auto* menu = Object("UI/RewardMenu").GetComponent<RewardMenu>();
        for (int i = 0; i < 600 && !menu->IsOpen(); ++i) engine->Step(kStep);
        ASSERT_TRUE(menu->IsOpen()) << "five wheat finish the first quest";
    }

    static bool Paper(Rgb c) { return c.r > 235 && c.g > 225 && c.b > 200 && c.b < 235; }
    static bool White(Rgb c) { return c.r > 230 && c.g > 230 && c.b > 230; }
    static bool Gold(Rgb c) { return c.r > 200 && c.g > 160 && c.b < 110; }
    static bool QuestCard(Rgb c) { return c.r < 70 && c.g < 80 && c.b < 100 && c.b > c.r; }
    static bool BarGreen(Rgb c) { return c.g > 170 && c.r < 140 && c.b < 110; }
    static int Luminance(Rgb c) { return (299 * c.r + 587 * c.g + 114 * c.b) / 1000; }
};

}  // namespace

// The first quest in the panel at the top: its text (the first word white, the
// rest in the panel's gold), its icon and button on the dark card, and the bar
// at 0/12. The panel goes with the menu a cut-scene closes, and its button
// shows where the quest is (the camera flies there, the menu closes).
TEST_F(Level1WindowProgression, TheQuestPanelShowsTheQuestAndHidesWithTheMenu) {
    Steps(0.2f);
    const QuestPanel& panel = *Object("UI/QuestPanel").GetComponent<QuestPanel>();
    ASSERT_NE(panel.Text().find("wheat"), std::string::npos) << panel.Text();
    const Pixels shown = DrawAndRead();
    Save(shown, "quest");
    Button& go = ButtonAt("UI/QuestPanel/Go");
    ASSERT_GT(go.ScreenSize().x, 0.f) << "the panel laid its button out";
    const Vector2 goLow = go.ScreenPosition(), goHigh = goLow + go.ScreenSize();
    EXPECT_LT(goLow.y, 120.f) << "at the top of the window";
    EXPECT_NEAR(goHigh.x, 640.f + 270.f - 12.f, 2.f) << "at the right end of a panel in the middle";

    // The card left of the button, the text in its upper half, the bar in its lower.
    const Vector2 cardLow{640.f - 200.f, goLow.y}, cardHigh{goLow.x - 10.f, goHigh.y};
    const Vector2 textHigh{cardHigh.x, 0.5f * (cardLow.y + cardHigh.y)};
    EXPECT_GT(Count(shown, cardLow, cardHigh, QuestCard), 2000) << "the dark quest card";
    EXPECT_GT(Count(shown, cardLow - Vector2{80.f, 0.f}, textHigh, White), 60) << "the first word";
    EXPECT_GT(Count(shown, cardLow - Vector2{80.f, 0.f}, textHigh, Gold), 60) << "the rest in the main-part colour";
    EXPECT_EQ(Count(shown, {cardLow.x, textHigh.y}, cardHigh, BarGreen), 0) << "nothing done yet: 0/12";

    // The upgrade menu opens over the panel and leaves it where it was: its
    // price buttons are the menu's, not the HUD's the panel keeps clear of.
    ASSERT_TRUE(Button::PressByPath(*engine, "UpgradeMenuButton"));
    DrawAndRead();
    DrawAndRead();
    EXPECT_NEAR(go.ScreenPosition().y, goLow.y, 1.f) << "the panel stays at the top under the open menu";
    ASSERT_TRUE(Button::PressByPath(*engine, "UpgradeMenuButton"));
    DrawAndRead();

    // A cut-scene closes the menu: no panel.
    Object("UI").GetComponent<UIMenu>()->Close();
    const Pixels closed = DrawAndRead();
    EXPECT_LT(Count(closed, cardLow, cardHigh, QuestCard), 100);
    Object("UI").GetComponent<UIMenu>()->Open();

    DrawAndRead();
    Click(go);
    EXPECT_FALSE(Object("UI/QuestPanel").ActiveInHierarchy()) << "the camera shows the quest's place, the menu closed";
}

// A reward left waiting when the game was quit: after the restart the panel
// offers it with its take button and a red badge counting the rewards
// waiting, and a click there brings the reward pop-up back.
TEST_F(Level1WindowProgression, ARewardLeftWaitingIsOfferedOnThePanelAfterARestart) {
    Steps(0.2f);
    const auto red = [](Rgb c) { return c.r > 200 && c.g < 70 && c.b < 70; };
    const auto badge = [&](const Pixels& pixels, const Button& button) {
        const Vector2 corner{button.ScreenPosition().x + button.ScreenSize().x, button.ScreenPosition().y};
        return Count(pixels, corner - Vector2{16.f, 12.f}, corner + Vector2{8.f, 12.f}, red);
    };
    EXPECT_EQ(badge(DrawAndRead(), ButtonAt("UI/QuestPanel/Go")), 0) << "nothing waits in a fresh game";
    FinishTheFirstQuest();
    SceneErrors errors;
    ASSERT_TRUE(manager->LoadSceneNow(1, errors)) << errors.ToString();
    Steps(0.2f);
    ASSERT_FALSE(Object("UI/RewardMenu").GetComponent<RewardMenu>()->IsOpen());
    DrawAndRead();
    const Pixels pixels = DrawAndRead();
    Button& take = ButtonAt("UI/QuestPanel/Take");
    ASSERT_GT(take.ScreenSize().x, 0.f) << "the panel offers the reward";
    EXPECT_FALSE(Object("UI/QuestPanel/Go").ActiveInHierarchy());
    EXPECT_GT(badge(pixels, take), 80) << "a red badge at the button's corner";
    Click(take);
    EXPECT_TRUE(Object("UI/RewardMenu").GetComponent<RewardMenu>()->IsOpen()) << "the click brings the pop-up";
}

// The quest's pointers where the models put them: the air arrow over the
// field, and a ground line that grows from the farmer towards its target.
TEST_F(Level1WindowProgression, ThePointersAreDrawnWhereTheModelsPutThem) {
    Steps(0.2f);
    ASSERT_TRUE(Object("QuestArrow").ActiveInHierarchy()) << "the first quest points at the wheat field";
    Renderer& arrow = *Object("QuestArrow/Arrow").GetComponent<Renderer>();
    const Pixels withArrow = DrawAndRead();
    arrow.SetVisible(false);
    const Pixels withoutArrow = DrawAndRead();
    arrow.SetVisible(true);
    const Vector2 at = Screen(Object("QuestArrow/Arrow").transform().Position());
    const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
    EXPECT_GT(Differing(withArrow, withoutArrow, x - 30, y - 60, x + 30, y + 10, kWidth, kHeight), 300)
        << "the arrow is drawn at its transform";

    // The ground line towards the next farm's buy place, growing at its speed.
    auto& guide = *Object("Player/Guide").GetComponent<GroundArrowTutorPointer>();
    Transform& target = Object("BuyFarm").transform();
    const Pixels before = DrawAndRead();
    guide.PointToTarget(&target);
    Steps(0.1f);
    const Vector2 from = Screen(guide.Point(1));
    const Vector2 to = Screen(target.Position());
    const auto band = [&](const Pixels& a, const Pixels& b, float share) {
        const Vector2 p = from + (to - from) * share;
        return Differing(a, b, static_cast<int>(p.x) - 12, static_cast<int>(p.y) - 12, static_cast<int>(p.x) + 12,
                         static_cast<int>(p.y) + 12, kWidth, kHeight);
    };
    const Pixels early = DrawAndRead();
    Save(early, "pointer");
    EXPECT_GT(band(early, before, 0.06f), 40) << "the line starts at the farmer";
    EXPECT_EQ(band(early, before, 0.75f), 0) << "a tenth of a second in, it has not got far";
    Steps(3.f);
    const Pixels grown = DrawAndRead();
    EXPECT_GT(band(grown, before, 0.75f), 40) << "three seconds in, it reaches towards the target";
    guide.EndPointToTarget();
    const Pixels ended = DrawAndRead();
    EXPECT_EQ(band(ended, before, 0.75f) + band(ended, before, 0.06f), 0) << "ended, it is gone";
}

// A finished quest's reward as a banner below the quest panel: the scene
// not dimmed, the farmer in plain sight, one collect button and no doubling;
// a click on the banner takes nothing, a click on its button takes the reward
// as bills the farmer collects, and the quest bar moves on. Left alone, the
// banner takes the next reward by itself.
TEST_F(Level1WindowProgression, TheRewardBannerKeepsClearOfTheFarmerAndPaysWhenItsButtonIsClicked) {
    Steps(0.2f);
    const Pixels before = DrawAndRead();
    FinishTheFirstQuest();
    const Pixels popup = DrawAndRead();
    Save(popup, "reward");
    const Button& go = ButtonAt("UI/QuestPanel/Go");
    const float below = go.ScreenPosition().y + go.ScreenSize().y;
    EXPECT_GT(Count(popup, {440.f, below + 30.f}, {600.f, below + 60.f}, Paper), 3000) << "the banner below the quest panel";
    EXPECT_EQ(Count(popup, {430.f, 330.f}, {850.f, 420.f}, Paper), 0) << "nothing in the middle";
    EXPECT_NEAR(Luminance(Pixel(popup, 1200.f, 650.f)), Luminance(Pixel(before, 1200.f, 650.f)), 12) << "no dimming";
    const auto shirt = [](Rgb c) { return c.b > c.r + 35 && c.b > c.g + 25; };
    const Vector3 farmer = Object("Player").transform().Position();
    EXPECT_TRUE(shirt(At(popup, farmer + Vector3{0.f, 1.1f, 0.f}))) << "the farmer's shirt in sight";

    Button& collect = ButtonAt("UI/RewardMenu/Panel/Collect");
    ASSERT_GT(collect.ScreenSize().x, 0.f);
    EXPECT_GT(Count(popup, collect.ScreenPosition(), collect.ScreenPosition() + collect.ScreenSize(), BarGreen), 1000)
        << "a green collect button where it was laid out";

    // A click on the banner beside its button takes nothing and steers nothing.
    const std::int32_t money = Money();
    ClickAt({collect.ScreenPosition().x - 120.f, collect.ScreenPosition().y + 10.f});
    EXPECT_TRUE(Object("UI/RewardMenu").GetComponent<RewardMenu>()->IsOpen());
    EXPECT_FALSE(engine->Touch().Pressed());
    DrawAndRead();
    Click(collect);
    EXPECT_FALSE(Object("UI/RewardMenu").GetComponent<RewardMenu>()->IsOpen());
    Steps(1.5f);  // the bills land and can be picked up
    std::vector<Vector3> bills;
    std::int32_t worth = 0;
    const Vector3 spawner = Object("Rewards").transform().Position();
    client::ForEachActive<CarriedMoney>(*engine, [&](CarriedMoney& bill) {
        if ((bill.transform().Position() - spawner).Magnitude() > 3.f) return true;
        bills.push_back(bill.transform().Position());
        worth += bill.Cost();
        return true;
    });
    EXPECT_EQ(bills.size(), 1u) << "one bill at the reward spot";
    for (const Vector3& bill : bills) {
        Object("Player").GetComponent<NavMeshAgent>()->Warp(bill);
        Steps(0.5f);
    }
    EXPECT_GT(worth, 0);
    EXPECT_EQ(Money(), money + worth) << "the first quest's reward of one bill, banked";

    const Pixels after = DrawAndRead();
    const Vector2 goLow = ButtonAt("UI/QuestPanel/Go").ScreenPosition();
    const Vector2 goHigh = goLow + ButtonAt("UI/QuestPanel/Go").ScreenSize();
    const float middle = 0.5f * (goLow.y + goHigh.y);
    EXPECT_GT(Count(after, {640.f - 200.f, middle}, {640.f - 150.f, goHigh.y}, BarGreen), 30) << "1/12 of the bar";
    EXPECT_EQ(Count(after, {640.f + 50.f, middle}, {goLow.x - 20.f, goHigh.y}, BarGreen), 0);

    // The next quest's reward, left alone, is taken by itself.
    auto& menu = *Object("UI/RewardMenu").GetComponent<RewardMenu>();
    menu.OpenGatherRewardMenu("Stock the wheat shelf", "+10", "Wheat");
    Steps(menu.CollectByItselfAfter() - 0.5f);
    EXPECT_TRUE(menu.IsOpen());
    Steps(1.f);
    EXPECT_FALSE(menu.IsOpen()) << "the banner took the reward by itself";
}

// The level map on coming back after a while: it opens by itself, its plate
// shows the farm's income ready, a click on its collect button pays it and
// starts the countdown again, a locked plate shows no controls, and its close
// button closes it.
TEST_F(Level1WindowProgression, TheLevelMapShowsItsPlatesAndItsButtonsWork) {
    Clock::Set(*DateTime::FromParts(2026, 3, 1, 12, 0, 0, DateTimeKind::Local));
    Steps(0.2f);
    FinishTheFirstQuest();
    DrawAndRead();
    Click(ButtonAt("UI/RewardMenu/Panel/Collect"));

    // Off to the boot scene, and back eleven minutes later: the countdown of ten has run out.
    SceneErrors errors;
    ASSERT_TRUE(manager->LoadSceneNow(0, errors)) << errors.ToString();
    Clock::Advance(TimeSpan::FromSeconds(660));
    ASSERT_TRUE(manager->LoadSceneNow(1, errors)) << errors.ToString();
    engine->Step(kStep);
    // First the welcome: what the farm earned meanwhile, on a card that pays it; then the map.
    const WelcomeBackCard& welcome = *Object("WelcomeBack").GetComponent<WelcomeBackCard>();
    ASSERT_TRUE(welcome.Shown()) << "a card greets the player coming back";
    EXPECT_FALSE(Object("LevelMapPanel").ActiveInHierarchy()) << "before the map";
    const std::string line = welcome.Line();
    ASSERT_EQ(line.rfind("While you were away: +", 0), 0u) << line;
    const std::int32_t away = std::stoi(line.substr(22));
    EXPECT_GT(away, 0);
    const Pixels card = DrawAndRead();
    Save(card, "welcome");
    EXPECT_GT(Count(card, {560.f, 300.f}, {720.f, 340.f}, Paper), 3000) << "the card in the middle";
    const std::int32_t before = Money();
    Click(*welcome.CollectButton());
    EXPECT_EQ(Money(), before + away) << "the card pays what it says";
    EXPECT_FALSE(welcome.Shown());
    ASSERT_TRUE(Object("LevelMapPanel").ActiveInHierarchy()) << "then the map opens";
    EXPECT_TRUE(Object("LevelMapPanel/Plate1/Timer").ActiveInHierarchy()) << "the income taken, its countdown runs again";

    // Away from the map for another eleven minutes: its plate has the income ready.
    ASSERT_TRUE(Button::PressByPath(*engine, "LevelMapPanel/Close"));
    ASSERT_FALSE(Object("LevelMapPanel").ActiveInHierarchy());
    Clock::Advance(TimeSpan::FromSeconds(660));
    ASSERT_TRUE(Button::PressByPath(*engine, "LevelMapButton"));
    ASSERT_TRUE(Object("LevelMapPanel").ActiveInHierarchy());
    engine->Step(kStep);
    DrawAndRead();
    const LevelPlate& plate = *Object("LevelMapPanel/Plate1").GetComponent<LevelPlate>();
    ASSERT_NE(plate.Model(), nullptr);
    const Pixels map = DrawAndRead();
    Save(map, "levelmap");
    EXPECT_GT(Count(map, {620.f, 295.f}, {660.f, 315.f}, [](Rgb c) { return Paper(c) || White(c); }), 500)
        << "the map's card in the middle";

    Button& collect = ButtonAt("LevelMapPanel/Plate1/Collect");
    ASSERT_GT(collect.ScreenSize().x, 0.f) << "income ready: the collect button is laid out";
    const float row = collect.ScreenPosition().y + 0.5f * collect.ScreenSize().y;
    EXPECT_GT(Count(map, collect.ScreenPosition(), collect.ScreenPosition() + collect.ScreenSize(), BarGreen), 800);
    EXPECT_FALSE(Object("LevelMapPanel/Plate1/Double").ActiveInHierarchy());
    EXPECT_EQ(Count(map, {collect.ScreenPosition().x - 126.f, row - 15.f}, {collect.ScreenPosition().x - 10.f, row + 15.f}, Gold), 0)
        << "no advertisement service: no doubled collect beside it";
    const auto red = [](Rgb c) { return c.r > 200 && c.g < 70 && c.b < 70; };
    const Vector2 markLow{880.f, row - 50.f}, markHigh{970.f, row - 26.f};
    EXPECT_GT(Count(map, markLow, markHigh, red), 200) << "the plate says Ready";

    const std::string reward = plate.RewardText()->text();
    ASSERT_EQ(reward.rfind("<sprite=0>+", 0), 0u) << reward;
    const std::int32_t income = std::stoi(reward.substr(11));
    ASSERT_GT(income, 0);
    const std::int32_t money = Money();
    Click(collect);
    EXPECT_EQ(Money(), money + income) << "the plate's shown income, paid";
    Click(collect);
    EXPECT_EQ(Money(), money + income) << "paid once per countdown";
    const Pixels counting = DrawAndRead();
    EXPECT_TRUE(Object("LevelMapPanel/Plate1/Timer").ActiveInHierarchy());
    EXPECT_EQ(Count(counting, {700.f, row - 10.f}, {970.f, row + 10.f}, BarGreen), 0) << "no buttons while counting";
    EXPECT_EQ(Count(counting, markLow, markHigh, red), 0) << "and no Ready beside the countdown";

    // A locked level: a dark icon and no controls.
    Object("LevelMapPanel/Plate1").GetComponent<LevelPlate>()->Setup(std::make_shared<LevelModel>());
    const Pixels locked = DrawAndRead();
    const auto dark = [](Rgb c) { return c.r < 40 && c.g < 40 && c.b < 45; };
    EXPECT_GT(Count(locked, {325.f, row - 15.f}, {380.f, row + 15.f}, dark), 600) << "the lock look";
    EXPECT_EQ(Count(counting, {700.f, row - 10.f}, {970.f, row + 10.f}, BarGreen), 0);

    Click(ButtonAt("LevelMapPanel/Close"));
    EXPECT_FALSE(Object("LevelMapPanel").ActiveInHierarchy()) << "the close button closes it";
}

namespace {

using Level1WindowOnAPhone = clienttest::Level1WindowOf<360, 640>;

bool Inside(const Button& b, float width, float height) {
    const Vector2 low = b.ScreenPosition(), high = low + b.ScreenSize();
    return b.ScreenSize().x > 0.f && low.x >= 0.f && low.y >= 0.f && high.x <= width && high.y <= height;
}

}  // namespace

// On a phone held upright the quest panel and the reward pop-up fit the
// window, keep clear of the menu buttons and of the farmer in the middle (the
// quest panel lies at the bottom, the how-to-walk lines above it), and their
// controls still work.
TEST_F(Level1WindowOnAPhone, ThePanelsFitTheWindowAndTheirButtonsWork) {
    for (int i = 0; i < 12; ++i) engine->Step(kStep);
    DrawAndRead();  // ImGui sizes a new window of its own in its first frame and shows it from the next
    const std::vector<std::uint8_t> first = DrawAndRead();
    Save(first, "phone-start");
    const Vector3 farmer = Object("Player").transform().Position();
    // The camera stands back on a window held upright: the farmer is small, his shirt between his knees and his chin.
    for (float height : {0.8f, 1.05f}) {
        const Rgb drawn = At(first, farmer + Vector3{0.f, height, 0.f});
        EXPECT_TRUE(Shirt(drawn)) << "the farmer's shirt, no panel over it, at " << height << ": " << drawn.r << ","
                                  << drawn.g << "," << drawn.b;
    }
    // The how-to-walk lines above the panel wrap inside the window: none runs on to its right edge
    // (the rows up to the lines' top; the signs of the scene above them may stand at the edge).
    int cut = 0;
    for (int y = 16; y < 220; ++y)
        for (int x = kWidth - 14; x < kWidth - 4; ++x) {
            const std::uint8_t* c = &first[(static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 4];
            cut += c[0] > 215 && c[1] > 215 && c[2] > 215;
        }
    EXPECT_EQ(cut, 0) << "text at the window's right edge";
    const Button& go = *Object("UI/QuestPanel/Go").GetComponent<Button>();
    EXPECT_TRUE(Inside(go, kWidth, kHeight));
    EXPECT_GT(go.ScreenPosition().y, 0.75f * kHeight) << "the quest panel at the bottom";
    for (const char* path : {"UpgradeMenuButton", "LevelMapButton", "OptionsButton"}) {
        const Button& menu = *Object(path).GetComponent<Button>();
        EXPECT_GT(go.ScreenPosition().y, menu.ScreenPosition().y + menu.ScreenSize().y) << "below " << path;
    }

    // The upgrade menu opened over the panel takes the clicks there, the panel's button none.
    const Vector2 onGo = Centre(go);
    ASSERT_TRUE(Button::PressByPath(*engine, "UpgradeMenuButton"));
    engine->Step(kStep);
    DrawAndRead();
    ASSERT_TRUE(Object("UpgradeMenu").ActiveSelf());
    EXPECT_EQ(go.ScreenSize().x, 0.f) << "out of reach under the menu";
    PushMouse(SDL_MOUSEBUTTONDOWN, static_cast<int>(onGo.x), static_cast<int>(onGo.y));
    PushMouse(SDL_MOUSEBUTTONUP, static_cast<int>(onGo.x), static_cast<int>(onGo.y));
    ASSERT_TRUE(window->HandleEvents(*engine, true));
    engine->Step(kStep);
    EXPECT_TRUE(Object("UI/QuestPanel").ActiveInHierarchy()) << "no camera flight to the quest";
    EXPECT_TRUE(Object("UpgradeMenu").ActiveSelf());
    ASSERT_TRUE(Button::PressByPath(*engine, "UpgradeMenuButton"));
    engine->Step(kStep);
    DrawAndRead();
    EXPECT_GT(go.ScreenSize().x, 0.f) << "the menu closed, the button is back";

    auto* player = Object("Player").GetComponent<PlayerGatherer>();
    for (int i = 1; i <= 5; ++i)
        player->Gather(Object(("WheatField/Wheat" + std::to_string(i)).c_str()).GetComponent<BaseConsumableObject>());
    auto* menu = Object("UI/RewardMenu").GetComponent<RewardMenu>();
    for (int i = 0; i < 600 && !menu->IsOpen(); ++i) engine->Step(kStep);
    ASSERT_TRUE(menu->IsOpen());
    DrawAndRead();
    const std::vector<std::uint8_t> banner = DrawAndRead();
    Save(banner, "phone");
    const Button& collect = *Object("UI/RewardMenu/Panel/Collect").GetComponent<Button>();
    EXPECT_TRUE(Inside(collect, kWidth, kHeight));
    EXPECT_GE(collect.ScreenSize().y, 40.f) << "big enough for a thumb";
    const Vector3 standing = Object("Player").transform().Position();
    for (float height : {0.8f, 1.05f})
        EXPECT_TRUE(Shirt(At(banner, standing + Vector3{0.f, height, 0.f}))) << "the banner keeps off the farmer, at " << height;

    const Vector2 at = Centre(collect);
    PushMouse(SDL_MOUSEBUTTONDOWN, static_cast<int>(at.x), static_cast<int>(at.y));
    PushMouse(SDL_MOUSEBUTTONUP, static_cast<int>(at.x), static_cast<int>(at.y));
    ASSERT_TRUE(window->HandleEvents(*engine, true));
    EXPECT_FALSE(menu->IsOpen()) << "the click took the reward";
}
