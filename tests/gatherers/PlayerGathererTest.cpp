/*
 * Drives a player's wallet and carried stack through simulated frames and checks balance, saved
 * record, events, trace lines and animator state. PlayerWallet configures one player, wakes the
 * scene and then subscribes counters; the tests call the player directly, step frames and compare.
 * Banked bills change the balance at once but are saved and announced after a quiet time, while
 * payments are saved immediately, so many checks depend on exact frame counts. SavedMoney reads
 * the record from disk to tell the two apart. Notifications reuses the setup and adds the floating
 * labels before waking.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

#include "GathererFixture.h"
#include "frame/save/OwnerLoad.h"
#include "frame/save/PlayerGathererModel.h"
#include "frame/save/Saver.h"
#include "items/Plants.h"
#include "platform/random/Random.h"
#include "platform/ui/Text.h"
#include "presentation/MoneyNotification.h"
#include "storages/BaseStorage.h"
#include "support/TraceText.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// What is on disk for the player right now.
std::int32_t SavedMoney() {
    // Writes may still be pending, so they are flushed first; otherwise the load could return an
    // older balance.
    SaveSystem::Saver::Flush();
    PlayerGathererModel model;
    if (!SaveSystem::Saver::Load("Player", model)) return -1;
    return model.Money();
}

// A storage holding one kind, with no transfer rules of its own.
class KindStorage : public BaseStorage {
public:
    explicit KindStorage(::ConsumableType kind) { SetConsumableType(kind); }
};

// The player of a small level: a wallet starting at 100, bills worth 10 that
// fly for 0.25 s (+/- half), an arms layer 1 and a catching layer 2.
class PlayerWallet : public GathererLevel {
protected:
    ObjectPool& bills = Pool<CarriedMoney>({0.05f, 1.f, {}, 10});
    ObjectPool& breadPool = Pool<CarriedBread>({0.4f, 2.f, {0.f, 0.f, 6.f}});
    PlayerGatherer* player = nullptr;
    Animator* animator = nullptr;
    GameObject* net = nullptr;
    // Counts MoneyChangedEvent since the scene woke; one raised while waking is missed, because
    // Build subscribes afterwards.
    int moneyChanged = 0;
    std::vector<ConsumableType> gathered;

    // Seconds chosen half a frame off the frame grid, so that a wait ends on
    // one frame whatever the float rounding.
    static constexpr float kSaveDelay = 30.5f * kFrame;
    static constexpr float kCatch = 20.5f * kFrame;

    void SetUp() override { Build(); }
    // Hook for fixtures that must configure the player before the scene wakes. Build runs from
    // SetUp, not from a constructor, so the override of the derived fixture is the one called.
    virtual void BeforeAwake() {}

    // Sets the wallet up in three steps: configure the components, wake the scene, then subscribe.
    // The settings must be in place before Awaken, because the starting balance is already taken
    // and saved when a test begins.
    void Build() {
        player = &MakeCarrier<PlayerGatherer>("Player", 2);
        animator = player->gameObject().AddComponent<Animator>();
        GathererTesting::SetAnimator(*player, animator, 1);
        GathererTesting::SetInitCost(*player, 100);
        GathererTesting::SetSaveDelay(*player, kSaveDelay);
        GathererTesting::SetFlight(*player, 0.25f);
        net = &scene.CreateObject("Net", &player->transform());
        net->SetActive(false);
        GathererTesting::SetCatcher(*player, 2, net, kCatch);
        player->Constructor(BaseCarriedObject::Factory<CarriedMoney>(bills));
        BeforeAwake();
        scene.Awaken();
        player->MoneyChangedEvent.Subscribe([this] { ++moneyChanged; });
        player->GatherEvent.Subscribe([this](ConsumableType kind) { gathered.push_back(kind); });
    }

    CarriedMoney* Bill(Vector3 at = {4.f, 0.f, 0.f}) {
        CarriedMoney* bill = Spawn<CarriedMoney>(bills);
        bill->transform().SetPosition(at);
        return bill;
    }
};

}  // namespace

TEST_F(PlayerWallet, ANewGameStartsWithTheStartingBalanceAndSavesIt) {
    EXPECT_EQ(player->Money(), 100);
    EXPECT_EQ(SavedMoney(), 100);
}

// Each bill adds 10 at once, so ten raise the balance from 100 to 200, while each new bill
// restarts the 30.5-frame quiet time. Gaps of 6 frames never let it run out, so the event and the
// save are held back until the burst is over.
TEST_F(PlayerWallet, ABurstOfBankedBillsRaisesOneEventAndOneSaveAfterTheLastBill) {
    ASSERT_EQ(SavedMoney(), 100);
    for (int i = 0; i < 10; ++i) {
        player->Gather(Bill());
        Frames(6);  // 0.1 s apart: always within the quiet time
    }
    EXPECT_EQ(player->Money(), 200);
    EXPECT_EQ(gathered, std::vector<ConsumableType>(10, ConsumableType::Money));
    // The last bill came 6 frames ago; the quiet time ends 31 frames after it.
    Frames(31 - 6 - 1);
    // Frame 30 after the last bill: still silent, with the old 100 on disk although the wallet
    // holds 200.
    EXPECT_EQ(moneyChanged, 0);
    EXPECT_EQ(SavedMoney(), 100);
    Frames(1);
    EXPECT_EQ(moneyChanged, 1);
    EXPECT_EQ(SavedMoney(), 200);
    Frames(120);
    EXPECT_EQ(moneyChanged, 1);
}

TEST_F(PlayerWallet, GiveMoneyAndPaySaveAtOnce) {
    BaseCarriedObject* bill = player->GiveMoney(30);
    ASSERT_NE(bill, nullptr);
    EXPECT_EQ(bill->Cost(), 30);
    EXPECT_EQ(bill->transform().Position(), player->Stack().StartPoint()->Position());
    EXPECT_EQ(player->Money(), 70);
    EXPECT_EQ(SavedMoney(), 70);
    EXPECT_EQ(moneyChanged, 0);  // the buy place announces the change when the player leaves

    struct Case {
        std::int32_t cost;
        std::int32_t after;
    };
    // Starting from 70: 70 - 20 = 50, 50 + 45 = 95, and a cost of 0 leaves 95 but still raises the
    // event.
    const Case cases[] = {{20, 50}, {-45, 95}, {0, 95}};  // a negative cost adds money
    int events = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cost);
        player->Pay(c.cost);
        EXPECT_EQ(player->Money(), c.after);
        EXPECT_EQ(SavedMoney(), c.after);
        EXPECT_EQ(moneyChanged, ++events);
    }
    player->ExitMoneyChangeZone();
    EXPECT_EQ(moneyChanged, events + 1);
}

// The balance saturates at both ends of int32. Adding the maximum to 100 stops at 2147483647;
// three payments of that size then give 0, -2147483647 and finally the minimum, -2147483648,
// instead of wrapping to a positive number.
TEST_F(PlayerWallet, TheBalanceNeverWrapsAround) {
    player->Pay(-std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(player->Money(), std::numeric_limits<std::int32_t>::max());
    player->Pay(std::numeric_limits<std::int32_t>::max());
    player->Pay(std::numeric_limits<std::int32_t>::max());
    player->Pay(std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(player->Money(), std::numeric_limits<std::int32_t>::min());
}

TEST_F(PlayerWallet, TheBalanceSurvivesARestart) {
    player->Gather(Bill());
    player->Pay(5);
    Frames(40);
    const std::int32_t banked = player->Money();
    ASSERT_EQ(banked, 105);

    // A new engine on the same data directory: the same player object name reads the same file.
    auto second = std::make_unique<Engine>();
    Scene& level = second->CreateScene("Farm", 1);
    GameObject& body = level.CreateObject("Player");
    GameObject& anchor = level.CreateObject("StackPoint", &body.transform());
    auto* again = body.AddComponent<PlayerGatherer>();
    GathererTesting::Configure(*again, 2, &anchor.transform());
    // Differs from the banked 105, so a wallet that ignored the record would show 100 and fail.
    GathererTesting::SetInitCost(*again, 100);
    level.Awaken();
    EXPECT_EQ(again->Money(), banked);
}

TEST_F(PlayerWallet, AnUnreadableSaveIsMovedAsideAndTheWalletStartsAnew) {
    // Pending writes go out first, since a late one would replace the damaged content written
    // below.
    SaveSystem::Saver::Flush();
    const std::string file = SaveSystem::Saver::FullPath("Player");
    { std::ofstream(file, std::ios::binary | std::ios::trunc) << "not a record"; }

    Engine second;
    Scene& level = second.CreateScene("Farm", 1);
    auto* again = level.CreateObject("Player").AddComponent<PlayerGatherer>();
    GathererTesting::SetInitCost(*again, 40);
    level.Awaken();
    EXPECT_EQ(again->Money(), 40);
    EXPECT_TRUE(fs::exists(file + ".corrupt"));
    EXPECT_EQ(SavedMoney(), 40);
}

TEST_F(PlayerWallet, ABankedBillFliesToWhereTheStackIsNowAndGoesBackToItsPool) {
    engine::Rng().Seed(7);
    CarriedMoney* bill = Bill({6.f, 0.f, 0.f});
    player->Gather(bill);
    const Vector3 start = bill->transform().Position();
    EXPECT_EQ(start, (Vector3{6.f, 0.f, 0.f}));
    int frames = 0;
    // The cap of 60 frames turns a bill that never lands into a failed check instead of an endless
    // loop.
    while (bills.IsSpawned(bill->gameObject()) && frames < 60) {
        // Moving before each step makes the target differ from frame to frame; a flight aimed at
        // the anchor's first position would drift off the checked line.
        player->transform().SetPosition({0.f, 0.f, -0.05f * static_cast<float>(frames)});  // the player walks away
        Frames(1);
        ++frames;
        if (bills.IsSpawned(bill->gameObject())) {
            // On the straight line from the start to where the anchor stands this frame.
            const Vector3 target = player->Stack().StartPoint()->Position();
            const Vector3 along = bill->transform().Position() - start;
            // The cross product is zero when both vectors lie on one line, so this tests the
            // direction and leaves the progress along it free.
            EXPECT_LT(Vector3::Cross(along, target - start).Magnitude(), 1e-3f);
        }
    }
    // Flight time is 0.25 s +/- 0.125 s: between 8 and 23 frames.
    EXPECT_GE(frames, 7);
    EXPECT_LE(frames, 24);
    EXPECT_FALSE(bills.IsSpawned(bill->gameObject()));
    EXPECT_LT(Vector3::Distance(bill->transform().Position(), player->Stack().StartPoint()->Position()), 1e-4f);
    EXPECT_EQ(player->Money(), 110);
}

TEST_F(PlayerWallet, ABillIsBankedOnceEvenIfTouchedAgainInFlight) {
    CarriedMoney* bill = Bill();
    player->Gather(bill);
    player->Gather(bill);
    EXPECT_EQ(player->Money(), 110);
    EXPECT_EQ(gathered.size(), 1u);
}

// One bread is stacked beforehand, so that Put and PutEndObject are refused because of the mode
// and not because there is nothing to give.
TEST_F(PlayerWallet, CatcherModeRefusesEveryTransfer) {
    player->Gather(Spawn<CarriedBread>(breadPool));
    Frames(30);
    player->TurnCatcher(true);
    EXPECT_TRUE(net->ActiveSelf());
    EXPECT_FALSE(player->Stack().StartPoint()->gameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0.f);  // arms down at once

    CarriedMoney* bill = Bill();
    player->Gather(bill);
    player->Gather(Spawn<CarriedBread>(breadPool));
    Wheat& field = *scene.CreateObject("Field").AddComponent<Wheat>();
    player->Gather(&field);
    EXPECT_TRUE(bills.IsSpawned(bill->gameObject()));  // the bill stays where it lies
    EXPECT_EQ(bill->transform().Position(), (Vector3{4.f, 0.f, 0.f}));
    EXPECT_EQ(player->GiveMoney(10), nullptr);
    player->Pay(10);
    EXPECT_EQ(player->Put(ConsumableType::Bread), nullptr);
    EXPECT_EQ(player->PutEndObject(), nullptr);
    EXPECT_FALSE(player->IsAvailable(nullptr, true));
    EXPECT_EQ(player->Money(), 100);
    EXPECT_EQ(player->Stack().Count(), 1);
    EXPECT_EQ(gathered.size(), 1u);  // only the bread before
    EXPECT_EQ(moneyChanged, 0);
    Frames(30);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(2), 1.f);
}

// Catch starts a 20.5-frame timer: the mode still blocks transfers after 20 frames and is gone on
// the 21st, when net, stack anchor and animator flag have changed back too.
TEST_F(PlayerWallet, ACatchEndsCatcherModeAfterItsDuration) {
    player->Gather(Spawn<CarriedBread>(breadPool));
    player->TurnCatcher(true);
    player->Catch();
    EXPECT_TRUE(animator->GetBool("IsCatch"));
    Frames(20);
    EXPECT_FALSE(player->IsAvailable(nullptr, true));
    Frames(1);
    EXPECT_TRUE(player->IsAvailable(nullptr, true));
    EXPECT_FALSE(animator->GetBool("IsCatch"));
    EXPECT_FALSE(net->ActiveSelf());
    EXPECT_TRUE(player->Stack().StartPoint()->gameObject().ActiveSelf());
    Frames(30);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 1.f);  // arms back up: the stack is not empty
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(2), 0.f);
    EXPECT_FLOAT_EQ(animator->GetFloat("handSpace"), 2.f);
}

TEST_F(PlayerWallet, AGatheredItemPopsAndShrinksBack) {
    // Growing to 1.5 takes 10.5 frames, so the peak falls between two frames; frame 10 is just
    // short of it and frame 11 already shrinks.
    GathererTesting::SetPop(*player, 1.5f, 10.5f * kFrame);
    BaseCarriedObject* bread = Spawn<CarriedBread>(breadPool);
    player->Gather(bread);
    Frames(10);  // almost at the top: the shrink starts on the frame the pop would end
    EXPECT_NEAR(bread->transform().LocalScale().x, 1.5f, 0.01f);
    Frames(1);
    EXPECT_LT(bread->transform().LocalScale().x, 1.5f);
    Frames(20);
    EXPECT_NEAR(bread->transform().LocalScale().x, 1.f, 1e-4f);
}

namespace {

// Two notification labels, shown 5.5 frames after being asked for, rising 3
// above the player, and switched off 60.5 frames after showing.
class Notifications : public PlayerWallet {
protected:
    std::vector<MoneyNotification*> labels;
    std::vector<Text*> texts;

    // Runs before Awaken, so the player wakes with its labels already assigned. They begin
    // switched off, as they are again after being shown.
    void BeforeAwake() override {
        for (int i = 0; i < 2; ++i) {
            GameObject& o = scene.CreateObject("Notification" + std::to_string(i));
            texts.push_back(o.AddComponent<Text>());
            labels.push_back(o.AddComponent<MoneyNotification>());
            labels.back()->SetMoneyCounter(texts.back());
            o.SetActive(false);
        }
        GameObject& place = scene.CreateObject("GatherMoneyPlace");
        place.transform().SetPosition({0.f, 2.f, 0.f});
        GathererTesting::SetNotifications(*player, labels, &place.transform(), 5.5f * kFrame, 3.f, 0.2f);
        GathererTesting::SetPop(*player, 1.2f, 60.5f * kFrame);
    }
};

}  // namespace

// Each request takes 6 frames, far less than the 61 a label stays up, so the second finds label 0
// busy and the third finds both busy and reuses label 0.
TEST_F(Notifications, TakeAFreeLabelOrElseTheFirst) {
    struct Case {
        std::int32_t count;
        std::size_t label;
    };
    const Case cases[] = {{4, 0}, {7, 1}, {9, 0}};  // both busy: the first one again
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        const int before = moneyChanged;
        player->SetGatheredMoneyCount(c.count);
        player->PushMoneyNotification();
        Frames(5);
        EXPECT_EQ(moneyChanged, before);
        Frames(1);
        EXPECT_TRUE(labels[c.label]->InProcess());
        EXPECT_EQ(texts[c.label]->text(), "+" + std::to_string(c.count));
        EXPECT_EQ(player->GatheredMoneyCount(), 0);
        EXPECT_EQ(moneyChanged, before + 1);
    }
    // Counted from the third request, which restarted label 0: after 30 frames it has finished
    // rising, and after 70 it is past its 60.5 frames and off.
    Frames(30);
    EXPECT_NEAR(labels[0]->transform().Position().y, player->transform().Position().y + 3.f, 1e-4f);
    Frames(40);
    EXPECT_FALSE(labels[0]->InProcess());
    EXPECT_FALSE(labels[0]->gameObject().ActiveSelf());
}

// Money needs no slot in the stack, so two breads filling both places block the bread shelf but
// not the pile. The shelf is refused when the second argument is false and accepted when it is
// true; catcher mode then overrides both answers.
TEST_F(PlayerWallet, AMoneyPileServesThePlayerEvenWithAFullStack) {
    KindStorage& pile = *scene.CreateObject("MoneyPile").AddComponent<KindStorage>(ConsumableType::Money);
    KindStorage& shelf = *scene.CreateObject("Shelf").AddComponent<KindStorage>(ConsumableType::Bread);
    player->Gather(Spawn<CarriedBread>(breadPool));
    player->Gather(Spawn<CarriedBread>(breadPool));
    ASSERT_TRUE(player->Stack().IsFull());
    EXPECT_TRUE(player->IsAvailable(&pile, false));
    EXPECT_FALSE(player->IsAvailable(&shelf, false));
    EXPECT_TRUE(player->IsAvailable(&shelf, true));
    player->TurnCatcher(true);
    EXPECT_FALSE(player->IsAvailable(&pile, false));
    EXPECT_FALSE(player->IsAvailable(&shelf, true));
}

// The balances follow from the start of 100: +10 gives 110, -5 gives 105 and -3 gives 102. Two
// slots take two breads, so the third is traced with taken false.
TEST_F(PlayerWallet, MoneyAndGathersReachTheRunTrace) {
    std::ostringstream trace;
    engine.Trace().SetSink(&trace);
    player->Gather(Bill());
    player->Pay(5);
    player->GiveMoney(3);
    for (int i = 0; i < 3; ++i) player->Gather(Spawn<CarriedBread>(breadPool));  // the third finds the stack full
    engine.Trace().SetSink(nullptr);

    std::vector<std::string> lines;
    std::istringstream in(trace.str());
    // Whatever precedes the event field is cut off, so the comparison does not depend on it; a
    // line without that field would make substr throw.
    for (std::string line; std::getline(in, line);) lines.push_back(line.substr(line.find("\"event\"")));
    // Order and number of lines matter here. The banked bill has no Save line of its own, because
    // its save waits for the quiet time and no frame is stepped.
    const std::vector<std::string> expected{
        testsupport::EventText(engine::trace::Money, R"(,"gatherer":"Player","reason":"bank","amount":10,"balance":110})"),
        testsupport::EventText(engine::trace::Money, R"(,"gatherer":"Player","reason":"pay","amount":-5,"balance":105})"),
        // A price paid leaves the level.
        testsupport::EventText(engine::trace::MoneyFlow, R"(,"object":"Player","reason":"purchase","amount":-5})"),
        // The wallet saves its record after each change it keeps, in its own engine's trace.
        testsupport::EventText(engine::trace::Save, R"(,"file":"Player"})"),
        testsupport::EventText(engine::trace::Money, R"(,"gatherer":"Player","reason":"give","amount":-3,"balance":102})"),
        testsupport::EventText(engine::trace::Save, R"(,"file":"Player"})"),
        // Items held by no storage come from themselves.
        testsupport::EventText(engine::trace::Gather, R"(,"gatherer":"Player","kind":"Bread","from":"CarriedBread2","source":"ground","taken":true})"),
        testsupport::EventText(engine::trace::Gather, R"(,"gatherer":"Player","kind":"Bread","from":"CarriedBread3","source":"ground","taken":true})"),
        testsupport::EventText(engine::trace::Gather, R"(,"gatherer":"Player","kind":"Bread","from":"CarriedBread4","source":"ground","taken":false})"),
    };
    EXPECT_EQ(lines, expected);
}
