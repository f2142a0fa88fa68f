/*
 * Runs the barnloop-saves program as a separate process and judges it by its exit status, stdout,
 * stderr and the files it leaves. The tests encode records with SaveSystem into one temporary
 * directory, call the tool on them, and compare the result with literal text or with bytes encoded
 * in the test process, so the tool and SaveSystem must agree on the format. Here status 1 stands
 * for a file or record that fails, and 2 for a wrong command line or for naming the preference
 * store.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>

#include "SaveTestSupport.h"
#include "platform/persistence/AtomicFile.h"
#include "platform/persistence/CommitJournal.h"
#include "platform/persistence/DataDirectory.h"

using namespace savetest;

namespace {

using Result = CommandResult;

class ToolTest : public ::testing::Test {
protected:
    // args is appended as it stands, with no quoting added, so a caller that needs an empty
    // argument writes the quotes itself, as the --data-dir '' row does.
    Result Tool(const std::string& args, const std::string& input = "") {
        return RunCommand(std::string(BARNLOOP_BIN_DIR) + "/barnloop-saves " + args, input, dir);
    }
    std::string Save(const RecordCase& c) {
        const std::string path = data.File(c.name);
        WriteFile(path, SaveSystem::Encode(*c.make()));
        return path;
    }

    TemporaryDirectory dir;
    TemporaryDirectory data;
};

TEST_F(ToolTest, DumpPrintsMembersInFileOrder) {
    LevelModel m;
    m.SetLevel(1);
    m.SetProgress(0.1f);
    m.SetTimeToReward(-3);
    m.SetExitTime(engine::DateTime{638505760890000000, engine::DateTimeKind::Local});
    m.SetIsUnlcok(true);
    WriteFile(data.File("Level1"), SaveSystem::Encode(m));
    const Result r = Tool("dump " + data.File("Level1"));
    EXPECT_EQ(r.status, 0) << r.err;
    // The whole line is compared, which pins the member order, the absence of spaces, the closing
    // newline and the members never set, printed as 0 or false. DateTimeKind::Local comes out as
    // kind 2.
    EXPECT_EQ(r.out,
              "{\"class\":\"LevelModel\",\"members\":{\"_level\":1,\"_progress\":0.1,\"_timeToReward\":-3,"
              "\"_exitTime\":{\"ticks\":638505760890000000,\"kind\":2},\"_maxTimeToReward\":0,\"_reward\":0,"
              "\"_isUnlcok\":true,\"_isFirstTimeVisited\":false}}\n");

    TutorialModel quest;
    WriteFile(data.File("Quest"), SaveSystem::Encode(quest));
    // A list that was never set prints as null, not as [].
    EXPECT_EQ(Tool("dump " + data.File("Quest")).out,
              "{\"class\":\"TutorialModel\",\"members\":{\"_currentPartIndex\":0,\"_rewardsIndexes\":null,\"_isComplete\":false}}\n");
}

TEST_F(ToolTest, DumpThenWriteGivesTheSameFileForEveryRecord) {
    for (const RecordCase& c : AllRecordCases()) {
        SCOPED_TRACE(c.name);
        const Result dumped = Tool("dump " + Save(c));
        ASSERT_EQ(dumped.status, 0) << dumped.err;
        // Each round overwrites the same copy. The status assertion below ends the test on a
        // failed write, so the comparison cannot read an earlier record's copy.
        const Result written = Tool("write " + dir.File("copy"), dumped.out);
        ASSERT_EQ(written.status, 0) << written.err;
        EXPECT_EQ(ReadFile(dir.File("copy")), SaveSystem::Encode(*c.make()));
    }
}

TEST_F(ToolTest, SinglesPrintShortestAndReadBackBitForBit) {
    // 16777217 is 2^24 + 1, which a float cannot hold, so it becomes 16777216. 1e-45f is the
    // smallest subnormal, followed by the smallest normal and the largest finite value. NaN and
    // the infinities have no JSON number, yet must survive the trip.
    const float values[] = {0.1f, 1.1f, 1.f / 3.f, 16777217.f, 1e-45f, 1.17549435e-38f, 3.4028235e38f, -0.f, -2.5f,
                            std::nanf(""), INFINITY, -INFINITY, 123456792.f};
    for (float v : values) {
        SCOPED_TRACE(v);
        TutorialPartModel m;
        m.SetComplitePart(v);
        WriteFile(data.File("Step"), SaveSystem::Encode(m));
        const Result dumped = Tool("dump " + data.File("Step"));
        ASSERT_EQ(dumped.status, 0);
        const Result written = Tool("write " + dir.File("Step"), dumped.out);
        ASSERT_EQ(written.status, 0) << written.err;
        const auto back = SaveSystem::Decode(ReadFile(dir.File("Step")));
        const float got = dynamic_cast<TutorialPartModel&>(*back).ComplitePart();
        // Bits are compared because -0 == 0 would hide a lost sign and NaN never equals itself.
        // For NaN the OR sets all 23 mantissa bits, so 0x7FC00000 becomes 0x7FFFFFFF: the payload
        // may change, the sign and exponent may not.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(got) | (std::isnan(v) ? 0x7FFFFFu : 0u),
                  std::bit_cast<std::uint32_t>(v) | (std::isnan(v) ? 0x7FFFFFu : 0u));
    }
    // Shortest means no digit more than needed.
    TutorialPartModel m;
    m.SetComplitePart(1.1f);
    WriteFile(data.File("Step"), SaveSystem::Encode(m));
    // The comma in the searched text does the work: 1.10000002 also starts with 1.1 but would not
    // match.
    EXPECT_NE(Tool("dump " + data.File("Step")).out.find("\"_complitePart\":1.1,"), std::string::npos);
}

TEST_F(ToolTest, ExitStatusAndMessages) {
    const std::string good = Save(AllRecordCases()[3]);  // Player
    WriteFile(data.File("Broken"), Bytes{0, 1, 2});
    const std::string prefs = data.File("preferences.json");
    const Bytes prefsText{'{', '"', 'P', '"', ':', '1', '}'};
    WriteFile(prefs, prefsText);
    // An empty err matches whatever stderr holds, since finding an empty string succeeds at 0;
    // rows with status 0 must leave stderr empty as well.
    struct Row {
        const char* name;
        std::string args, input;
        int status;
        std::string err;  // part of stderr
    };
    const std::string level = R"({"class":"PlayerGathererModel","members":{"_money":5}})";
    // The numbers sit just past a limit: 2147483648 is one above the largest 32-bit int, kind 3 is
    // one above Local, and 1e39 fits a double but not a float, whose maximum is about 3.4e38.
    // "write into a file path" uses the Player file as if it were a directory, with a valid
    // record, so only the path can be at fault.
    const std::vector<Row> rows = {
        {"no command", "", "", 2, "subcommand"},
        {"unknown command", "frobnicate", "", 2, ""},
        {"dump without file", "dump", "", 2, "FILE"},
        {"help", "--help", "", 0, ""},
        {"dump missing", "dump " + data.File("Nope"), "", 1, data.File("Nope") + ": no such file"},
        {"dump broken", "dump " + data.File("Broken"), "", 1, data.File("Broken") + ": byte"},
        {"dump directory", "dump " + data.Path().string(), "", 1, data.Path().string()},
        {"write good", "write " + dir.File("Player"), level, 0, ""},
        {"write not json", "write " + dir.File("x"), "{", 1, "stdin: not valid JSON"},
        {"write unknown class", "write " + dir.File("x"), R"({"class":"Foo","members":{}})", 1, "Foo is not a save record"},
        {"write missing member", "write " + dir.File("x"), R"({"class":"StorageModel","members":{}})", 1, "needs member _count"},
        {"write extra member", "write " + dir.File("x"), R"({"class":"StorageModel","members":{"_count":1,"_x":2}})", 1,
         "has no member _x"},
        {"write int out of range", "write " + dir.File("x"), R"({"class":"StorageModel","members":{"_count":2147483648}})",
         1, "_count is out of range"},
        {"write bool as int", "write " + dir.File("x"),
         R"({"class":"UpgraderModel","members":{"_currentSpeedLevel":1,"_currentCapacityLevel":1,"_withAssistant":1}})", 1,
         "_withAssistant must be true or false"},
        {"write bad date kind", "write " + dir.File("x"),
         R"({"class":"LevelModel","members":{"_level":1,"_progress":0,"_timeToReward":0,"_exitTime":{"ticks":0,"kind":3},"_maxTimeToReward":0,"_reward":0,"_isUnlcok":false,"_isFirstTimeVisited":false}})",
         1, "_exitTime.kind is out of range"},
        {"write float overflow", "write " + dir.File("x"),
         R"({"class":"BuyPlaceModel","members":{"_startCost":1e39,"_cost":0,"_isUnlocked":false}})", 1, "_startCost"},
        {"write list of text", "write " + dir.File("x"),
         R"({"class":"TutorialModel","members":{"_currentPartIndex":0,"_rewardsIndexes":["a"],"_isComplete":false}})", 1,
         "_rewardsIndexes element must be an integer"},
        {"write into a file path", "write " + good + "/x", level, 1, good + "/x"},
        {"dump the preference store", "dump " + prefs, "", 2, prefs + ": this is the preference store (JSON text)"},
        {"write over the preference store", "write " + prefs, level, 2, "not a save record"},
        {"check an empty data dir", "check --data-dir ''", "", 2, "--data-dir: must name a directory"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Result r = Tool(row.args, row.input);
        EXPECT_EQ(r.status, row.status) << r.err;
        EXPECT_NE(r.err.find(row.err), std::string::npos) << r.err;
        if (row.status == 0) {
            EXPECT_TRUE(r.err.empty()) << r.err;
        }
    }
    EXPECT_EQ(ReadFile(prefs), prefsText);
    EXPECT_NE(Tool("--help").out.find("check"), std::string::npos);
    PlayerGathererModel five;
    five.SetMoney(5);
    EXPECT_EQ(ReadFile(dir.File("Player")), SaveSystem::Encode(five));
}

TEST_F(ToolTest, CheckReportsEachBadSaveFile) {
    for (int i : {0, 8, 12}) Save(AllRecordCases()[static_cast<std::size_t>(i)]);
    WriteFile(data.File("Broken"), Bytes{0, 1, 2});
    Bytes tail = SaveSystem::Encode(*AllRecordCases()[3].make());
    tail.push_back(0x42);  // trailing bytes are fine
    WriteFile(data.File("Player"), tail);
    // This file and the next three entries must not be counted. The total of 5 is the three
    // records saved in the loop, Broken and Player; counting Level9.tmp-abcdef or the folder would
    // change it.
    WriteFile(data.File("preferences.json"), Bytes{'{', '}'});
    WriteFile(data.File("Old.corrupt"), Bytes{1});
    WriteFile(data.File("Level9.tmp-abcdef"), Bytes{1});
    std::filesystem::create_directory(data.File("folder"));

    Result r = Tool("check " + data.Path().string());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "5 save files, 1 bad\n");
    EXPECT_NE(r.err.find(data.File("Broken") + ": "), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);

    std::filesystem::remove(data.File("Broken"));
    r = Tool("check --data-dir " + data.Path().string());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "4 save files, 0 bad\n");
    EXPECT_EQ(Tool("check " + data.File("missing")).status, 1);
}

// A game's lock keeps `write` out and `check` says so; an interrupted save is
// checked as the next start will finish it, its new records in place of the old.
TEST_F(ToolTest, WriteStaysOutOfADirectoryAGameHoldsAndCheckReadsAnInterruptedSave) {
    const std::string player = Save(AllRecordCases()[3]);
    const std::string json = Tool("dump " + player).out;
    {
        // The test process plays the game, so the process number the tool reports must be this
        // one's. The lock lasts until the block ends.
        const engine::LockAttempt game = engine::LockDataDirectory(data.DataPath());
        ASSERT_TRUE(game.lock);
        const std::string pid = std::to_string(getpid());
        const Result refused = Tool("write " + player, json);
        EXPECT_EQ(refused.status, 1);
        EXPECT_NE(refused.err.find("in use by a game (process " + pid + ")"), std::string::npos) << refused.err;
        const Result checked = Tool("check " + data.Path().string());
        EXPECT_EQ(checked.status, 0) << checked.err;
        EXPECT_NE(checked.out.find("in use by a game (process " + pid + ")"), std::string::npos) << checked.out;
    }
    EXPECT_EQ(Tool("write " + player, json).status, 0) << "the game has gone";

    const std::string journal = data.File(std::string(engine::JournalFileName));
    // Builds what a save leaves when it stops before its renames: the new record in a temporary
    // sibling, and a journal with one line per record (temporary name, tab, final name) and the
    // record count after "end". Returns the temporary path so the test can remove it.
    const auto interrupt = [&](const Bytes& newPlayer) {
        const std::string temp = engine::WriteTemporarySibling(player, newPlayer);
        const std::string text = "barnloop commit journal 1\nframe 12\n" +
                                 std::filesystem::path(temp).filename().string() + "\tPlayer\nend 1\n";
        WriteFile(journal, Bytes(text.begin(), text.end()));
        return temp;
    };
    const std::string good = interrupt(SaveSystem::Encode(*AllRecordCases()[3].make()));
    Result r = Tool("check " + data.Path().string());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("an interrupted save of frame 12: 1 of 1 records to rename"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("1 save files, 0 bad"), std::string::npos) << r.out << " (neither the journal nor the lock is a record)";
    std::filesystem::remove(good);

    // Player itself is still valid on disk. The error has to name the temporary file, which shows
    // that check read the pending record instead of the old one.
    const std::string torn = interrupt(Bytes{0, 1, 2});
    r = Tool("check " + data.Path().string());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(torn + ": "), std::string::npos) << r.err;
    std::filesystem::remove(torn);

    // A journal that cannot be read fails the check even though the Player record is intact.
    WriteFile(journal, Bytes{'x'});
    r = Tool("check " + data.Path().string());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("not a commit journal"), std::string::npos) << r.err;
}

}  // namespace
