#include <gtest/gtest.h>

#include <string>

#include "frame/GameComponents.h"
#include "frame/guards/MoneyFlow.h"
#include "gatherers/PlayerGatherer.h"
#include "items/CarriedMoney.h"
#include "movement/Player.h"
#include "platform/container/Container.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/Text.h"
#include "presentation/MoneyNotification.h"
#include "support/FixtureScene.h"

using namespace engine;

namespace {

// The player of a scene file, with the level's money pool.
class PlayerScene : public testsupport::FixtureScene {
protected:
    PlayerScene() : FixtureScene("barnloop-player-scene") {}

    PlayerGatherer* gatherer = nullptr;

    void SetUp() override {
        RegisterGameComponents(registry);
        LoadFixture("gatherers", "player.json", "Farm", 1);
        if (!scene) return;
        gatherer = scene->Find("Player")->GetComponent<PlayerGatherer>();
    }
};

}  // namespace

TEST_F(PlayerScene, TheWalletShowsItsStartingBalanceAndBanksABillWalkedOver) {
    EXPECT_EQ(scene->Find("Player")->GetComponent<Player>()->Gatherer(), gatherer);
    Text& balance = *scene->Find("HUD/Balance")->GetComponent<Text>();
    EXPECT_EQ(gatherer->Money(), 250);
    EXPECT_EQ(balance.text(), "<sprite=0>250");

    // A bill scattered two steps ahead, its volume switched on as rewards do.
    auto& bills = Container::Of(*scene)->Resolve<BaseCarriedObject::Factory<CarriedMoney>>();
    CarriedMoney* bill = bills.Create();
    MoneyFlow::Reward(*gatherer, bill->Cost());  // money entering the level, as a reward burst records it
    ASSERT_NE(bill->Collider(), nullptr);
    EXPECT_EQ(&bill->Collider()->gameObject(), &bill->gameObject());  // the copy's own volume
    bill->Collider()->SetEnabled(true);
    bill->transform().SetPosition({2.f, 0.f, 0.f});
    Frames(2);
    EXPECT_EQ(gatherer->Money(), 250);

    gatherer->transform().SetPosition({2.f, 0.f, 0.f});
    Frames(1);
    EXPECT_EQ(gatherer->Money(), 260);
    EXPECT_EQ(balance.text(), "<sprite=0>260");
    // The flight takes the curve's 0.2 s, give or take half: at most 18 frames.
    Frames(18);
    EXPECT_FALSE(bills.Pool()->IsSpawned(bill->gameObject()));
}

TEST_F(PlayerScene, TheCollectedAmountRisesOverThePlayer) {
    gatherer->SetGatheredMoneyCount(12);
    gatherer->PushMoneyNotification();
    Frames(7);  // shown after 0.1 s
    auto* note = scene->Find("HUD/Note1")->GetComponent<MoneyNotification>();
    ASSERT_TRUE(note->InProcess());
    EXPECT_EQ(scene->Find("HUD/Note1")->GetComponent<Text>()->text(), "+12");
    EXPECT_GE(note->transform().Position().y, 1.f);  // leaves from the hands
    EXPECT_LT(note->transform().Position().y, 1.5f);
    Frames(6);
    EXPECT_TRUE(note->InProcess());
    EXPECT_GT(note->transform().Position().y, 1.5f);  // on its way to 2 above the player
    Frames(7);
    EXPECT_FALSE(note->InProcess());  // up for 0.2 s
}
