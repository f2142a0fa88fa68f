// How Level1 looks at the window's full size, checked from the pixels drawn:
// the farmer under a full stack, the field's soil, plants, shadows, rings,
// order bubbles, the money counter and its "+N", a buy place's ring, and the cost of a frame. With BARNLOOP_SCREENSHOTS=DIR the frames are kept as PNGs
// (the README's pictures come from here).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string_view>

#include "client/Level1Window.h"
#include "client/SceneQuery.h"
#include "gatherers/PlayerGatherer.h"
#include "items/BaseConsumableObject.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "client/MoneyCounterDrawing.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/ui/Text.h"
#include "presentation/MoneyNotification.h"
#include "presentation/OrderPanel.h"

using namespace engine;

namespace {

using clienttest::kStep;
using clienttest::Rgb;

class Level1WindowLook : public clienttest::Level1WindowOf<1280, 720> {
protected:
    using Pixels = std::vector<std::uint8_t>;

    void Steps(float seconds) {
        for (float t = 0.f; t < seconds; t += kStep) engine->Step(kStep);
    }
    void SetVisible(const char* path, bool visible) {
        Object(path).template GetComponent<Renderer>()->SetVisible(visible);
    }
    void Harvest(const char* plant) {
        auto* crop = Object(plant).GetComponent<BaseConsumableObject>();
        ASSERT_NE(crop, nullptr) << plant;
        Object("Player").GetComponent<PlayerGatherer>()->Gather(crop);
    }
    // Images are put in the world by scene data; tests build theirs the same way.
    static void SetInWorld(Image& image, float size) {
        struct Writer : FieldVisitor {
            float size;
            void Visit(std::string_view name, bool& v) override { if (name == "inWorld") v = true; }
            void Visit(std::string_view name, float& v) override { if (name == "worldSize") v = size; }
            void Visit(std::string_view, std::int32_t&) override {}
            void Visit(std::string_view, std::string&) override {}
            void Visit(std::string_view, Vector2&) override {}
            void Visit(std::string_view, Vector3&) override {}
            void Visit(std::string_view, Color&) override {}
            void Visit(std::string_view, Quaternion&) override {}
            void VisitEnum(std::string_view, std::int64_t&, std::span<const EnumEntry>, std::string_view) override {}
            void VisitReference(std::string_view, ReferenceSlot&) override {}
            bool BeginRecord(std::string_view) override { return false; }
            void EndRecord() override {}
            bool BeginList(std::string_view, std::size_t&, Range) override { return false; }
            void EndList() override {}
        } writer;
        writer.size = size;
        image.Fields(writer);
    }
    static int Luminance(Rgb c) { return (299 * c.r + 587 * c.g + 114 * c.b) / 1000; }
    static bool Grass(Rgb c) { return c.g > c.r + 25 && c.g > c.b + 25; }
};

// The highest screen row (y up) in a column band where two frames differ.
int TopOfDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int width, int x0, int x1,
                    int height) {
    for (int y = height - 1; y >= 0; --y)
        for (int x = std::max(x0, 0); x <= std::min(x1, width - 1); ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
            if (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2]) return y;
        }
    return -1;
}

}  // namespace

TEST_F(Level1WindowLook, TheFarmerStaysInSightUnderAFullStack) {
    Save(DrawAndRead(), "start");
    for (const char* plant : {"WheatField/Wheat1", "WheatField/Wheat2", "WheatField/Wheat3", "WheatField/Wheat4",
                              "WheatField/Wheat5", "WheatField/Wheat6", "WheatField/Wheat7", "WheatField/Wheat8",
                              "CornField/Corn1", "CornField/Corn2"})
        Harvest(plant);
    Steps(1.f);  // every item has jumped onto the farmer's back
    // Five wheat finish the first quest: its reward pop-up is taken, as a player would.
    ASSERT_TRUE(Button::PressByPath(*engine, "UI/RewardMenu/Panel/Collect"));
    GameObject& hands = Object("Player/Hands");
    ASSERT_EQ(Object("Player").GetComponent<PlayerGatherer>()->Stack().Count(), 10);

    const Pixels carrying = DrawAndRead();
    Save(carrying, "carrying");
    bool full = false;
    for (const client::WorldLabel& label : window->Renderer().Labels()) full = full || label.text == "MAX";
    EXPECT_TRUE(full) << "a full stack says so";

    // The same frame with the stack hidden shows the whole farmer.
    std::vector<Renderer*> items;
    for (Transform* child : hands.transform().Children())
        if (auto* r = child->gameObject().GetComponent<Renderer>(); r && r->Visible()) items.push_back(r);
    ASSERT_GE(items.size(), 10u);
    for (Renderer* r : items) r->SetVisible(false);
    const Pixels alone = DrawAndRead();

    const Vector2 farmer = Screen(Object("Player").transform().Position() + Vector3{0.f, 1.f, 0.f});
    const int shirtAlone = Count(alone, farmer, 30, 45, Shirt);
    const int shirtCarrying = Count(carrying, farmer, 30, 45, Shirt);
    EXPECT_GT(shirtAlone, 150) << "the farmer's shirt shows from the camera";
    EXPECT_GE(shirtCarrying, shirtAlone * 95 / 100) << "the stack on the back covers the farmer";
    // The stack itself is drawn: above the farmer the two frames differ.
    const Vector2 stack = Screen(hands.transform().Position() + Vector3{0.f, 2.f, 0.f});
    int changed = 0;
    for (int y = static_cast<int>(stack.y) - 60; y <= static_cast<int>(stack.y) + 60; ++y)
        for (int x = static_cast<int>(stack.x) - 30; x <= static_cast<int>(stack.x) + 30; ++x) {
            const Rgb a = Pixel(carrying, x, y), b = Pixel(alone, x, y);
            changed += a.r != b.r || a.g != b.g || a.b != b.b;
        }
    EXPECT_GT(changed, 800) << "ten items show above the farmer";
}

TEST_F(Level1WindowLook, FieldSoilHoldsStillAndHidesTheGrassUnderIt) {
    for (int i = 1; i <= 8; ++i) SetVisible(("WheatField/Wheat" + std::to_string(i)).c_str(), false);
    const Pixels first = DrawAndRead();
    const Pixels second = DrawAndRead();
    Save(first, "field");
    const Vector3 field = Object("WheatField").transform().Position();
    int sampled = 0, grass = 0, changed = 0;
    for (float x = -2.3f; x <= 2.3f; x += 0.1f)
        for (float z = -1.1f; z <= 1.1f; z += 0.1f) {
            const Vector2 p = Screen(field + Vector3{x, 0.f, z});
            const Rgb a = Pixel(first, static_cast<int>(p.x), static_cast<int>(p.y));
            const Rgb b = Pixel(second, static_cast<int>(p.x), static_cast<int>(p.y));
            ++sampled;
            grass += Grass(a) ? 1 : 0;
            changed += a.r != b.r || a.g != b.g || a.b != b.b;
        }
    ASSERT_GT(sampled, 500);
    EXPECT_EQ(grass, 0) << "grass shows through the soil at " << grass << " of " << sampled << " points";
    EXPECT_EQ(changed, 0) << "a still camera draws the field the same twice";
}

// A plant is drawn as high as the game stands it: lowered (as the growth
// animation sinks a harvested plant), its top drops on the screen.
TEST_F(Level1WindowLook, APlantIsDrawnAsHighAsItsTransformStands) {
    Transform& plant = Object("WheatField/Wheat1").transform();
    DrawAndRead();  // the camera's matrices, to find the plant on the screen
    const int x = static_cast<int>(Screen(plant.Position()).x);
    const auto top = [&] {
        SetVisible("WheatField/Wheat1", true);
        const Pixels shown = DrawAndRead();
        SetVisible("WheatField/Wheat1", false);
        const Pixels hidden = DrawAndRead();
        return TopOfDifference(shown, hidden, kWidth, x - 15, x + 15, kHeight);
    };
    const int ripe = top();
    plant.SetLocalScale({1.f, 0.3f, 1.f});
    const int sunk = top();
    ASSERT_GT(ripe, 0);
    ASSERT_GT(sunk, 0);
    EXPECT_LT(sunk, ripe - 8) << "ripe top at row " << ripe << ", lowered top at row " << sunk;
}

TEST_F(Level1WindowLook, AHarvestedPlantIsDrawnLowerThanARipeOne) {
    Transform& harvested = Object("WheatField/Wheat1").transform();
    const Vector3 position = harvested.LocalPosition(), scale = harvested.LocalScale();
    Harvest("WheatField/Wheat1");
    Steps(0.5f);
    ASSERT_FALSE(harvested.LocalPosition() == position && harvested.LocalScale() == scale)
        << "a harvested plant sinks: its transform moves";
    // Wheat1 and Wheat2 stand side by side in one row: their bases share a screen row.
    const auto top = [&](const char* path) {
        const int x = static_cast<int>(Screen(Object(path).transform().Position()).x);
        SetVisible(path, true);
        const Pixels shown = DrawAndRead();
        SetVisible(path, false);
        const Pixels hidden = DrawAndRead();
        SetVisible(path, true);
        return TopOfDifference(shown, hidden, kWidth, x - 15, x + 15, kHeight);
    };
    DrawAndRead();
    EXPECT_LT(top("WheatField/Wheat1"), top("WheatField/Wheat2"));
}

TEST_F(Level1WindowLook, ShadowsFallAwayFromTheSun) {
    // A pole on open grass in front of the farmer.
    Scene& scene = *manager->ActiveScene();
    GameObject& pole = scene.CreateObject("Pole");
    pole.transform().SetPosition({5.f, 0.f, -9.f});
    auto* renderer = pole.AddComponent<Renderer>();
    renderer->SetShape(PrimitiveShape::Cylinder);
    renderer->SetSize({0.5f, 4.f, 0.5f});
    renderer->SetColor({0.9f, 0.9f, 0.9f});
    const Pixels pixels = DrawAndRead();
    Save(pixels, "shadow");

    Vector3 sun = client::SceneRenderer::SunDirection();
    // Halfway along the pole's shadow, and as far on its sunny side.
    const float reach = 2.f * std::sqrt(sun.x * sun.x + sun.z * sun.z) / -sun.y;
    Vector3 along{sun.x, 0.f, sun.z};
    along = along.Normalized() * reach;
    const Vector3 base = pole.transform().Position();
    const Rgb shade = At(pixels, base + along);
    const Rgb light = At(pixels, base - along);
    EXPECT_TRUE(Grass(shade) && Grass(light)) << "both points lie on the grass";
    EXPECT_LT(Luminance(shade) * 10, Luminance(light) * 8)
        << "shade " << shade.r << "," << shade.g << "," << shade.b << " lit " << light.r << "," << light.g << "," << light.b;
}

// An item that lands squashes: for a few frames after it comes to rest it is
// drawn flatter (lower for its width) than at rest, then as at rest. Seen on
// a pallet: on the farmer's stack the same squash runs under his pick-up
// pulse (a scale tween of the game's), which the pixels cannot tell apart.
TEST_F(Level1WindowLook, AnItemSquashesWhenItLands) {
    Object("Mill").SetActive(true);
    Object("BuyMill").SetActive(false);
    {
        GameObject& under = Object("Mill/Wheat");
        const std::size_t before = under.transform().Children().size();
        // The farmer carries a wheat onto the mill's pallet, standing on the
        // square's west edge, beside the pallet as the camera sees it.
        ASSERT_TRUE(
            Object("Player").GetComponent<NavMeshAgent>()->Warp(under.transform().Position() + Vector3{-0.95f, 0.f, 0.f}));
        Steps(2.f);  // the camera has caught up with him
        Harvest("WheatField/Wheat2");
        for (int i = 0; i < 120 && under.transform().Children().size() == before; ++i) engine->Step(kStep);
        ASSERT_EQ(under.transform().Children().size(), before + 1);
        Transform& moved = *under.transform().Children().back();
        Renderer& item = *moved.gameObject().GetComponent<Renderer>();
        // The rows and columns the item covers: the frame drawn with it against the one without.
        const auto extent = [&] {
            // Shown first: the first drawing of a frame is the one that moves the looks on.
            const Pixels shown = DrawAndRead();
            item.SetVisible(false);
            const Pixels hidden = DrawAndRead();
            item.SetVisible(true);
            int low = kHeight, high = -1, left = kWidth, right = -1;
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x) {
                    const std::size_t i = (static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 4;
                    if (shown[i] == hidden[i] && shown[i + 1] == hidden[i + 1] && shown[i + 2] == hidden[i + 2]) continue;
                    low = std::min(low, y), high = std::max(high, y), left = std::min(left, x), right = std::max(right, x);
                }
            return std::pair{right - left + 1, high - low + 1};
        };
        std::vector<std::pair<int, int>> sizes;
        std::vector<Vector3> places;
        for (int frame = 0; frame < 60; ++frame) {
            engine->Step(kStep);
            sizes.push_back(extent());
            places.push_back(moved.LocalPosition());
        }
        std::size_t landed = places.size() - 1;
        while (landed > 0 && places[landed - 1] == places.back()) --landed;
        ASSERT_LT(landed + 20, places.size()) << "the item has come to rest for a while";
        const auto [restWidth, restHeight] = sizes.back();
        ASSERT_GT(restWidth, 8) << "the landed item is drawn";
        EXPECT_EQ(sizes[sizes.size() - 2], sizes.back()) << "at rest it keeps its size";
        // Flatter than at rest: lower for its width by a tenth or more (the stack's own
        // settling and the farmer's pick-up pulse change its size, never its shape so).
        bool squashed = false;
        for (std::size_t f = landed; f < sizes.size(); ++f)
            squashed = squashed || sizes[f].second * restWidth * 100 <= 90 * sizes[f].first * restHeight;
        std::string seen;
        for (const auto& [w, h] : sizes) seen += " " + std::to_string(w) + "x" + std::to_string(h);
        EXPECT_TRUE(squashed) << "no frame after the landing drew it lower for its width; at rest " << restWidth << "x"
                              << restHeight << ", drawn" << seen;
    }
}

// A progress image lying in the world is drawn as a ring on the ground,
// filled clockwise from its far side as far as its fill amount.
TEST_F(Level1WindowLook, AProgressImageIsARingFilledAsFarAsItsAmount) {
    Scene& scene = *manager->ActiveScene();
    GameObject& zone = scene.CreateObject("Zone");
    zone.transform().SetPosition({4.f, 0.f, -6.f});
    auto* ring = zone.AddComponent<Image>();
    ring->SetColor({1.f, 0.f, 1.f});
    ring->SetFillAmount(0.5f);
    SetInWorld(*ring, 2.f);
    const Pixels half = DrawAndRead();
    const auto magenta = [](Rgb c) { return c.r > 180 && c.b > 180 && c.g < 80; };
    const Vector3 at = zone.transform().Position();
    const int right = Count(half, Screen(at + Vector3{1.f, 0.f, 0.f}), 8, 8, magenta);
    const int left = Count(half, Screen(at + Vector3{-1.f, 0.f, 0.f}), 8, 8, magenta);
    EXPECT_GT(right, 10) << "the first half of the ring runs through the right side";
    EXPECT_EQ(left, 0) << "the unfilled half shows no fill colour";
    ring->SetFillAmount(1.f);
    const Pixels full = DrawAndRead();
    EXPECT_GT(Count(full, Screen(at + Vector3{-1.f, 0.f, 0.f}), 8, 8, magenta), 10);
}

// A pad shrunk away once bought draws nothing: neither the pad nor its label.
TEST_F(Level1WindowLook, APadShrunkToNothingShowsNoLabel) {
    const auto labelled = [&](const std::string& text) {
        DrawAndRead();
        for (const client::WorldLabel& label : window->Renderer().Labels())
            if (label.text == text) return true;
        return false;
    };
    ASSERT_TRUE(labelled("Corn hand"));
    Object("HireCornHand").transform().SetLocalScale({0.f, 0.f, 0.f});
    EXPECT_FALSE(labelled("Corn hand"));
}

// What a frame costs at the window's full size: stepping the game, drawing,
// and handing the frame to the display, as the game loop does it.
TEST_F(Level1WindowLook, ReportsTheFrameCost) {
    constexpr int kFrames = 120;
    client::FrameTimes times;
    auto last = std::chrono::steady_clock::now();
    for (int i = 0; i < kFrames; ++i) {
        ASSERT_TRUE(window->HandleEvents(*engine, false));
        engine->Step(kStep);
        window->Draw(*engine);
        window->Present();
        const auto now = std::chrono::steady_clock::now();
        times.Add(std::chrono::duration<double>(now - last).count());
        last = now;
    }
    EXPECT_EQ(times.Count(), static_cast<std::uint64_t>(kFrames));
    EXPECT_GT(window->Renderer().DrawnObjects(), 50u);
    std::printf("Level1 at %dx%d: %.2f ms per frame on average, %.2f ms at worst of the last %zu\n", kWidth, kHeight,
                times.MeanMilliseconds(), times.RecentWorstMilliseconds(), client::FrameTimes::kWindow);
    RecordProperty("frame_ms", std::to_string(times.MeanMilliseconds()));
}


// A customer's order shows over its head as a white bubble with the wanted
// kind's icon and its count; one without an order panel showing has none.
TEST_F(Level1WindowLook, ACustomersOrderShowsInABubbleOverItsHead) {
    // A customer in the shop, well inside the frame, with its order showing.
    const OrderPanel* shopper = nullptr;
    Vector2 tip;
    for (int frame = 0; frame < 60 * 60 && !shopper; ++frame) {
        engine->Step(kStep);
        if (frame % 30 != 0) continue;
        DrawAndRead();
        client::ForEachActive<OrderPanel>(*engine, [&](const OrderPanel& panel) {
            Vector2 at;
            if (panel.Text() && !panel.Text()->text().empty() &&
                client::Project(window->Renderer().ViewProjection(), panel.transform().Position(), kWidth, kHeight, at) &&
                at.x > 100.f && at.x < kWidth - 100.f && at.y > 100.f && at.y < kHeight - 100.f) {
                shopper = &panel;
                tip = at;
            }
            return shopper == nullptr;
        });
    }
    ASSERT_NE(shopper, nullptr) << "a customer has come in and ordered";
    EXPECT_NE(shopper->Text()->text().find('/'), std::string::npos) << shopper->Text()->text();
    const Pixels shown = DrawAndRead();
    Save(shown, "customers");
    // The bubble sits above the point it names (screen rows grow upwards here).
    const Vector2 bubble{tip.x, tip.y + 27.f};
    const auto white = [](Rgb c) { return c.r > 235 && c.g > 235 && c.b > 235; };
    const int inBubble = Count(shown, bubble, 25, 8, white);
    EXPECT_GT(inBubble, 150) << "a white bubble over the customer";

    shopper->transform().Parent()->gameObject().SetActive(false);  // the view's quests panel
    const Pixels hidden = DrawAndRead();
    EXPECT_LT(Count(hidden, bubble, 25, 8, white), inBubble / 4) << "no order panel, no bubble";
}

// The money counter in the top left corner: the coin, and a plaque as wide
// as the amount its label holds; gone with the label.
TEST_F(Level1WindowLook, TheMoneyCounterShowsTheCoinAndTheBalance) {
    GameObject& balance = Object("UI/Balance");
    Text& label = *balance.GetComponent<Text>();
    ASSERT_EQ(label.text(), "<sprite=0>0") << "the wallet wrote a new game's balance";
    using Counter = client::MoneyCounterDrawing;
    // In points from the top left; the window has one pixel per point here.
    const float middle = Counter::kTop + 0.5f * Counter::kHeight;
    const Vector2 coin{Counter::kLeft + 32.f, kHeight - middle};
    const auto gold = [](Rgb c) { return c.r > 220 && c.g > 160 && c.b < 110; };
    const Pixels shown = DrawAndRead();
    EXPECT_GT(Count(shown, coin, 10, 10, gold), 100) << "the coin icon before the amount";

    // Ten digits need a wider plaque than one.
    const Vector2 farRight{Counter::kLeft + 230.f, kHeight - middle};
    const auto plaque = [](Rgb c) { return c.r < 140 && c.r > c.b + 20 && c.g < 110; };
    EXPECT_EQ(Count(shown, farRight, 6, 6, plaque), 0);
    label.SetText("<sprite=0>1234567890");
    const Pixels rich = DrawAndRead();
    EXPECT_GT(Count(rich, farRight, 6, 6, plaque), 40) << "the plaque grew with the amount";

    balance.SetActive(false);  // a cut-scene hides the HUD
    const Pixels hidden = DrawAndRead();
    EXPECT_EQ(Count(hidden, coin, 10, 10, gold), 0) << "no counter while its label is hidden";
    EXPECT_EQ(client::ReadMoney(*engine), 1234567890) << "the amount is still there to read";
}

// Banking money sends a burst of coins from the farmer to the counter: gold
// coins drawn where they fly, nearer the counter as they go, and gone soon after.
TEST_F(Level1WindowLook, BankedMoneyFliesToTheCounterAsABurstOfCoins) {
    DrawAndRead();  // the counter has read the balance it starts from
    auto& agent = *Object("Player").GetComponent<NavMeshAgent>();
    agent.Warp(Object("Shop/CashDesk").transform().Position() + Vector3{0.f, 0.f, -1.f});
    const auto& coins = window->MoneyCounter().CoinsShown();
    Pixels shown;
    for (int i = 0; i < 240 && coins.empty(); ++i) {
        engine->Step(kStep);
        shown = DrawAndRead();
    }
    ASSERT_FALSE(coins.empty()) << "the pile was banked and coins fly";
    const auto gold = [](Rgb c) { return c.r > 200 && c.g > 140 && c.b < 120; };
    for (const Vector2& coin : coins)
        EXPECT_TRUE(gold(Pixel(shown, static_cast<int>(coin.x), kHeight - 1 - static_cast<int>(coin.y))))
            << "a coin at " << coin.x << ", " << coin.y;
    const Vector2 first = coins.front();
    const Vector2 counter{client::MoneyCounterDrawing::kLeft + 30.f, client::MoneyCounterDrawing::kTop + 29.f};
    for (int i = 0; i < 12; ++i) {
        engine->Step(kStep);
        DrawAndRead();
    }
    ASSERT_FALSE(coins.empty());
    EXPECT_LT((coins.front() - counter).Magnitude(), (first - counter).Magnitude()) << "on its way to the counter";
    // Off the pile: once the last bill is banked, the last coins land.
    agent.Warp(Object("Player").transform().Position() + Vector3{0.f, 0.f, -4.f});
    for (int i = 0; i < 300 && !coins.empty(); ++i) {
        engine->Step(kStep);
        DrawAndRead();
    }
    EXPECT_TRUE(coins.empty()) << "landed in the counter";
}

// Collecting the cash desk's pile floats "+N" over the farmer, and paying on
// the hen house's pad fills its ring: both drawn where their objects are.
TEST_F(Level1WindowLook, APileCollectedShowsPlusNAndAPadBeingPaidShowsItsRing) {
    auto& agent = *Object("Player").GetComponent<NavMeshAgent>();
    const std::optional<std::int32_t> before = client::ReadMoney(*engine);
    ASSERT_TRUE(before);
    agent.Warp(Object("Shop/CashDesk").transform().Position() + Vector3{0.f, 0.f, -1.f});
    MoneyNotification* note = nullptr;
    for (int i = 0; i < 240 && !note; ++i) {
        engine->Step(kStep);
        client::ForEachActive<MoneyNotification>(*engine, [&](MoneyNotification& n) {
            if (n.InProcess()) note = &n;
            return note == nullptr;
        });
    }
    ASSERT_NE(note, nullptr) << "the pile was collected";
    const std::optional<std::int32_t> after = client::ReadMoney(*engine);
    ASSERT_TRUE(after && *after > *before);
    EXPECT_EQ(note->MoneyCounter()->text(), "+" + std::to_string(*after - *before)) << "as much as the counter grew";
    const auto yellow = [](Rgb c) { return c.r > 200 && c.g > 170 && c.b < 120; };
    const Pixels shown = DrawAndRead();
    // The "+N" stands just above its object's place.
    const Vector2 at = Screen(note->transform().Position()) + Vector2{0.f, 14.f};
    const int floating = Count(shown, at, 30, 12, yellow);
    EXPECT_GT(floating, 60) << "a yellow +N over the farmer";
    note->gameObject().SetActive(false);
    EXPECT_LT(Count(DrawAndRead(), at, 30, 12, yellow), floating / 4);
    note->gameObject().SetActive(true);

    GameObject& pad = Object("BuyHenHouse");
    agent.Warp(pad.transform().Position());
    Image& ring = *Object("BuyHenHouse/Fill").GetComponent<Image>();
    for (int i = 0; i < 600 && !(ring.FillAmount() >= 0.3f); ++i) engine->Step(kStep);
    ASSERT_GE(ring.FillAmount(), 0.3f) << "the farmer paid part of the price";
    ASSERT_LT(ring.FillAmount(), 1.f) << "and not all of it";
    const Pixels paying = DrawAndRead();
    Object("BuyHenHouse/Fill").SetActive(false);
    const Pixels without = DrawAndRead();
    Object("BuyHenHouse/Fill").SetActive(true);
    const auto changed = [&](Vector2 p, int half) {
        int n = 0;
        for (int y = static_cast<int>(p.y) - half; y <= static_cast<int>(p.y) + half; ++y)
            for (int x = static_cast<int>(p.x) - half; x <= static_cast<int>(p.x) + half; ++x) {
                const Rgb a = Pixel(paying, x, y), b = Pixel(without, x, y);
                n += a.r != b.r || a.g != b.g || a.b != b.b ? 1 : 0;
            }
        return n;
    };
    // The ring runs at half its world size around the pad; its far side is filled first.
    const float radius = 0.5f * ring.WorldSize();
    const Vector3 centre = pad.transform().Position();
    EXPECT_GT(changed(Screen(centre + Vector3{0.f, 0.05f, radius}), 5), 8) << "the ring's far side";
    EXPECT_GT(changed(Screen(centre + Vector3{radius, 0.05f, 0.f}), 5), 8) << "the ring's right side";
    EXPECT_EQ(changed(Screen(centre + Vector3{0.f, 0.f, 3.f * radius}), 5), 0) << "nothing of it beyond the ring";
}
