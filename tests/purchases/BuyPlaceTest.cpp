#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "frame/save/BuyPlaceModel.h"
#include "frame/save/Saver.h"
#include "gatherers/PlayerGatherer.h"
#include "movement/Player.h"
#include "movement/PlayerMover.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/trace/TraceLog.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "purchases/BuildPlace.h"
#include "purchases/HiringWorkerPlace.h"
#include "purchases/PurchaseFixture.h"

using namespace engine;

namespace {

// Listens to a hiring place from its own creation step, which runs before the
// place's (it comes first in the scene file), as a worker upgrader does.
class HireCounter final : public Component {
public:
    void Fields(FieldVisitor& v) override { v.Field("_place", _place); }
    int hired = 0;

protected:
    // Subscribing here, not later, lets the listener hear a place that raises its event during its
    // own creation, as a restored one does.
    void Awake() override {
        if (_place) _place->CompleteHiringEvent.Subscribe([this] { ++hired; });
    }

private:
    HiringWorkerPlace* _place = nullptr;
};

// One piece of money reaching a place, as read from the trace: the frame, the amount, and the
// price still open afterwards.
struct Landing {
    int frame;
    int amount;
    int left;
};

class BuyPlaces : public PurchaseScene {
protected:
    std::ostringstream trace;
    BuildPlace* coop = nullptr;
    HiringWorkerPlace* hire = nullptr;
    PlayerGatherer* wallet = nullptr;
    PlayerMover* mover = nullptr;
    int bought = 0;

    void SetUp() override {
        // Registration is done once per test; Restart goes through LoadBuy alone and relies on it.
        registry.Register<HireCounter>("HireCounter");
        RegisterGameComponents(registry);
        LoadBuy();
    }
    void LoadBuy() {
        Load("buy.json");
        // Each load creates new objects, so the pointers, the counter and the subscription are all
        // renewed here. Pointers taken before a Restart must not be used after it.
        coop = &Get<BuildPlace>("Coop");
        hire = &Get<HiringWorkerPlace>("Hire");
        wallet = &Get<PlayerGatherer>("Player");
        mover = &Get<PlayerMover>("Player");
        bought = 0;
        coop->BuyEvent.Subscribe([this] { ++bought; });
        engine.Trace().SetSink(&trace);
    }
    // The level loaded again, with the coop back on sale when asked.
    void Restart(bool forSale = false) {
        // The sink is taken off so that unloading writes nothing into the trace. Flush comes
        // before the new coop save, so that a pending write of the old scene cannot replace it.
        // The wallet is not reset and keeps its balance.
        engine.Trace().SetSink(nullptr);
        engine.UnloadScene(*scene);
        Frames(1);
        SaveSystem::Saver::Flush();
        if (forSale) {
            BuyPlaceModel model;
            model.SetStartCost(100.f);
            model.SetCost(100);
            ASSERT_TRUE(SaveSystem::Saver::Save(model, "CoopFarm"));
        }
        trace.str("");
        LoadBuy();
    }
    void SetMoney(int money) { wallet->Pay(wallet->Money() - money); }
    std::vector<Landing> Landings() const {
        std::vector<Landing> found;
        // The pattern relies on the order of the fields in a trace line: frame first, then event,
        // amount, and left as the last one before the closing brace.
        static const std::regex line(R"(\{"frame":(\d+),.*"event":"buy_piece",.*"amount":(-?\d+),"left":(-?\d+)\})");
        std::istringstream in(trace.str());
        for (std::string text; std::getline(in, text);) {
            std::smatch m;
            if (std::regex_search(text, m, line)) found.push_back({std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3])});
        }
        return found;
    }
    static std::vector<int> Amounts(const std::vector<Landing>& landings) {
        std::vector<int> amounts;
        for (const Landing& l : landings) amounts.push_back(l.amount);
        return amounts;
    }
    int Count(const std::string& event) const {
        const std::string key = "\"event\":\"" + event + "\"";
        int n = 0;
        std::istringstream in(trace.str());
        // Adds one per matching line, however often the key occurs in it.
        for (std::string text; std::getline(in, text);) n += text.find(key) != std::string::npos;
        return n;
    }
    // Money is only moved: what the wallet lost is what the places took.
    int Paid(const BaseBuyPlace& place) const { return static_cast<int>(place.StartCost()) - place.Cost(); }
    void StandOn(const std::string& place, Vector3 at) {
        // Steering is switched off first, because a player who steers when the wait ends pays
        // nothing.
        mover->IsActive().SetValue(false);
        MoveTo("Player", at);
        (void)place;
    }
    BuyPlaceModel Saved(const std::string& file) {
        // Flushing first makes the file hold the latest state. A failed load is reported with the
        // file name, and the test goes on with a default model.
        SaveSystem::Saver::Flush();
        BuyPlaceModel model;
        EXPECT_TRUE(SaveSystem::Saver::Load(file, model)) << file;
        return model;
    }
};

}  // namespace

TEST_F(BuyPlaces, AFullWalletPaysInFivePiecesAndBuysWhenTheLastLands) {
    EXPECT_EQ(coop->SavePath(), "CoopFarm");
    EXPECT_EQ(Get<Text>("Coop/Price").text(), "100");
    StandOn("Coop", {10.f, 0.f, 0.f});
    Seconds(0.45f);
    EXPECT_EQ(wallet->Money(), 1000);  // still waiting
    Seconds(1.5f);
    const std::vector<Landing> landings = Landings();
    // A piece is 1 + 100/5 = 21. Four of them make 84, and the last carries the remaining 16.
    EXPECT_EQ(Amounts(landings), (std::vector<int>{21, 21, 21, 21, 16}));
    ASSERT_EQ(landings.size(), 5u);
    // Pieces leave 0.1 s apart, which is about 6 frames; one frame either way is allowed for
    // rounding.
    for (std::size_t i = 1; i < landings.size(); ++i) EXPECT_NEAR(landings[i].frame - landings[i - 1].frame, 6, 1);
    EXPECT_EQ(landings.back().left, 0);
    EXPECT_EQ(bought, 1);
    EXPECT_EQ(Count("bought"), 1);
    EXPECT_EQ(wallet->Money(), 900);
    EXPECT_EQ(coop->Cost(), 0);
    EXPECT_FLOAT_EQ(Get<Image>("Coop/Fill").FillAmount(), 1.f);
    EXPECT_TRUE(scene->Find("CoopHouse")->ActiveSelf());
    EXPECT_FALSE(coop->Enabled());
    EXPECT_FALSE(scene->Find("Coop/Slot")->ActiveSelf());
    EXPECT_NEAR(scene->Find("Player")->transform().Position().z, 5.f, 1e-4f);  // put aside
    EXPECT_EQ(Saved("CoopFarm").Cost(), 0);

    // Bought for good: the next load shows the building and takes nothing.
    Restart();
    EXPECT_TRUE(coop->IsBought());
    EXPECT_TRUE(scene->Find("CoopHouse")->ActiveSelf());
    EXPECT_FALSE(scene->Find("Coop")->ActiveSelf());
    EXPECT_EQ(wallet->Money(), 900);
}

TEST_F(BuyPlaces, AShortWalletStopsPartWayAndALaterVisitGoesOnFromThere) {
    SetMoney(30);
    StandOn("Coop", {10.f, 0.f, 0.f});
    Seconds(2.f);
    // The piece size comes from the price, not from the wallet: 21 goes first, then the 9 that are
    // left of 30.
    EXPECT_EQ(Amounts(Landings()), (std::vector<int>{21, 9}));
    EXPECT_EQ(coop->Cost(), 70);
    EXPECT_EQ(wallet->Money(), 0);
    EXPECT_EQ(Get<Text>("Coop/Price").text(), "70");
    EXPECT_FLOAT_EQ(Get<Image>("Coop/Fill").FillAmount(), 0.3f);
    MoveTo("Player", {0.f, 0.f, 0.f});
    Frames(2);
    EXPECT_EQ(Saved("CoopFarm").Cost(), 70);
    EXPECT_EQ(bought, 0);

    Restart();
    EXPECT_EQ(coop->Cost(), 70);
    SetMoney(500);
    trace.str("");
    StandOn("Coop", {10.f, 0.f, 0.f});
    Seconds(2.f);
    // The size is worked out anew from the open 70: 1 + 70/5 = 15, four times, and then 10.
    EXPECT_EQ(Amounts(Landings()), (std::vector<int>{15, 15, 15, 15, 10}));
    EXPECT_EQ(bought, 1);
    EXPECT_EQ(wallet->Money(), 430);
}

TEST_F(BuyPlaces, SteeringWhenTheWaitEndsPaysNothingAndWaitsAgain) {
    mover->IsActive().SetValue(true);
    MoveTo("Player", {10.f, 0.f, 0.f});
    Seconds(1.6f);  // three waits end while steering
    EXPECT_EQ(wallet->Money(), 1000);
    EXPECT_TRUE(Landings().empty());
    mover->IsActive().SetValue(false);
    // Waits of 0.5 s ended at 0.5, 1.0 and 1.5 s. The next ends at 2.0 s, within this stretch, and
    // the second that follows gives all five pieces time to land.
    Seconds(0.6f);  // the wait running now ends with the player still
    Seconds(1.f);
    EXPECT_EQ(wallet->Money(), 900);
    EXPECT_EQ(bought, 1);
}

// Leaving stops the pacing, not a flight already under way: it goes on to its end.
TEST_F(BuyPlaces, LeavingMidPaymentLetsTheRunningFlightFinish) {
    // The first piece leaves after the wait of 0.5 s and the others follow every 0.1 s, so by 0.75
    // s those of 0.5, 0.6 and 0.7 s are on their way.
    StandOn("Coop", {10.f, 0.f, 0.f});
    Seconds(0.5f + 0.25f);  // three pieces have left
    MoveTo("Player", {0.f, 0.f, 0.f});
    Frames(1);
    // Nothing has landed yet, but what left the wallet's record is in the place's: a kill now keeps it.
    EXPECT_EQ(coop->Cost(), 100);
    // The saved cost is ahead of the live one: with three pieces of 21 out, the wallet is down by
    // 63 and the save says 37, while Cost still reads 100.
    EXPECT_EQ(Saved("CoopFarm").Cost(), 100 - (1000 - wallet->Money()));
    EXPECT_LT(wallet->Money(), 1000);
    Seconds(1.5f);
    // All five amounts arrive, the full price, although the player left after the third piece.
    EXPECT_EQ(Amounts(Landings()), (std::vector<int>{21, 21, 21, 21, 16}));
    EXPECT_EQ(Paid(*coop), 100);
    EXPECT_EQ(wallet->Money(), 900);
    EXPECT_EQ(bought, 1);
}

TEST_F(BuyPlaces, MoneyIsOnlyMovedWhateverThePlayerDoes) {
    struct Case {
        int money;
        float leaveAfter;  // seconds on the place
    };
    // The times fall before the wait ends (0.3 s), between departures (0.7 s) and after the first
    // landing at about 1.1 s (1.2 s). The small balances run out before the price is paid, and 101
    // leaves one over.
    for (const Case c : {Case{1000, 0.3f}, Case{1000, 0.7f}, Case{1000, 1.2f}, Case{30, 0.75f}, Case{3, 0.8f},
                         Case{7, 2.f}, Case{101, 1.15f}}) {
        SCOPED_TRACE(testing::Message() << c.money << " money, leaving after " << c.leaveAfter << " s");
        // Set anew for each case, because the balance carries over the restart.
        SetMoney(c.money);
        StandOn("Coop", {10.f, 0.f, 0.f});
        Seconds(c.leaveAfter);
        MoveTo("Player", {0.f, 0.f, 0.f});
        Seconds(2.f);
        // Each case starts with the full price of 100 open, so wallet and paid part must add up to
        // the money the player came with.
        EXPECT_EQ(wallet->Money() + Paid(*coop), c.money);
        EXPECT_GE(coop->Cost(), 0);
        EXPECT_LE(bought, 1);
        Restart(/*forSale=*/true);
    }
}

// The last unit paid on the spot while a piece is still in the air: the
// place is bought once, and the late piece goes back to the player.
TEST_F(BuyPlaces, ThePieceThatArrivesAfterThePriceIsPaidGoesBack) {
    hire->Unlock();
    int hiredOn = 0;
    hire->CompleteHiringEvent.Subscribe([&] { ++hiredOn; });
    SetMoney(10);
    StandOn("Hire", {20.f, 0.f, 0.f});
    Seconds(0.5f);
    // Pieces of 1 + 2/5 = 1 leave at once and 0.1 s later; the first lands 0.6 s after it left.
    Seconds(0.65f);
    // At 1.15 s the first piece has landed and the second, which left at 0.6 s, is due at 1.2 s.
    // Leaving now pays the open unit at once, while that piece is still flying.
    ASSERT_EQ(hire->Cost(), 1);
    MoveTo("Player", {0.f, 0.f, 0.f});
    Frames(1);
    EXPECT_EQ(hire->Cost(), 0);
    EXPECT_EQ(hiredOn, 1);
    Seconds(1.f);
    EXPECT_EQ(hiredOn, 1);
    EXPECT_EQ(hire->Cost(), 0);
    EXPECT_EQ(Saved("HireFarm").Cost(), 0);
    EXPECT_EQ(wallet->Money(), 8);  // 10 less the price of 2
    EXPECT_EQ(Count("bought"), 1);
}

TEST_F(BuyPlaces, QuittingWithPiecesInTheAirCountsThemAsLanded) {
    StandOn("Coop", {10.f, 0.f, 0.f});
    Seconds(0.5f + 0.15f);  // two pieces in the air, none landed
    ASSERT_EQ(coop->Cost(), 100);
    const int balance = wallet->Money();
    Restart();
    // Two pieces of 21 are out: 1000 - 42 = 958 in the wallet and, once they count as landed, 100
    // - 42 = 58 still to pay.
    EXPECT_EQ(balance, 958);
    EXPECT_EQ(wallet->Money(), 958);
    EXPECT_EQ(coop->Cost(), 58);
}

TEST_F(BuyPlaces, ABlockedHiringPlaceHasNoTriggerUntilUnlocked) {
    // This collider belongs to the scene loaded first, so after the restart only hire, which is
    // fetched again, is read.
    auto* volume = scene->Find("Hire")->GetComponent<Collider>();
    EXPECT_TRUE(hire->Blocked());
    EXPECT_FALSE(volume->Enabled());
    EXPECT_TRUE(scene->Find("Hire/Locked")->ActiveSelf());
    EXPECT_FALSE(scene->Find("Hire/Open")->ActiveSelf());
    hire->Unlock();
    EXPECT_TRUE(volume->Enabled());
    EXPECT_FALSE(scene->Find("Hire/Locked")->ActiveSelf());
    EXPECT_TRUE(scene->Find("Hire/Open")->ActiveSelf());
    EXPECT_TRUE(Saved("HireFarm").IsUnlocked());
    Restart();
    EXPECT_FALSE(hire->Blocked());
}

TEST_F(BuyPlaces, ARestoredHiringPlaceHiresAgainAtCreation) {
    EXPECT_EQ(Get<HireCounter>("HireListener").hired, 0);
    hire->Unlock();
    StandOn("Hire", {20.f, 0.f, 0.f});
    Seconds(2.f);
    ASSERT_EQ(hire->Cost(), 0);
    EXPECT_EQ(Get<HireCounter>("HireListener").hired, 1);
    Restart();
    // The listener is new and began at 0, so the 1 comes from the place raising its event again at
    // creation. No money is taken for it: 1000 less the price of 2 leaves 998.
    EXPECT_EQ(Get<HireCounter>("HireListener").hired, 1);
    EXPECT_FALSE(scene->Find("Hire")->GetComponent<Collider>()->Enabled());
    EXPECT_EQ(wallet->Money(), 998);
}

TEST_F(BuyPlaces, AnEmptyWalletSendsNothingAndIsRefused) {
    SetMoney(0);
    StandOn("Coop", {10.f, 0.f, 0.f});
    Seconds(2.f);
    EXPECT_TRUE(Landings().empty());
    EXPECT_EQ(coop->Cost(), 100);
    // At least one refusal, not an exact number, since the player stays on the place for longer
    // than a single wait.
    EXPECT_GE(Count("refused"), 1);
}

// A wallet that cannot trade (the player chasing the thief) pays nothing on a
// buy place, neither the pieces of the price nor the last unit paid on leaving,
// and nothing is built.
TEST_F(BuyPlaces, AWalletThatCannotTradePaysNothingAndBuildsNothing) {
    for (const int cost : {100, 1}) {
        SCOPED_TRACE(cost);
        engine.Trace().SetSink(nullptr);
        engine.UnloadScene(*scene);
        Frames(1);
        SaveSystem::Saver::Flush();
        BuyPlaceModel model;
        model.SetStartCost(100.f);
        model.SetCost(cost);
        ASSERT_TRUE(SaveSystem::Saver::Save(model, "CoopFarm"));
        trace.str("");
        LoadBuy();
        Frames(1);
        const int before = wallet->Money();
        wallet->TurnCatcher(true);
        StandOn("Coop", {10.f, 0.f, 0.f});
        Seconds(2.f);
        MoveTo("Player", {0.f, 0.f, 0.f});
        Frames(2);
        EXPECT_EQ(wallet->Money(), before);
        EXPECT_EQ(coop->Cost(), cost);
        EXPECT_EQ(bought, 0);
        EXPECT_FALSE(coop->IsBought());
        EXPECT_FALSE(scene->Find("CoopHouse")->ActiveSelf());
        EXPECT_EQ(Saved("CoopFarm").Cost(), cost);
        wallet->TurnCatcher(false);
    }
}
