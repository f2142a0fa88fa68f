// The frame check on Level1 as shipped: a sound run passes it, and each way of
// breaking an invariant on purpose is reported with the objects involved.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "frame/level/InvariantCheck.h"
#include "frame/guards/MoneyFlow.h"
#include "gatherers/PlayerGatherer.h"
#include "items/CarriedGoods.h"
#include "items/CarriedMoney.h"
#include "platform/container/Container.h"
#include "platform/core/Engine.h"
#include "storages/BaseStorage.h"
#include "support/GameWorld.h"
#include "support/TemporaryDataDirectory.h"

using namespace engine;

namespace {

// Loads Level1 with the check already installed and collects its messages, so a test can break
// something, step a frame and read what was said.
class Level1Checked : public ::testing::Test {
public:  // the breakage table below reaches in
    // Declared before `game`, so the directory exists before the world is built and is destroyed
    // after it.
    testsupport::TemporaryDataDirectory data{"barnloop-invariants"};
    testsupport::GameWorld game;
    Scene* scene = nullptr;
    InvariantCheck* check = nullptr;
    std::vector<std::string> reports;
    PlayerGatherer* player = nullptr;
    BaseStorage* shelf = nullptr;

    void SetUp() override {
        check = &InvariantCheck::Install(game.engine);
        // With a handler set, a broken invariant is recorded here instead of ending the process.
        check->OnBroken([this](const std::string& message) { reports.push_back(message); });
        SceneErrors errors;
        scene = game.LoadLevel("Level1", 1, errors);
        ASSERT_NE(scene, nullptr) << errors.ToString();
        player = scene->Find("Player")->GetComponent<PlayerGatherer>();
        shelf = scene->Find("Shop/WheatShelf")->GetComponent<BaseStorage>();
        // Half a second of play. The assertion after it makes sure that later reports come from
        // the test's own doing.
        Frames(30);
        ASSERT_TRUE(reports.empty()) << reports.front();
    }
    // The step is fixed at 1/60 s, so 60 frames are one second of game time.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) game.engine.Step(1.f / 60.f);
    }
    template <class T>
    T* Spawn() {
        // The item comes out of its pool with no holder. Unless the caller puts it in a stack
        // before the next frame, the check reports it.
        return Container::Of(*scene)->Resolve<BaseCarriedObject::Factory<T>>().Create();
    }
    // The first report after one more frame; empty when the frame was sound.
    std::string NextFrameReport() {
        // Drops earlier messages, so the answer concerns this one frame only.
        reports.clear();
        Frames(1);
        return reports.empty() ? std::string() : reports.front();
    }
};

TEST_F(Level1Checked, ASoundRunOfTheLevelPassesEveryFrame) {
    // The starting pile is real money: restored and traced, so the sums agree.
    const MoneyFlow::Ledger* ledger = MoneyFlow::LedgerOf(*scene);
    ASSERT_NE(ledger, nullptr);
    // A positive sum shows that the ledger really holds money, so the check is not just comparing
    // zeros.
    EXPECT_GT(ledger->Net(), 0);
    Frames(300);
    // front() is evaluated only when the expectation fails, so an empty vector is never read.
    EXPECT_TRUE(reports.empty()) << reports.front();
    EXPECT_EQ(check->Check(game.engine), "");
}

struct Breakage {
    const char* name;
    // Breaks the level through the fixture and stores the item's path in `item`; cases without an
    // item leave it empty.
    std::function<void(Level1Checked&, std::string& item)> breakIt;
    std::vector<std::string> said;  // parts of the report; "$item" stands for the item's path
};

void PrintTo(const Breakage& c, std::ostream* out) { *out << c.name; }

// Level1Checked already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class BrokenOnPurpose : public Level1Checked, public ::testing::WithParamInterface<Breakage> {};

TEST_P(BrokenOnPurpose, TheNextFrameReportsTheObjectsInvolved) {
    std::string item;
    GetParam().breakIt(*this, item);
    const std::string report = NextFrameReport();
    ASSERT_FALSE(report.empty()) << GetParam().name;
    for (std::string part : GetParam().said) {
        // `part` is a copy because it is edited here, and 5 is the length of "$item". The path is
        // known only once breakIt has run.
        if (const auto at = part.find("$item"); at != std::string::npos) part.replace(at, 5, item);
        EXPECT_NE(report.find(part), std::string::npos) << "missing \"" << part << "\" in:\n" << report;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Level1, BrokenOnPurpose,
    ::testing::Values(
        Breakage{"ItemInTwoStacks",
                 [](Level1Checked& t, std::string& item) {
                     CarriedWheat* wheat = t.Spawn<CarriedWheat>();
                     t.shelf->PushObject(wheat, 1.f, 0.1f);
                     // The shelf still holds the wheat when the player's stack takes it, so both
                     // must be named.
                     t.player->Stack().Push(wheat, 1.f, 0.1f);
                     item = wheat->gameObject().Path();
                 },
                 {"item $item (Wheat, copy ", " of its pool) is held twice", "Shop/WheatShelf (stack 0)", "Player (stack)"}},
        Breakage{"ItemBackInItsPoolStillOnAShelf",
                 [](Level1Checked& t, std::string& item) {
                     CarriedWheat* wheat = t.Spawn<CarriedWheat>();
                     t.shelf->PushObject(wheat, 1.f, 0.1f);
                     // Despawn is called on the item alone, without taking it off the shelf first.
                     wheat->Despawn();
                     item = wheat->gameObject().Path();
                 },
                 {"item $item (Wheat, copy ", " of its pool) is back in its pool but still held by Shop/WheatShelf (stack 0)"}},
        Breakage{"ItemSpawnedAndDropped",
                 [](Level1Checked& t, std::string& item) { item = t.Spawn<CarriedWheat>()->gameObject().Path(); },
                 {"item $item (Wheat, copy ", " of its pool) is out of its pool and held by nobody"}},
        Breakage{"StorageCountingAnItemItDoesNotHold",
                 [](Level1Checked& t, std::string&) { t.shelf->SetCount(t.shelf->Count() + 1); },
                 {"storage Shop/WheatShelf counts 1 items but its stacks hold 0"}},
        Breakage{"BillMadeFromNothing",
                 [](Level1Checked& t, std::string& item) {
                     CarriedMoney* bill = t.Spawn<CarriedMoney>();
                     item = bill->gameObject().Path();
                     // The bill goes onto the stack with no MoneyFlow::Reward before it, so
                     // nothing accounts for the player's rise from 0 to 10.
                     t.player->Stack().Push(bill, 1.f, 0.1f);
                 },
                 {"money of scene Level1", "Player: 0 -> 10"}}),
    [](const ::testing::TestParamInfo<Breakage>& info) { return std::string(info.param.name); });

// A bill rewarded, banked, landed and back in its pool, then banked again: the
// balance grows by money nobody paid, and the report names the wallet.
TEST_F(Level1Checked, ABillBankedTwiceIsMoneyFromNowhere) {
    const std::int32_t before = player->Money();
    CarriedMoney* bill = Spawn<CarriedMoney>();
    // Accounts for the bill's cost once, which covers the first TakeMoney but not the second.
    MoneyFlow::Reward(*shelf, bill->Cost());
    player->TakeMoney(bill, false);
    // One second lets the bill land and return to its pool; the wallet must by then have grown by
    // exactly one cost.
    Frames(60);
    ASSERT_TRUE(reports.empty()) << reports.front();
    ASSERT_EQ(player->Money(), before + bill->Cost());

    player->TakeMoney(bill, false);
    const std::string report = NextFrameReport();
    EXPECT_NE(report.find("money of scene Level1"), std::string::npos) << report;
    // The figures take the bill's cost as 10: from a balance of 50 the report would read "Player:
    // 60 -> 70".
    EXPECT_NE(report.find("Player: " + std::to_string(before + 10) + " -> " + std::to_string(before + 20)),
              std::string::npos)
        << report;
}

// Without a handler the check stops the run on the spot, saying why.
TEST_F(Level1Checked, ByDefaultABrokenInvariantStopsTheRun) {
    // Removes the handler set in SetUp, which brings back the default of stopping the run.
    check->OnBroken(nullptr);
    ASSERT_NE(Spawn<CarriedWheat>(), nullptr);
    // The step runs in a child process, so this one survives. The text is a regular expression
    // matched against the child's error output, with .* covering the item's path and copy number.
    EXPECT_DEATH(game.engine.Step(1.f / 60.f), "invariant broken at the end of a frame:\n  item .*Wheat.* held by nobody");
}

}  // namespace
