// The views of the HUD and the menus: what each shows of what its owner hands
// it (order bubbles over a customer, the car and a table, the level plate),
// the options menu and the tab bar, and the labels' rich-text tags.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "items/Order.h"
#include "frame/save/LevelModel.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/persistence/Clock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/CarConsumerGathererView.h"
#include "presentation/ConsumerGathererView.h"
#include "presentation/LevelPlate.h"
#include "presentation/Options.h"
#include "presentation/OrderPanel.h"
#include "presentation/RichText.h"
#include "presentation/TableOrdersView.h"
#include "presentation/tapMenu.h"
#include "purchases/PurchaseFixture.h"

using namespace engine;

namespace {

// Loads one scene per test, hands orders, a level model or button presses to a view in it, and
// then reads back what the scene's objects show: active flags, label text and sprite names, looked
// up by object path. Tests that involve a delay or a tween step the scene by frames or seconds
// between the action and the check, so their order of steps matters. The two label tests at the
// end use no scene and call the rich-text reader directly with strings.
class Views : public PurchaseScene {
protected:
    void SetUp() override {
        folder = "presentation";
        Load("views.json");
    }
    // An order line of `kind`, `current` of `count` delivered.
    Order* Line(const char* kind, std::int32_t current, std::int32_t count) {
        // Every call adds another Order component to the same "Orders" object, and `lines` records
        // them in call order, so a test can reach an order by index even when it was created
        // inside an argument list.
        Order& order = *scene->Find("Orders")->AddComponent<Order>();
        order.SetSprite(kind);
        order.SetCurrentCount(current);
        order.SetCount(count);
        lines.push_back(&order);
        return &order;
    }
    std::string TextOf(const std::string& path) { return Get<Text>(path).text(); }
    std::string SpriteOf(const std::string& path) { return Get<Image>(path).Sprite(); }

    std::vector<Order*> lines;
};

}  // namespace

TEST_F(Views, ACustomerShowsItsFirstLineNotCompleteAndMovesOnWhenItIs) {
    auto& view = Get<ConsumerGathererView>("Customer");
    // The wheat is already complete at 1/1, so the bubble has to skip index 0 and show the corn at
    // 2/3.
    const std::vector<Order*> orders{Line("Wheat", 1, 1), Line("Corn", 2, 3)};
    view.TurnPanels(true, orders);
    EXPECT_TRUE(Active("Customer/Order/Line"));
    EXPECT_EQ(TextOf("Customer/Order/Line"), "2/3");
    EXPECT_EQ(SpriteOf("Customer/Order/Line"), "Corn");

    // The corn goes on to a bread line: the bubble follows with its icon.
    orders[1]->Increment();
    // The increment took the corn from 2 to 3 of 3, so both earlier orders are complete and the
    // new third one is the first still open.
    const std::vector<Order*> more{orders[0], orders[1], Line("Bread", 0, 2)};
    view.UpdatePanels(more);
    EXPECT_EQ(TextOf("Customer/Order/Line"), "0/2");
    EXPECT_EQ(SpriteOf("Customer/Order/Line"), "Bread");

    view.TurnCash();
    EXPECT_FALSE(Active("Customer/Order/Line"));
    EXPECT_TRUE(Active("Customer/Cash"));
    view.TurnSmile();
    EXPECT_TRUE(Active("Customer/Smile"));
    EXPECT_FALSE(Active("Customer/Cash"));
    // The smile goes by itself, so time has to pass here; the delay set in the scene must stay
    // below 1.1 s for this check to hold.
    Seconds(1.1f);
    EXPECT_FALSE(Active("Customer/Smile")) << "the smile goes after _timeToDisableSmile";

    // Handed out again with everything delivered, the bubble shows no stale line.
    view.TurnPanels(true, {orders[0]});
    // The bubble itself is turned on by the flag alone; only its line depends on there being an
    // incomplete order.
    EXPECT_TRUE(Active("Customer/Order"));
    EXPECT_FALSE(Active("Customer/Order/Line"));
    view.TurnPanels(false, {});
    EXPECT_FALSE(Active("Customer/Order"));
}

TEST_F(Views, TheCarShowsEveryLineOfItsOrder) {
    auto& view = Get<CarConsumerGathererView>("Car");
    // Braced lists are evaluated left to right, so `lines` holds milk, egg, jam and corn in that
    // order. This four-line call exists to turn the fourth panel on before the shorter order
    // arrives.
    view.TurnPanels(true, {Line("Milk", 0, 4), Line("Egg", 1, 2), Line("Jam", 3, 3), Line("Corn", 0, 1)});
    view.TurnPanels(true, {lines[0], lines[1], lines[2]});
    // Jam is complete at 3/3 and is still expected: unlike the customer and the table, the car
    // does not hide delivered lines.
    const struct {
        const char* panel;
        const char* text;
        const char* sprite;
    } shown[] = {{"Car/Order/Line1", "0/4", "Milk"}, {"Car/Order/Line2", "1/2", "Egg"}, {"Car/Order/Line3", "3/3", "Jam"}};
    for (const auto& line : shown) {
        EXPECT_TRUE(Active(line.panel)) << line.panel;
        EXPECT_EQ(TextOf(line.panel), line.text) << line.panel;
        EXPECT_EQ(SpriteOf(line.panel), line.sprite) << line.panel;
    }
    EXPECT_FALSE(Active("Car/Order/Line4")) << "the earlier order's fourth line is gone";
    view.TurnPanels(false, {});
    EXPECT_FALSE(Active("Car/Order/Line1"));
}

TEST_F(Views, ATableHidesEachLineOnceItIsComplete) {
    auto& view = Get<TableOrdersView>("Table");
    const std::vector<Order*> orders{Line("Coffee", 0, 8), Line("Muffin", 4, 4)};
    view.TurnPanels(true, &orders);
    EXPECT_TRUE(Active("Table/Orders"));
    EXPECT_EQ(TextOf("Table/Orders/Line1"), "0/8");
    EXPECT_EQ(SpriteOf("Table/Orders/Line1"), "Coffee");
    EXPECT_FALSE(Active("Table/Orders/Line2")) << "the muffins are all there";
    // Eight increments take the coffee from 0/8 to 8/8; the panel is expected to react only once
    // UpdatePanels is called with the list.
    for (int i = 0; i < 8; ++i) orders[0]->Increment();
    view.UpdatePanels(orders);
    EXPECT_FALSE(Active("Table/Orders/Line1"));

    // Without a list every panel goes with the table's panel.
    view.TurnPanels(true, nullptr);
    // A null list carries no counts to judge by, so all three panels come on, including the two
    // hidden above as complete.
    for (const char* panel : {"Table/Orders/Line1", "Table/Orders/Line2", "Table/Orders/Line3"}) EXPECT_TRUE(Active(panel));
    view.TurnPanels(false, nullptr);
    EXPECT_FALSE(Active("Table/Orders"));
    // Reads the line's own flag, which shows that the line was switched off itself and not merely
    // hidden along with its parent.
    EXPECT_FALSE(scene->Find("Table/Orders/Line1")->ActiveSelf());
}

// The buttons open one after another; a second press before they are all open
// starts over, and every button ends in the state of that second press.
TEST_F(Views, OptionsOpenTheirButtonsInTurnAndTwoQuickPressesEndInTheLast) {
    auto& options = Get<Options>("Settings");
    const auto open = [&](const char* path) { return Get<Animator>(std::string("SettingsPanel/") + path).GetBool("open"); };
    ASSERT_TRUE(Get<Button>("Settings").Press());
    EXPECT_TRUE(options.IsActive());
    EXPECT_TRUE(Active("SettingsPanel"));
    Frames(7);  // 0.117 s: the first button's turn has come
    EXPECT_TRUE(open("Sound"));
    EXPECT_FALSE(open("Music"));
    // Thirteen frames in all: Music must open after frame 7 and by frame 13, and Help must still
    // be waiting.
    Frames(6);  // 0.217 s
    EXPECT_TRUE(open("Music"));
    EXPECT_FALSE(open("Help"));

    options.ToggleMenu();  // closed before Help opened
    EXPECT_FALSE(Active("SettingsPanel"));
    // Long enough for Help's turn to have come, so an opening sequence that outlived the close
    // would show up here as an open button.
    Seconds(0.5f);
    for (const char* button : {"Sound", "Music", "Help"}) EXPECT_FALSE(open(button)) << button;

    options.ToggleMenu();
    options.ToggleMenu();
    // No frame is stepped between the three calls, so the sequence started by the first one must
    // not disturb the one started by the last.
    options.ToggleMenu();  // open, closed, open again within a frame
    Seconds(0.5f);
    for (const char* button : {"Sound", "Music", "Help"}) EXPECT_TRUE(open(button)) << button;
}

TEST_F(Views, ATabButtonShowsItsTabAndTheHighlightFollowsIt) {
    auto& bar = Get<tapMenu>("Bar");
    Transform& first = scene->Find("Bar/First")->transform();
    Transform& second = scene->Find("Bar/Second")->transform();
    Transform& focus = scene->Find("Bar/Focus")->transform();
    ASSERT_TRUE(Get<Button>("Bar/Second").Press());
    EXPECT_FALSE(Active("Bar/FirstTab"));
    EXPECT_TRUE(Active("Bar/SecondTab"));
    Seconds(0.1f);
    // Despite the name, only a position strictly between the two buttons' x, -2 and 3, is
    // required, which proves that the highlight slides and does not jump.
    const float halfway = focus.Position().x;
    EXPECT_GT(halfway, -2.f);
    EXPECT_LT(halfway, 3.f);
    // Brings the total to 0.35 s, by which time both the slide and the button's swelling must have
    // finished.
    Seconds(0.25f);
    EXPECT_NEAR(focus.Position().x, 3.f, 1e-4f);
    EXPECT_FLOAT_EQ(focus.Position().y, 1.f) << "only x moves";
    EXPECT_NEAR(second.LocalScale().x, tapMenu::kSelectScale, 1e-4f);

    // Back to the first while the second still swells: the second is reset at once.
    ASSERT_TRUE(Get<Button>("Bar/First").Press());
    // Three frames are 0.05 s, short enough that the next press lands while the previous animation
    // is still running.
    Frames(3);
    ASSERT_TRUE(Get<Button>("Bar/Second").Press());
    Frames(3);
    ASSERT_TRUE(Get<Button>("Bar/First").Press());
    // Checked with no frame stepped since the press, so the reset must happen within the click
    // itself.
    EXPECT_FLOAT_EQ(second.LocalScale().x, 1.f);
    // Gives a leftover scale tween time to act; if the reset did not also stop it, the second
    // button would grow again.
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(second.LocalScale().x, 1.f) << "no earlier pop runs on";
    EXPECT_NEAR(first.LocalScale().x, tapMenu::kSelectScale, 1e-4f);
    EXPECT_NEAR(focus.Position().x, -2.f, 1e-4f);
    EXPECT_TRUE(Active("Bar/FirstTab"));
    EXPECT_FALSE(Active("Bar/SecondTab"));
    bar.Click(nullptr);
    EXPECT_FALSE(Active("Bar/FirstTab")) << "a click on nothing only resets";
}

// A plate counting down its income, hidden for 30 s with 20 s to go, is
// ready as soon as it is shown again; a locked plate offers nothing.
TEST_F(Views, APlateShownAgainAfterItsCountdownRanOutIsReady) {
    // A fixed clock makes the countdown depend only on the Advance below, not on when the test
    // runs.
    Clock::Set(*DateTime::FromParts(2026, 6, 1, 12, 0, 0, DateTimeKind::Local));
    auto& plate = Get<LevelPlate>("Plate");
    auto model = std::make_shared<LevelModel>();
    model->SetLevel(1);
    model->SetIsUnlcok(true);
    model->SetProgress(0.5f);
    model->SetReward(1000);
    model->SetTimeToReward(20);
    model->SetMaxTimeToReward(60);
    plate.Setup(model);
    // The offer is the reward scaled by progress: 1000 x 0.5 = 500. The label keeps its sprite tag
    // as raw text.
    EXPECT_EQ(TextOf("Plate/Reward"), "<sprite=0>+500");
    EXPECT_EQ(TextOf("Plate/Complete"), "50% completed");
    EXPECT_TRUE(Active("Plate/Timer"));
    EXPECT_FALSE(Active("Plate/Collect"));

    plate.gameObject().SetActive(false);
    // The clock moves while the plate is inactive and no frame is stepped, so the plate has to
    // catch up from the clock when enabled: 20 - 30 is below zero, and the check accepts a clamped
    // 0 as well.
    Clock::Advance(TimeSpan::FromSeconds(30));
    plate.gameObject().SetActive(true);
    EXPECT_LE(model->TimeToReward(), 0);
    EXPECT_FALSE(Active("Plate/Timer"));
    EXPECT_TRUE(Active("Plate/Collect"));
    EXPECT_FALSE(Active("Plate/Double")) << "no advertisement service: the doubled collect stays hidden";
    EXPECT_TRUE(Active("Plate/Ready"));

    auto locked = std::make_shared<LevelModel>();
    locked->SetLevel(2);
    // Reuses the plate that was just showing Collect, so Setup must also clear what the previous
    // model had turned on.
    plate.Setup(locked);
    EXPECT_FALSE(Active("Plate/Collect"));
    EXPECT_FALSE(Active("Plate/Double"));
    EXPECT_TRUE(Active("Plate/Locked"));
    EXPECT_FALSE(Active("Plate/Unlocked"));
    EXPECT_EQ(Get<Image>("Plate/Icon").Color(), (Color{0.f, 0.f, 0.f, 1.f}));
    // A locked level is not kept as the plate's model, even though Setup was given one.
    EXPECT_EQ(plate.Model(), nullptr);
}

TEST(RichTextLabels, TagsReadAsSpritesAndColouredOrTiltedRuns) {
    struct Run {
        std::string text;
        int sprite;
        bool coloured;
        float rotation;
    };
    // A sprite run has empty text and its index, a text run has sprite -1. Unknown tags and tags
    // with a bad value vanish without a run, while a "<" that opens no tag stays text: "3 < 4 <b>"
    // reads as "3 < 4 ". Colour and rotation hold across sprites until their closing tag or the
    // end.
    const struct {
        const char* label;
        std::vector<Run> runs;
    } cases[] = {
        {"<sprite=0>120", {{"", 0, false, 0.f}, {"120", -1, false, 0.f}}},
        {"Bake <color=#50D300>bread ", {{"Bake ", -1, false, 0.f}, {"bread ", -1, true, 0.f}}},
        {"<color=#FF0000>red</color> plain", {{"red", -1, true, 0.f}, {" plain", -1, false, 0.f}}},
        {"<rotate=-23.5><sprite=0></rotate>20", {{"", 0, false, -23.5f}, {"20", -1, false, 0.f}}},
        {"<b>bold</b>", {{"bold", -1, false, 0.f}}},
        {"a < b <sprite=x>", {{"a < b ", -1, false, 0.f}}},
        {"a<color=#50D300><sprite=0>b</color>c",
         {{"a", -1, false, 0.f}, {"", 0, true, 0.f}, {"b", -1, true, 0.f}, {"c", -1, false, 0.f}}},
        {"<color=nope>x", {{"x", -1, false, 0.f}}},
        {"open <", {{"open <", -1, false, 0.f}}},
        {"3 < 4 <b>", {{"3 < 4 ", -1, false, 0.f}}},
    };
    for (const auto& c : cases) {
        std::vector<Run> read;
        RichText::Reader reader(c.label);
        // One Run is reused for all calls, so Next must set every field; otherwise the "120" after
        // a sprite would still carry sprite 0.
        for (RichText::Run run; reader.Next(run);)
            read.push_back({std::string(run.text), run.sprite, run.coloured, run.rotation});
        // Stops on a count mismatch, since the loop below indexes both lists with the same i.
        ASSERT_EQ(read.size(), c.runs.size()) << c.label;
        for (std::size_t i = 0; i < read.size(); ++i) {
            EXPECT_EQ(read[i].text, c.runs[i].text) << c.label << " run " << i;
            EXPECT_EQ(read[i].sprite, c.runs[i].sprite) << c.label << " run " << i;
            EXPECT_EQ(read[i].coloured, c.runs[i].coloured) << c.label << " run " << i;
            EXPECT_FLOAT_EQ(read[i].rotation, c.runs[i].rotation) << c.label << " run " << i;
        }
    }
    RichText::Reader green("<color=#50D300>x");
    RichText::Run run;
    ASSERT_TRUE(green.Next(run));
    // Each hex pair is scaled to 0..1: 0x50 is 80, so red is 80/255, about 0.314.
    EXPECT_NEAR(run.color.r, 0x50 / 255.f, 1e-6f);
    EXPECT_NEAR(run.color.g, 0xD3 / 255.f, 1e-6f);
    EXPECT_NEAR(run.color.b, 0.f, 1e-6f);
}

TEST(RichTextLabels, PlainTextAndTheNumberALabelShows) {
    EXPECT_EQ(RichText::Plain("<sprite=0>+500", "$"), "$+500");
    EXPECT_EQ(RichText::Plain("<rotate=-23.5><sprite=0></rotate>40", "$"), "$40");
    EXPECT_EQ(RichText::Plain("<sprite=1>7 <color=#FFFFFF>up", "$"), "7 up") << "only the coin has a stand-in";
    // The first number outside the tags counts, with its sign: "<sprite=0>-35" gives -35, not 0,
    // and "Level 3 of 9" gives 3. A minus with no digit after it is no number.
    const struct {
        const char* label;
        bool has;
        std::int64_t number;
    } cases[] = {{"<sprite=0>120", true, 120}, {"+7", true, 7}, {"<sprite=0>-35", true, -35},
                 {"Level 3 of 9", true, 3},    {"<sprite=0>", false, 0}, {"none - here", false, 0}};
    for (const auto& c : cases) {
        std::int64_t number = 0;
        EXPECT_EQ(RichText::ReadNumber(c.label, number), c.has) << c.label;
        // When nothing is found only the return value is checked; what `number` then holds is left
        // open.
        if (c.has) {
            EXPECT_EQ(number, c.number) << c.label;
        }
    }
}
