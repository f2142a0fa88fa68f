#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "frame/save/Saver.h"
#include "gatherers/ConsumerGatherer.h"
#include "gatherers/PlayerGatherer.h"
#include "gatherers/ThiefGatherer.h"
#include "items/CarriedMoney.h"
#include "movement/Player.h"
#include "platform/scene/Renderer.h"
#include "storages/CarrierFixture.h"
#include "storages/MoneyStorage.h"
#include "storages/SceneFields.h"
#include "support/TraceText.h"

using nlohmann::json;

namespace {

struct Collect {
    std::string storage;
    std::string gatherer;
    int count;
    bool operator==(const Collect&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Collect& c) {
        return out << c.storage << " to " << c.gatherer << ": " << c.count;
    }
};

// A money pile of two stacks of 10 at a cash desk, bills worth 10, and the
// player: jump time 0.3 s, a collected-money notification 0.5 s after a
// collection.
class MoneyPile : public CarrierFixture {
protected:
    static constexpr float kPlayerJump = 0.3f;
    static constexpr float kSaveDelay = 0.5f;

    std::ostringstream trace;
    engine::ObjectPool* bills = nullptr;
    int pace = 6;

    void SetUp() override {
        CarrierFixture::SetUp();
        engine.Trace().SetSink(&trace);
        bills = &BillPool(10);
    }
    // The stream goes before the engine, whose objects still save (and trace) as they go.
    void TearDown() override { engine.Trace().SetSink(nullptr); }

    // With `pickupVolume` the template carries the switched-on sphere volume
    // a bill banks itself through when the player walks over it.
    engine::ObjectPool& BillPool(int value, bool pickupVolume = false) {
        pools.push_back(std::make_unique<engine::ObjectPool>(
            [this, value, pickupVolume]() -> engine::GameObject& {
                engine::GameObject& o = scene.CreateObject("Bill");
                o.SetActive(false);
                auto& bill = *o.AddComponent<CarriedMoney>();
                SetFields(bill, {{"_cost", value}});
                if (pickupVolume) {
                    o.AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
                    auto* sphere = o.AddComponent<engine::SphereCollider>();
                    sphere->SetRadius(0.3f);
                    sphere->SetIsTrigger(true);
                    bill.SetCollider(sphere);
                }
                return o;
            },
            0));
        return *pools.back();
    }

    MoneyStorage& Pile(const std::string& name = "Pile", int initCount = 0, int stacks = 2, int stackSize = 10) {
        scene.CreateObject(name + "Base").AddComponent<engine::Renderer>();
        auto& pile = Make<MoneyStorage>(
            name, {.stacks = stacks, .stackSize = stackSize, .type = ConsumableType::Money},
            [&](MoneyStorage& p) {
                p.Constructor(BaseCarriedObject::Factory<CarriedMoney>(*bills));
                SetFields(p, {{"_initCount", initCount},
                              {"_timeBeforeSaveMoney", kSaveDelay},
                              {"_storageRenderer", name + "Base"}});
            });
        pace = FramesFor(pile.TimeOffset());
        return pile;
    }

    PlayerGatherer& MakePlayer() {
        engine::GameObject& body = scene.CreateObject("Player");
        body.SetActive(false);
        body.transform().SetPosition(Away());
        scene.CreateObject("Hands", &body.transform());
        auto& gatherer = *body.AddComponent<PlayerGatherer>();
        SetFields(gatherer, json::parse(R"({"_stack": {"_maxSize": 4, "_startPoint": "Player/Hands"},
            "_jumpTime": 0.3, "_initCost": 0, "_curve": [{"time": 0.2, "value": 1}],
            "_durationMoneyNotificationFlyStart": 0.5})"));
        SetFields(*body.AddComponent<Player>(), {{"_gatherer", "Player"}});
        body.AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
        body.AddComponent<engine::Rigidbody>();
        body.SetActive(true);
        return gatherer;
    }

    ThiefGatherer& MakeThief(int capacity, MoneyStorage& pile) {
        auto& bag = MakeGatherer<ThiefGatherer>("Thief", 0, capacity);
        bag.SetConsumableType(ConsumableType::Money);
        bag.AddStorage(&pile);
        return bag;
    }

    void Pay(MoneyStorage& pile, int count, float flightTime) {
        for (int i = 0; i < count; ++i) pile.PushObject(Spawn<CarriedMoney>(*bills), 1.f, flightTime);
    }
    bool Visual(const std::string& pile = "Pile") {
        return scene.Find(pile + "Base")->GetComponent<engine::Renderer>()->Visible();
    }
    static int Saved(const MoneyStorage& pile) { return Saved(pile.SavePath()); }
    static int Saved(const std::string& path) {
        StorageModel model;
        EXPECT_TRUE(SaveSystem::Saver::Load(path, model)) << path;
        return model.Count();
    }
    static int Landed(const MoneyStorage& pile) {
        int landed = 0;
        for (const auto& stack : pile.Stacks()) landed += static_cast<int>(stack->ArrivedConsumableObject().size());
        return landed;
    }
    std::vector<Collect> Collects() const {
        std::vector<Collect> found;
        std::istringstream lines(trace.str());
        for (std::string line; std::getline(lines, line);) {
            const json event = json::parse(line);
            if (!testsupport::IsEvent(event, engine::trace::Collect)) continue;
            found.push_back({event["storage"], event["gatherer"], event["count"]});
        }
        return found;
    }
};

}  // namespace

TEST_F(MoneyPile, ThePlayerCollectsLandedAndFlyingBillsInOneStep) {
    MoneyStorage& pile = Pile();
    PlayerGatherer& player = MakePlayer();
    Frames(1);
    EXPECT_FALSE(Visual());  // nothing saved, no starting pile

    Pay(pile, 3, 0.05f);
    Frames(FramesFor(0.05f));
    Pay(pile, 2, 1.f);
    ASSERT_EQ(Landed(pile), 3);
    EXPECT_TRUE(Visual());
    EXPECT_EQ(pile.Count(), 5);
    EXPECT_EQ(Saved(pile), 5);

    Enter(player, pile);
    Frames(1);
    EXPECT_EQ(player.Money(), 50);
    EXPECT_EQ(pile.Count(), 0);
    EXPECT_EQ(pile.GetCount(), 0);
    EXPECT_EQ(pile.Model().Count(), 0);
    EXPECT_EQ(Saved(pile), 0);
    EXPECT_EQ(Collects(), (std::vector<Collect>{{"Pile", "Player", 5}}));
    // The notification, shown after its delay, says the money: five bills of 10.
    EXPECT_EQ(player.GatheredMoneyCount(), 50);

    // The base visual goes once the first collector's jump time is over.
    Frames(FramesFor(kPlayerJump) - 1);
    EXPECT_TRUE(Visual());
    Frames(1);
    EXPECT_FALSE(Visual());
    Frames(FramesFor(0.5f));
    EXPECT_EQ(player.GatheredMoneyCount(), 0);
    EXPECT_EQ(Collects().size(), 1u);
}

TEST_F(MoneyPile, NothingIsCollectedUntilTheFirstBillLands) {
    MoneyStorage& pile = Pile();
    PlayerGatherer& player = MakePlayer();
    Frames(1);
    int frame = 0;
    int landedAt = -1;
    int collectedAt = -1;
    std::vector<int> steps;
    pile.Stacks()[0]->PlaceOnPosisitionEvent.Subscribe([&](BaseCarriedObject*) {
        if (landedAt < 0) landedAt = frame;
    });
    pile.SuccessEvent.Subscribe([&] { steps.push_back(frame); });

    Pay(pile, 2, 0.5f);
    Enter(player, pile);
    for (frame = 1; frame <= 45; ++frame) {
        Frames(1);
        if (collectedAt < 0 && player.Money() > 0) collectedAt = frame;
    }
    ASSERT_EQ(landedAt, FramesFor(0.5f));
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.front(), 1);  // the routine starts with the player's arrival
    for (std::size_t i = 1; i < steps.size(); ++i) EXPECT_EQ(steps[i] - steps[i - 1], pace);
    const auto firstAfter = std::find_if(steps.begin(), steps.end(), [&](int step) { return step > landedAt; });
    ASSERT_NE(firstAfter, steps.end());
    ASSERT_NE(*(firstAfter - 1), landedAt);  // no step shares the landing frame
    EXPECT_EQ(collectedAt, *firstAfter);
    EXPECT_EQ(player.Money(), 20);
    EXPECT_EQ(Collects().size(), 1u);
}

TEST_F(MoneyPile, ACollectionSavesAtOnceAndAgainAfterTheDelay) {
    MoneyStorage& pile = Pile();
    PlayerGatherer& player = MakePlayer();
    Frames(1);
    Pay(pile, 2, 0.05f);
    Frames(FramesFor(0.05f));
    Enter(player, pile);
    Frames(1);
    ASSERT_EQ(player.Money(), 20);
    EXPECT_EQ(Saved(pile), 0);

    StorageModel elsewhere;
    elsewhere.SetCount(99);
    ASSERT_TRUE(SaveSystem::Saver::Save(elsewhere, pile.SavePath()));
    Frames(FramesFor(kSaveDelay) - 1);
    EXPECT_EQ(Saved(pile), 99);
    Frames(1);
    EXPECT_EQ(Saved(pile), 0);
}

TEST_F(MoneyPile, APileComesBackWithItsSavedBillsOrItsStartingPile) {
    const struct {
        std::optional<int> saved;
        int initCount;
        int bills;
    } cases[] = {{std::nullopt, 0, 0}, {std::nullopt, 3, 3}, {7, 3, 7}, {0, 3, 0}};
    int n = 0;
    for (const auto& c : cases) {
        const std::string name = "Pile" + std::to_string(n++);
        if (c.saved) {
            StorageModel model;
            model.SetCount(*c.saved);
            ASSERT_TRUE(SaveSystem::Saver::Save(model, name + scene.Name()));
        }
        MoneyStorage& pile = Pile(name, c.initCount);
        EXPECT_EQ(pile.SavePath(), name + "Farm");
        Frames(1);
        EXPECT_EQ(pile.GetCount(), c.bills) << name;
        EXPECT_EQ(pile.Count(), c.bills) << name;
        EXPECT_EQ(pile.Model().Count(), c.bills) << name;
        if (c.saved || c.bills > 0) {
            EXPECT_EQ(Saved(pile), c.bills) << name;
        }
        EXPECT_EQ(Visual(name), c.bills > 0) << name;
    }
}

// The bag's bills stay in the pile's record until the raid ends, so a game
// killed while the thief runs finds them back on the pile.
TEST_F(MoneyPile, AThiefTakesWhatItsBagHoldsAndTheRestStaysForThePlayer) {
    const struct {
        int bag;
        int thief;
        int player;
    } cases[] = {{10, 5, 0}, {3, 3, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE("bag of " + std::to_string(c.bag));
        trace.str("");
        MoneyStorage& pile = Pile("Pile" + std::to_string(c.bag));
        PlayerGatherer& player = MakePlayer();
        ThiefGatherer& thief = MakeThief(c.bag, pile);
        Frames(1);
        const int before = player.Money();
        Pay(pile, 5, 0.05f);
        Frames(FramesFor(0.05f));

        Enter(thief, pile);
        Frames(1);
        EXPECT_EQ(thief.Stack().Count(), c.thief);
        EXPECT_EQ(pile.Count(), c.player);
        EXPECT_EQ(pile.GetCount(), c.player);
        Frames(FramesFor(1.f));
        EXPECT_EQ(Saved(pile), 5) << "the bag is still the pile's";

        Enter(player, pile);
        Frames(4 * pace);
        EXPECT_EQ(player.Money() - before, 10 * c.player);
        EXPECT_EQ(pile.Count(), 0);
        EXPECT_EQ(pile.Model().Count(), c.thief);
        pile.ForgetCarriedOff(c.thief);  // the raid is over
        EXPECT_EQ(pile.Model().Count(), 0);
        Frames(FramesFor(1.f));
        EXPECT_EQ(Saved(pile), 0);
        std::vector<Collect> expected{{pile.gameObject().Name(), "Thief", c.thief}};
        if (c.player > 0) expected.push_back({pile.gameObject().Name(), "Player", c.player});
        EXPECT_EQ(Collects(), expected);

        Leave(player);
        Leave(thief);
        Frames(1);
        engine.Destroy(player.gameObject());
        engine.Destroy(thief.gameObject());
        Frames(1);
    }
}

TEST_F(MoneyPile, OnlyAnAvailablePlayerOrThiefKeepsThePileWorking) {
    MoneyStorage& pile = Pile();
    PlayerGatherer& player = MakePlayer();
    auto& customer = MakeGatherer("Customer");
    Frames(1);
    Pay(pile, 2, 0.05f);
    Frames(FramesFor(0.05f));

    Enter(customer, pile);
    Frames(1 + pace);
    EXPECT_TRUE(pile.Targets().empty());
    EXPECT_TRUE(pile.IsReady());
    EXPECT_EQ(pile.Count(), 2);

    player.TurnCatcher(true);  // chasing the thief, the player takes nothing
    Enter(player, pile);
    Frames(1);
    EXPECT_EQ(pile.Targets().size(), 1u);
    EXPECT_EQ(pile.Count(), 2);
    EXPECT_TRUE(pile.IsReady());

    player.TurnCatcher(false);
    Leave(player);
    Frames(1);
    EXPECT_TRUE(pile.Targets().empty());
    Enter(player, pile);
    Frames(1);
    EXPECT_EQ(player.Money(), 20);
    EXPECT_FALSE(pile.IsReady());  // steps on while the player stays
    Frames(3 * pace);
    EXPECT_FALSE(pile.IsReady());

    Leave(player);
    Frames(1 + pace);
    EXPECT_TRUE(pile.IsReady());  // ended at its first test without anybody
    Pay(pile, 1, 0.05f);
    Frames(2 * pace);
    EXPECT_EQ(pile.Count(), 1);
}

// A bill paid onto a full pile goes back to its pool, but the customer's money
// stays in the record and comes out once the pile has room again.
TEST_F(MoneyPile, ABillFindingNoRoomWaitsInTheRecordForTheNextCollection) {
    MoneyStorage& pile = Pile("Pile", 0, 1, 2);
    PlayerGatherer& player = MakePlayer();
    Frames(1);
    EXPECT_EQ(pile.MaxCount(), 2);
    Pay(pile, 3, 0.05f);
    EXPECT_EQ(pile.Count(), 2);
    EXPECT_EQ(pile.GetCount(), 2);
    EXPECT_EQ(pile.Model().Count(), 3);
    EXPECT_EQ(Saved(pile), 3);
    EXPECT_EQ(bills->ActiveCount(), 2u);

    Frames(FramesFor(0.05f));
    Enter(player, pile);
    Frames(1 + 3 * pace);
    EXPECT_EQ(player.Money(), 30);
    EXPECT_EQ(pile.Model().Count(), 0);
    EXPECT_EQ(Saved(pile), 0);
    EXPECT_EQ(pile.GetCount(), 0);
}

// Saved bills past the pile's room (two stacks of 10): the pile starts at once
// with what it can show, the record keeps them all, and the player standing on
// it collects them all, a pileful per step. A count no pile could ever show
// must not hang the start either.
TEST_F(MoneyPile, ASavedCountPastItsRoomRestoresWhatFitsAndLosesNone) {
    const struct {
        int saved;
        int collectSteps;
    } cases[] = {{50, 3}, {std::numeric_limits<std::int32_t>::max(), 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.saved) + " bills saved");
        const std::string name = "Pile" + std::to_string(c.saved);
        StorageModel model;
        model.SetCount(c.saved);
        ASSERT_TRUE(SaveSystem::Saver::Save(model, name + scene.Name()));
        MoneyStorage& pile = Pile(name);
        Frames(1);
        EXPECT_EQ(pile.GetCount(), 20);
        EXPECT_EQ(pile.Count(), 20);
        EXPECT_EQ(pile.Model().Count(), c.saved);
        EXPECT_EQ(Saved(pile), c.saved);
        EXPECT_EQ(bills->ActiveCount(), 20u);
        if (c.collectSteps == 0) continue;

        PlayerGatherer& player = MakePlayer();
        Frames(1);
        Enter(player, pile);
        Frames(1 + (c.collectSteps + 1) * pace);
        EXPECT_EQ(player.Money(), 10 * c.saved);
        EXPECT_EQ(pile.Model().Count(), 0);
        EXPECT_EQ(Saved(pile), 0);
        EXPECT_EQ(pile.GetCount(), 0);
        EXPECT_EQ(Collects().size(), static_cast<std::size_t>(c.collectSteps));
        Leave(player);
        Frames(1);
        engine.Destroy(player.gameObject());
        Frames(FramesFor(0.5f));
    }
}

TEST_F(MoneyPile, AnUnloadedPileKeepsItsBillsOnDisk) {
    MoneyStorage& pile = Pile();
    Frames(1);
    Pay(pile, 3, 0.05f);
    ASSERT_TRUE(SaveSystem::Saver::Save(StorageModel{}, pile.SavePath()));

    StorageModel saved;
    saved.SetCount(4);
    ASSERT_TRUE(SaveSystem::Saver::Save(saved, "EarlyFarm"));
    Pile("Early");  // unloaded before its first frame: its bills were never put back

    engine.UnloadScene(scene);
    EXPECT_EQ(Saved("PileFarm"), 3);
    EXPECT_EQ(Saved("EarlyFarm"), 4);
}

// Customers pay while the player waits on the pile, with a bill template whose
// pickup volume is on: the bills flying past the player are banked once, by the
// pile's collection, and the pile keeps no bill the player already has.
TEST_F(MoneyPile, BillsPaidPastThePlayerAreBankedOnceByThePile) {
    bills = &BillPool(10, true);
    MoneyStorage& pile = Pile();
    PlayerGatherer& player = MakePlayer();
    Frames(1);
    Enter(player, pile);
    Frames(1);

    Pay(pile, 2, 0.5f);
    Frames(FramesFor(0.5f) + 2 * pace);
    EXPECT_EQ(player.Money(), 20);
    EXPECT_EQ(pile.Count(), 0);
    EXPECT_EQ(pile.GetCount(), 0);
    EXPECT_EQ(Saved(pile), 0);

    Leave(player);
    Frames(1);
    Pay(pile, 1, 0.05f);
    Frames(FramesFor(0.05f) + 1);
    Enter(player, pile);
    Frames(2 * pace + FramesFor(0.5f));
    EXPECT_EQ(player.Money(), 30);
    EXPECT_EQ(pile.Count(), 0);
    EXPECT_EQ(Saved(pile), 0);
    EXPECT_EQ(bills->ActiveCount(), 0u);  // every bill flown in and returned
    EXPECT_EQ(Collects(), (std::vector<Collect>{{"Pile", "Player", 2}, {"Pile", "Player", 1}}));
}

// The pile saves its lowered count at once and the wallet's record follows in
// the same frame, well before the wallet's quiet time: a kill inside that time
// finds the bills on disk. Whether the level then closes or the player is
// switched off, the wallet on disk still has them: the two records together
// hold the money there is.
TEST_F(MoneyPile, BillsBankedJustBeforeTheEndAreOnDisk) {
    for (const bool closeLevel : {false, true}) {
        SCOPED_TRACE(closeLevel ? "level closed" : "player switched off");
        MoneyStorage& pile = Pile("Pile" + std::to_string(closeLevel));
        PlayerGatherer& player = MakePlayer();
        Frames(1);
        const int before = player.Money();
        Pay(pile, 3, 0.05f);
        Frames(FramesFor(0.05f));
        Enter(player, pile);
        Frames(1);
        ASSERT_EQ(player.Money(), before + 30);
        Frames(2);  // well inside the quiet time
        PlayerGathererModel wallet;
        ASSERT_TRUE(SaveSystem::Saver::Load("Player", wallet));
        ASSERT_EQ(wallet.Money(), before + 30) << "written with the pile's lowered count, not after the quiet time";
        EXPECT_EQ(Saved(pile), 0);

        const std::string pilePath = pile.SavePath();
        if (closeLevel) {
            engine.UnloadScene(scene);
        } else {
            player.gameObject().SetActive(false);
        }
        ASSERT_TRUE(SaveSystem::Saver::Load("Player", wallet));
        EXPECT_EQ(wallet.Money(), before + 30);
        EXPECT_EQ(Saved(pilePath), 0);
        if (closeLevel) break;
        engine.Destroy(player.gameObject());
        Frames(1);
    }
}

// The pile's record counts bills and lays each out whole after a restart, so a
// customer's payment below one bill may not sit there as a smaller bill: with
// 25 to pay in bills of 10, two bills go to the pile and 5 into the balance.
TEST_F(MoneyPile, ACustomersChangeBelowOneBillGoesIntoTheBalanceSoTheRecordsHoldThePayment) {
    MoneyStorage& pile = Pile();
    PlayerGatherer& player = MakePlayer();
    auto& customer = MakeGatherer<ConsumerGatherer>("Customer", 0, 4);
    customer.Constructor(BaseCarriedObject::Factory<CarriedMoney>(*bills), scene.Find("Player")->GetComponent<Player>());
    Frames(1);

    customer.Pay(25, &pile);
    EXPECT_EQ(player.Money(), 5);
    Frames(FramesFor(2.f));
    EXPECT_EQ(pile.Count(), 2);
    EXPECT_EQ(Saved(pile) * 10 + player.Money(), 25);
    EXPECT_NE(trace.str().find(R"("reason":"change")"), std::string::npos);

    customer.Pay(7, &pile);  // less than a bill: nothing lands on the pile
    EXPECT_EQ(pile.Count(), 2);
    EXPECT_EQ(player.Money(), 12);
    Enter(player, pile);
    Frames(1);
    EXPECT_EQ(player.Money(), 32);
}
