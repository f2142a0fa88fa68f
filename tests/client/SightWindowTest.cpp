// What a player must always see in Level1's window, checked from the pixels:
// the farmer's shirt wherever he stands to work (every pallet, shelf, pad and
// the checkout; labels, icons and walls over him give way), a painted drop
// zone lit while he carries what it takes, and on windows held upright both
// fields and the shop in view; the HUD's buttons at the window's scale and
// the frame box clear of the panels. With BARNLOOP_SCREENSHOTS=DIR the frames are
// kept as PNGs.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "client/Level1Window.h"
#include "client/Sight.h"
#include "gatherers/PlayerGatherer.h"
#include "items/BaseConsumableObject.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/ui/Button.h"
#include "platform/scene/Renderer.h"
#include "progression/DropZone.h"

using namespace engine;

namespace {

using clienttest::kStep;
using clienttest::Rgb;
using Pixels = std::vector<std::uint8_t>;

int Luminance(Rgb c) { return (299 * c.r + 587 * c.g + 114 * c.b) / 1000; }

template <int Width, int Height>
class Level1Sight : public clienttest::Level1WindowOf<Width, Height> {
protected:
    using Base = clienttest::Level1WindowOf<Width, Height>;
    void Steps(float seconds) {
        for (float t = 0.f; t < seconds; t += kStep) this->engine->Step(kStep);
    }
    // The farmer stands there, and the camera has caught up with him.
    void StandAt(Vector3 at) {
        ASSERT_TRUE(this->Object("Player").template GetComponent<NavMeshAgent>()->Warp(at)) << at.x << ", " << at.z;
        Steps(2.f);
    }
    // Every building up, as once bought, and the pads they stood on gone.
    void BuildEverything() {
        for (const char* building : {"Mill", "Bakery", "HenHouse"}) this->Object(building).SetActive(true);
        for (const char* pad : {"BuyMill", "BuyBakery", "BuyHenHouse", "HireCornHand"})
            this->Object(pad).SetActive(false);
        Steps(0.5f);
    }
    // Shirt pixels around the farmer's chest.
    int ShirtShown(const Pixels& pixels) {
        const Vector2 chest = this->Screen(this->Object("Player").transform().Position() + Vector3{0.f, 1.f, 0.f});
        return this->Count(pixels, chest, 30, 45, Base::Shirt);
    }
    // The ground point of a zone `u`, `v` of the way from its middle to its edges.
    Vector3 OnZone(const char* path, float u, float v) {
        GameObject& zone = this->Object(path);
        const Vector3 half = zone.template GetComponent<Renderer>()->Size() * 0.5f;
        return zone.transform().Position() + zone.transform().Rotation() * Vector3{u * half.x, 0.f, v * half.z};
    }
    bool InWindow(Vector3 world) {
        Vector2 p;
        return client::Project(this->window->Renderer().ViewProjection(), world, Width, Height, p) && p.x >= 0.f &&
               p.x < Width && p.y >= 0.f && p.y < Height;
    }
    // The HUD's buttons at the window's scale, inside it and answering clicks
    // there; the frame box (F3) clear of every panel and button.
    void TheHudFitsTheWindow() {
        this->DrawAndRead();
        const float scale = std::min(Width, Height) / 720.f;
        for (const char* path : {"UpgradeMenuButton", "LevelMapButton", "OptionsButton"}) {
            const Button& b = *this->Object(path).template GetComponent<Button>();
            EXPECT_NEAR(b.ScreenSize().x, b.LayoutSize().x * std::clamp(scale, 0.6f, 1.6f), 0.5f) << path;
            EXPECT_LE(b.ScreenPosition().x + b.ScreenSize().x, 0.3f * Width) << path << " leaves the view its width";
        }
        SDL_Event f3{};
        f3.type = SDL_KEYDOWN;
        f3.key.keysym.sym = SDLK_F3;
        ASSERT_EQ(SDL_PushEvent(&f3), 1);
        ASSERT_TRUE(this->window->HandleEvents(*this->engine, true));
        this->window->Times().Add(1.0 / 60.0);
        this->DrawAndRead();
        this->DrawAndRead();
        const client::HudModel& hud = this->window->Hud();
        ASSERT_GT(hud.frameHigh.x, hud.frameLow.x) << "the frame box shows";
        EXPECT_GE(hud.frameLow.x, 0.f);
        EXPECT_LE(hud.frameHigh.x, static_cast<float>(Width));
        const client::ControlsCover& cover = this->window->Covered();
        ASSERT_GT(cover.count, 0u) << "the quest panel covers its part";
        const auto apart = [&](Vector2 low, Vector2 high) {
            return hud.frameHigh.x <= low.x || high.x <= hud.frameLow.x || hud.frameHigh.y <= low.y || high.y <= hud.frameLow.y;
        };
        for (std::size_t i = 0; i < cover.count; ++i) EXPECT_TRUE(apart(cover.rects[i].low, cover.rects[i].high)) << i;
        for (const char* path : {"UpgradeMenuButton", "LevelMapButton", "OptionsButton"}) {
            const Button& b = *this->Object(path).template GetComponent<Button>();
            EXPECT_TRUE(apart(b.ScreenPosition(), b.ScreenPosition() + b.ScreenSize())) << path;
        }
        // A click where the opener is drawn opens the menu.
        const Button& opener = *this->Object("UpgradeMenuButton").template GetComponent<Button>();
        this->Click(opener);
        EXPECT_TRUE(this->Object("UpgradeMenu").ActiveSelf());
    }
    void BothFieldsAndTheShopInView(const char* name) {
        this->DrawAndRead();
        const Pixels shown = this->DrawAndRead();
        this->Save(shown, name);
        for (const char* path : {"WheatField", "CornField", "Shop/WheatShelf", "Shop/CornShelf", "Shop/Checkout"}) {
            const Vector3 at = this->Object(path).transform().Position();
            for (float dx : {-2.f, 0.f, 2.f}) EXPECT_TRUE(InWindow(at + Vector3{dx, 0.f, 0.f})) << path << " in the window";
        }
        const auto soil = [](Rgb c) { return c.r > c.g + 15 && c.g > c.b && c.r < 140; };
        for (const char* field : {"WheatField", "CornField"}) {
            const Vector2 at = this->Screen(this->Object(field).transform().Position() + Vector3{0.f, 0.f, -0.9f});
            EXPECT_GT(this->Count(shown, at, 4, 2, soil), 4) << field << "'s soil is drawn";
        }
        const Rgb chest = this->At(shown, this->Object("Player").transform().Position() + Vector3{0.f, 1.f, 0.f});
        EXPECT_TRUE(Base::Shirt(chest)) << "the farmer: " << chest.r << "," << chest.g << "," << chest.b;
    }
    // Every sign, count and bubble laid out where the HUD's bars (the quest
    // panel, the buttons) leave it readable, and on the screen.
    void TheLabelsStandClearOfTheHud(Vector3 standing, const char* name) {
        BuildEverything();
        StandAt(standing);
        this->DrawAndRead();  // the HUD is laid out once
        const Pixels shown = this->DrawAndRead();
        this->Save(shown, name);
        const client::OverlayLayout& overlay = this->window->Overlay();
        ASSERT_GE(overlay.panels.size(), 2u) << "the quest panel and the buttons";
        ASSERT_GE(overlay.taken.size(), 4u) << "signs and counts in view";
        for (const client::ScreenBox& label : overlay.taken) {
            if (label.high.y < 0.f || label.low.y > Height || label.high.x < 0.f || label.low.x > Width) continue;
            for (const client::ScreenBox& panel : overlay.panels)
                EXPECT_FALSE(panel.Overlaps(label.low, label.high))
                    << "a label at " << label.low.x << "," << label.low.y << " under the HUD's box at " << panel.low.x
                    << "," << panel.low.y << " - " << panel.high.x << "," << panel.high.y;
        }
    }
};

using Level1WindowSight = Level1Sight<1280, 720>;

TEST_F(Level1WindowSight, AZoneLightsWhileTheFarmerCarriesWhatItTakes) {
    BuildEverything();
    StandAt(OnZone("Mill/Wheat/Zone", 0.f, 0.f) + Vector3{0.f, 0.f, -3.5f});
    // A corner of the square the pallet leaves bare.
    const Vector3 corner = OnZone("Mill/Wheat/Zone", -0.85f, -0.85f);
    DrawAndRead();
    const Pixels bare = DrawAndRead();
    Save(bare, "zone-unlit");
    const Rgb unlit = At(bare, corner);

    auto* farmer = Object("Player").GetComponent<PlayerGatherer>();
    farmer->Gather(Object("WheatField/Wheat1").GetComponent<BaseConsumableObject>());
    Steps(0.5f);
    ASSERT_EQ(farmer->Stack().GetCountOf(ConsumableType::Wheat), 1);
    const Pixels carrying = DrawAndRead();
    Save(carrying, "zone-lit");
    const Rgb lit = At(carrying, corner);
    EXPECT_GT(Luminance(lit), Luminance(unlit) + 30) << "lit " << lit.r << "," << lit.g << "," << lit.b << " unlit "
                                                      << unlit.r << "," << unlit.g << "," << unlit.b;
    EXPECT_GT(lit.r, lit.b + 60) << "in the mill's gold";
    // The flour pallet beside it gives, and has nothing to give: it stays as it was.
    const Vector3 flour = OnZone("Mill/Flour/Zone", -0.85f, -0.85f);
    EXPECT_EQ(Luminance(At(carrying, flour)), Luminance(At(bare, flour)));
}

TEST_F(Level1WindowSight, TheFarmersShirtShowsAtEveryPadPalletShelfAndTheCheckout) {
    StandAt({0.f, 0.f, -3.f});
    DrawAndRead();
    const int open = ShirtShown(DrawAndRead());
    ASSERT_GT(open, 150) << "the farmer's shirt on open ground (a label over him hides all but a few pixels of it)";
    const auto check = [&](const std::string& path) {
        StandAt(Object(path.c_str()).transform().Position());
        const Pixels shown = DrawAndRead();
        const int shirt = ShirtShown(shown);
        EXPECT_GE(shirt, 150) << "the farmer at " << path;
        if (shirt < 150) Save(shown, ("hidden-" + path.substr(0, path.find('/'))).c_str());
    };
    for (const char* pad : {"BuyMill", "BuyBakery", "BuyHenHouse", "HireCornHand", "BuyFarm"}) check(pad);
    BuildEverything();
    for (const char* zone : {"Mill/Wheat/Zone", "Mill/Flour/Zone", "Bakery/Flour/Zone", "Bakery/Bread/Zone",
                             "HenHouse/Corn/Zone", "HenHouse/Eggs/Zone", "Shop/WheatShelf/Zone", "Shop/CornShelf/Zone",
                             "Shop/BreadShelf/Zone", "Shop/EggShelf/Zone", "Shop/Checkout/Zone"})
        check(zone);
}

using Level1WindowTall = Level1Sight<720, 1280>;
using Level1WindowPhoneSight = Level1Sight<360, 640>;

// Held upright, the window still sees the level's width: both fields and the
// shop are drawn at the start, the farmer where he stands.
TEST_F(Level1WindowTall, ShowsBothFieldsAndTheShop) { BothFieldsAndTheShopInView("tall"); }
TEST_F(Level1WindowPhoneSight, ShowsBothFieldsAndTheShop) { BothFieldsAndTheShopInView("phone-view"); }

// By the mill's pallets the quest panel lies over the mill and the bakery; on
// a phone the buttons lie over the shop's signs and the quest panel along the
// bottom over the counts by it.
TEST_F(Level1WindowSight, TheLabelsStandClearOfTheHud) {
    TheLabelsStandClearOfTheHud(OnZone("Mill/Wheat/Zone", 0.f, 0.f) + Vector3{0.f, 0.f, -1.5f}, "labels-clear");
}
TEST_F(Level1WindowPhoneSight, TheLabelsStandClearOfTheHud) {
    for (const auto& [path, name] : {std::pair{"BuyFarm", "phone-labels-gate"}, std::pair{"Shop/CornShelf/Zone", "phone-labels-shop"}}) {
        SCOPED_TRACE(path);
        TheLabelsStandClearOfTheHud(Object(path).transform().Position(), name);
    }
}

TEST_F(Level1WindowSight, TheHudFitsTheWindow) { TheHudFitsTheWindow(); }
TEST_F(Level1WindowTall, TheHudFitsTheWindow) { TheHudFitsTheWindow(); }
TEST_F(Level1WindowPhoneSight, TheHudFitsTheWindow) { TheHudFitsTheWindow(); }

}  // namespace
