#include <gtest/gtest.h>

#include "frame/guards/MoneyFlow.h"
#include "frame/save/Saver.h"
#include "frame/save/StorageModel.h"
#include "staff/DeliveryFixture.h"
#include "support/TraceText.h"

using testsupport::EventText;

namespace {

class Raids : public Delivery {
protected:
    static int Saved(const MoneyStorage& pile) {
        StorageModel model;
        EXPECT_TRUE(SaveSystem::Saver::Load(pile.SavePath(), model)) << pile.SavePath();
        return model.Count();
    }
    // The thief walks onto his pile and fills his bag there.
    void Grab() {
        ASSERT_TRUE(TheThief().InProcess());
        Arrive("Thief");
        ASSERT_TRUE(Until([&] { return TheThief().Loot() > 0 && TheThief().Loot() == TheThief().Gatherer()->Stack().MaxSize(); }, 2.f));
    }
    // The camera has shown him and the player walks again, as the catcher.
    void AwaitCatcher() { ASSERT_TRUE(Until([&] { return Active("Player/Net"); }, 5.f)); }
    std::int64_t Ledger() { return MoneyFlow::LedgerOf(*scene) ? MoneyFlow::LedgerOf(*scene)->Net() : 0; }
};

}  // namespace

// Of the piles with enough bills and far enough from the player, the first in
// the list is raided (an index drawn in [0, n-1) never reaches the last of
// several); a pile near the player is never raided, and with none left
// nothing happens.
TEST_F(Raids, TheFirstPileFarFromThePlayerIsRaided) {
    const struct {
        engine::Vector3 playerAt;
        const char* raided;
        const char* entry;
    } cases[] = {{{0, 0, 0}, "PileA", "LoadA"}, {{-20, 0, 0}, "PileB", "LoadB"}, {{-20, 0, 5}, nullptr, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raided ? c.raided : "none");
        engine.UnloadScene(*scene);
        Frames(1);
        Load("delivery.json");
        Frames(1);
        // Beside a pile, never on it: the player would collect it.
        Place("Player", c.playerAt + engine::Vector3{2.5f, 0.f, 0.f});
        Spawner().Spawn();
        if (!c.raided) {
            EXPECT_FALSE(TheThief().InProcess());
            EXPECT_FALSE(Active("Thief"));
            continue;
        }
        ASSERT_TRUE(TheThief().InProcess());
        EXPECT_EQ(TheThief().CurrentStorage(), &Pile(c.raided));
        EXPECT_EQ(Where("Thief"), Where(c.entry));
        EXPECT_TRUE(Traced(EventText(engine::trace::Raid, std::string(R"(,"pile":")") + c.raided + R"(","bills":50)")));
        EXPECT_FALSE(Spawner().TimerRunning()) << "a raid stops the timer";
    }
}

// A pile of 50 with a share of 0.3: the bag holds 15. He runs off with them:
// they are gone, the pile keeps 35, and the ledger records the theft. Until he
// is gone the pile's record still counts the bag.
TEST_F(Raids, AnEscapedThiefTakesHisShareAndNothingElse) {
    const std::int32_t before = Wallet().Money();
    Spawner().Spawn();
    Grab();
    EXPECT_EQ(TheThief().Loot(), 15);
    EXPECT_EQ(Pile("PileA").Count(), 35);
    Seconds(1.f);
    EXPECT_EQ(Saved(Pile("PileA")), 50) << "the bag is still the pile's until the raid ends";
    AwaitCatcher();
    EXPECT_EQ(Wallet().Money(), before);
    const std::int64_t ledger = Ledger();
    Seconds(0.5f);  // the run delay
    Arrive("Thief");
    EXPECT_FALSE(TheThief().InProcess());
    EXPECT_FALSE(Active("Thief"));
    EXPECT_EQ(Ledger(), ledger - 15);
    EXPECT_EQ(Pile("PileA").Count(), 35);
    EXPECT_EQ(Pile("PileA").Model().Count(), 35);
    EXPECT_EQ(Pile("PileB").Count(), 50);
    Seconds(1.f);
    EXPECT_EQ(Saved(Pile("PileA")), 35);
    EXPECT_EQ(Burst().UnbankedMoney(), 0);
    EXPECT_TRUE(Traced(EventText(engine::trace::ThiefEscaped, R"(,"bills":15)")));
    EXPECT_FALSE(Active("Player/Net")) << "the player is no catcher any more";
    Seconds(2.f);
    EXPECT_EQ(Wallet().Money(), before);
}

// Caught, the thief drops his loot: it comes back as a burst of as many bills,
// once, however often the net touches him.
TEST_F(Raids, ACaughtThiefGivesHisLootBackOnce) {
    Spawner().Spawn();
    Grab();
    AwaitCatcher();
    const std::int64_t ledger = Ledger();
    Place("Player", Where("Thief"));
    EXPECT_TRUE(TheThief().Failed());
    Place("Player", {});
    Place("Player", Where("Thief"));
    Seconds(0.5f);
    EXPECT_FALSE(TheThief().InProcess());
    EXPECT_EQ(Burst().UnbankedMoney(), 15);
    EXPECT_EQ(Ledger(), ledger) << "15 bills gone with the bag, 15 come back in the burst";
    EXPECT_EQ(Lines(engine::trace::ThiefCaught), 1);
    EXPECT_TRUE(Traced(EventText(engine::trace::ThiefCaught, R"(,"bills":15)")));
    EXPECT_EQ(Pile("PileA").Model().Count(), 35);
    Seconds(1.f);
    EXPECT_EQ(Saved(Pile("PileA")), 35);
}

// Caught on his way to the pile, the thief had nothing: nothing comes back and
// the pile keeps everything.
TEST_F(Raids, CaughtBeforeReachingThePileGivesNothing) {
    Spawner().Spawn();
    TheThief().DropStealed();
    Seconds(0.5f);
    EXPECT_FALSE(TheThief().InProcess());
    EXPECT_EQ(Burst().UnbankedMoney(), 0);
    EXPECT_EQ(Pile("PileA").Count(), 50);
    EXPECT_TRUE(Traced(EventText(engine::trace::ThiefCaught, R"(,"bills":0)")));
}

// No raid while the delivery car is out, a camera show runs or a raid runs;
// raids resume only on the player's next change of target, first after the
// longer period.
TEST_F(Raids, NoRaidWhileTheCarIsOutAndTheTimerWaitsForTheNextTarget) {
    Generator().IsActive().SetValue(true);
    EXPECT_FALSE(ThePlayer().AvailableForCameraMove());
    Spawner().Spawn();
    EXPECT_FALSE(TheThief().InProcess());
    EXPECT_TRUE(Spawner().TimerRunning()) << "a try that fails keeps the timer going";
    Generator().IsActive().SetValue(false);
    EXPECT_TRUE(ThePlayer().AvailableForCameraMove());

    Spawner().Spawn();
    ASSERT_TRUE(TheThief().InProcess());
    EXPECT_FALSE(ThePlayer().AvailableForCameraMove());
    EXPECT_FALSE(Spawner().TimerRunning());
    TheThief().DropStealed();
    Seconds(0.5f);
    EXPECT_FALSE(Spawner().TimerRunning()) << "nothing in the thief's life starts it again";
    ThePlayer().SetNextTarget(&scene->Find("PileB")->transform());
    EXPECT_TRUE(Spawner().TimerRunning());
}
