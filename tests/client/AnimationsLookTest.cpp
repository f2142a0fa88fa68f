// Level1's last animations as the window draws them: the attention marker
// over the farmer while an upgrade is affordable, the bees around their hive,
// and the coin over the shop lit by its own lamp.
#include <gtest/gtest.h>

#include "client/Level1Window.h"
#include "gatherers/PlayerGatherer.h"
#include "platform/core/Transform.h"
#include "presentation/SBDemoRotate.h"

namespace {

using namespace engine;

class Level1WindowAnimations : public clienttest::Level1WindowOf<1280, 720> {
protected:
    void SetMoney(int money) {
        PlayerGatherer& wallet = *Object("Player").GetComponent<PlayerGatherer>();
        wallet.Pay(wallet.Money() - money);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Step(clienttest::kStep);
    }
    static bool Yellow(clienttest::Rgb c) { return c.r > 170 && c.g > 120 && c.b < 90 && c.r > c.b + 100; }
    static int Luminance(clienttest::Rgb c) { return (299 * c.r + 587 * c.g + 114 * c.b) / 1000; }
};

}  // namespace

TEST_F(Level1WindowAnimations, TheAttentionMarkerFloatsOverTheFarmerOnlyWhileAnUpgradeIsAffordable) {
    const Vector3 mark = Object("Player/Attention/Mark").transform().Position() + Vector3{0.f, 0.25f, 0.f};
    Frames(2);
    const clienttest::Rgb before = At(DrawAndRead(), mark);
    EXPECT_FALSE(Yellow(before)) << before.r << "," << before.g << "," << before.b;

    SetMoney(100000);
    Frames(40);  // past its punch
    const auto pixels = DrawAndRead();
    Save(pixels, "attention");
    const clienttest::Rgb shown = At(pixels, mark);
    EXPECT_TRUE(Yellow(shown)) << shown.r << "," << shown.g << "," << shown.b;

    SetMoney(0);
    Frames(2);
    const clienttest::Rgb gone = At(DrawAndRead(), mark);
    EXPECT_FALSE(Yellow(gone)) << gone.r << "," << gone.g << "," << gone.b;
}

// A bee is drawn where its transform flies, away from its hive.
TEST_F(Level1WindowAnimations, ABeeIsDrawnWhereItFlies) {
    Frames(50);
    const Vector3 bee = Object("Scenery/Beehive/Bee1").transform().Position();
    ASSERT_GT((bee - Object("Scenery/Beehive").transform().Position()).Magnitude(), 1.2f) << "out of the hive by now";
    const auto pixels = DrawAndRead();
    Save(pixels, "bees");
    const clienttest::Rgb drawn = At(pixels, bee);
    EXPECT_TRUE(Yellow(drawn)) << drawn.r << "," << drawn.g << "," << drawn.b;
}

// The coin's toon material is told where its lamp stands (VertexColorToonLight):
// held still in view with its face to the camera, it is bright with the lamp
// in front of it and in its own shade with the lamp behind it, whatever the sun.
TEST_F(Level1WindowAnimations, TheShopCoinIsLitFromWhereItsLampStands) {
    GameObject& coin = Object("Scenery/ShopCoin");
    coin.GetComponent<SBDemoRotate>()->SetEnabled(false);
    const Vector3 camera = Object("Main Camera").transform().Position();
    const Vector3 at = Object("Player").transform().Position() + Vector3{3.f, 1.f, 0.f};
    const Vector3 toCamera = (camera - at).Normalized();
    coin.transform().SetPosition(at);
    coin.transform().SetRotation(Quaternion::LookRotation(toCamera));
    const Vector3 face = at + coin.transform().Rotation() * Vector3{0.f, 0.5f, 0.f};

    Transform& lamp = Object("Scenery/Sun").transform();
    lamp.SetPosition(at + toCamera * 10.f);
    Frames(1);
    const auto front = DrawAndRead();
    Save(front, "coin-lamp-in-front");
    const clienttest::Rgb lit = At(front, face);
    lamp.SetPosition(at - toCamera * 10.f);
    Frames(1);
    const clienttest::Rgb shaded = At(DrawAndRead(), face);
    EXPECT_TRUE(lit.r > lit.b + 100 && shaded.r > shaded.b + 40) << "the coin is drawn there both times";
    EXPECT_GT(Luminance(lit), Luminance(shaded) + 50) << "lit " << lit.r << "," << lit.g << "," << lit.b
                                                      << " shaded " << shaded.r << "," << shaded.g << "," << shaded.b;
}
