/*
 * Covers the integer preference store from single keys to a killed process, and the choice of the
 * directory it lives in. A store keeps changes in memory until a flush, by hand or at the end of
 * an engine frame, which passes them to a BackgroundWriter. Tests therefore flush the store first
 * and the writer second before they rely on the file. Content that cannot be accepted is moved to
 * a ".corrupt" name and the store starts empty. The last test changes the data path of the whole
 * process and has to put it back.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "ChildProcess.h"
#include "SaveTestSupport.h"
#include "platform/core/Engine.h"
#include "platform/persistence/BackgroundWriter.h"
#include "platform/persistence/DataDirectory.h"
#include "platform/persistence/PreferenceStore.h"

using namespace savetest;
using engine::BackgroundWriter;
using engine::PreferenceStore;

namespace {

// The order of the members matters: path is built from dir, and writer, declared last, is
// destroyed before the directory is removed. Stores are locals of the tests, so they are gone
// before the writer they were given.
class PreferenceStoreTest : public ::testing::Test {
protected:
    TemporaryDirectory dir;
    std::string path = dir.File("preferences.json");
    BackgroundWriter writer;
};

TEST_F(PreferenceStoreTest, IntegersByKeyWithDefaults) {
    PreferenceStore prefs(path, writer);
    EXPECT_EQ(prefs.GetInt("PlayerLevel", 1), 1);
    // Without a default argument a missing key reads as 0.
    EXPECT_EQ(prefs.GetInt("IsTransition"), 0);
    EXPECT_FALSE(prefs.HasKey("PlayerLevel"));
    prefs.SetInt("PlayerLevel", 3);
    prefs.SetInt("TransitionLevel2", -7);
    EXPECT_TRUE(prefs.HasKey("PlayerLevel"));
    EXPECT_EQ(prefs.GetInt("PlayerLevel", 1), 3);
    EXPECT_EQ(prefs.GetInt("TransitionLevel2", 0), -7);
    prefs.DeleteKey("PlayerLevel");
    // Deleting a key that does not exist is allowed and does nothing.
    prefs.DeleteKey("never there");
    EXPECT_FALSE(prefs.HasKey("PlayerLevel"));
    EXPECT_EQ(prefs.GetInt("PlayerLevel", 1), 1);
}

TEST_F(PreferenceStoreTest, FlushedValuesSurviveIntoTheNextRun) {
    // Quotes have to be escaped in JSON, and the last two bytes are one UTF-8 letter. A key
    // written carelessly would come back different or break the file.
    const std::string odd = "Quest \"part\" 1 \xC3\xA9";
    {
        PreferenceStore prefs(path, writer);
        prefs.SetInt("LevelsStarted", 12);
        prefs.SetInt(odd, std::numeric_limits<std::int32_t>::min());
        prefs.SetInt("Level3", 3);
        // Set and deleted before the flush, so the key must not show up in the next run.
        prefs.DeleteKey("Level3");
        prefs.Flush();
    }
    // The store's own flush only hands the content over; this waits until it is written.
    writer.Flush();
    PreferenceStore next(path, writer);
    EXPECT_EQ(next.GetInt("LevelsStarted"), 12);
    EXPECT_EQ(next.GetInt(odd), std::numeric_limits<std::int32_t>::min());
    EXPECT_FALSE(next.HasKey("Level3"));
}

TEST_F(PreferenceStoreTest, WritesOnlyWhenSomethingChanged) {
    PreferenceStore prefs(path, writer);
    prefs.Flush();
    // Flushing an untouched store must not create a request, let alone a file.
    EXPECT_EQ(writer.Requests(), 0u);
    prefs.SetInt("a", 1);
    EXPECT_TRUE(prefs.HasUnflushedChanges());
    prefs.Flush();
    // Writing the value already held, or deleting an absent key, does not count as a change, so
    // the total stays at 1.
    prefs.SetInt("a", 1);
    prefs.DeleteKey("b");
    EXPECT_FALSE(prefs.HasUnflushedChanges());
    prefs.Flush();
    EXPECT_EQ(writer.Requests(), 1u);
}

TEST_F(PreferenceStoreTest, AttachedStoreFlushesOncePerFrameThatChangedIt) {
    engine::Engine eng;
    PreferenceStore prefs(path, writer);
    prefs.FlushAtEndOfFrames(&eng);
    prefs.SetInt("a", 1);
    prefs.SetInt("b", 2);
    // Two changes and still no request: they wait for the end of the frame and go out together.
    EXPECT_EQ(writer.Requests(), 0u);
    eng.Step(1.f / 60);
    EXPECT_EQ(writer.Requests(), 1u);
    eng.Step(1.f / 60);
    // A frame without changes adds nothing.
    EXPECT_EQ(writer.Requests(), 1u);
    prefs.SetInt("a", 5);
    eng.Step(1.f / 60);
    EXPECT_EQ(writer.Requests(), 2u);
    writer.Flush();
    PreferenceStore reread(dir.File("preferences.json"), writer);
    EXPECT_EQ(reread.GetInt("a"), 5);
    EXPECT_EQ(reread.GetInt("b"), 2);
    // Null detaches the store from the engine while both still exist.
    prefs.FlushAtEndOfFrames(nullptr);
}

TEST_F(PreferenceStoreTest, ReopeningSeesAFlushStillOnItsWay) {
    LogCapture log;
    PreferenceStore first(path, writer);
    first.SetInt("k", 9);
    first.Flush();
    PreferenceStore second(path, writer);  // whether or not the writer got to it yet
    // The value has to be found whether it is already in the file or still with the writer. The
    // empty log shows that no half-written file was met and moved aside.
    EXPECT_EQ(second.GetInt("k"), 9);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(PreferenceStoreTest, UnreadableStoreIsMovedAsideAndStartsEmpty) {
    struct Row {
        const char* name;
        std::string content;
    };
    // The last two rows lie one past each end of the 32-bit range: 2147483647 + 1 and -2147483648
    // - 1. One bad value spoils the whole store; nothing is clamped or rounded.
    for (const Row& row : {Row{"not json", "{\"a\": 1"}, Row{"array", "[1, 2]"}, Row{"text value", "{\"a\": \"1\"}"},
                           Row{"fraction", "{\"a\": 1.5}"}, Row{"too big", "{\"a\": 2147483648}"},
                           Row{"too small", "{\"a\": -2147483649}"}}) {
        SCOPED_TRACE(row.name);
        WriteFile(path, Bytes(row.content.begin(), row.content.end()));
        LogCapture log;
        PreferenceStore prefs(path, writer);
        EXPECT_FALSE(prefs.HasKey("a"));
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_FALSE(std::filesystem::exists(path));
        // The content is kept byte for byte. From the second row on, a ".corrupt" file from the
        // row before is already there, so this also shows that the newer one takes its place.
        EXPECT_EQ(ReadFile(path + ".corrupt"), Bytes(row.content.begin(), row.content.end()));
    }
    const std::string extremes = "{\"hi\": 2147483647, \"lo\": -2147483648}";
    WriteFile(path, Bytes(extremes.begin(), extremes.end()));
    PreferenceStore prefs(path, writer);
    EXPECT_EQ(prefs.GetInt("hi"), 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int, so its negation would have
    // a wider type.
    EXPECT_EQ(prefs.GetInt("lo"), -2147483647 - 1);
}

// A store that is no small regular file is not read at all (not waited on,
// not taken into memory): it is moved aside like a store that does not parse.
TEST_F(PreferenceStoreTest, AStoreBeyondItsSizeOrNoFileIsMovedAsideUnread) {
    for (const char* kind : {"beyond its size", "a pipe"}) {
        SCOPED_TRACE(kind);
        if (std::string(kind) == "a pipe") {
            // Opening a pipe for reading blocks until someone writes to it, so a store that simply
            // opened its file would hang here.
            ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        } else {
            WriteFile(path, Bytes{'{', '}'});
            // One byte past the limit, the smallest size that has to be refused.
            std::filesystem::resize_file(path, PreferenceStore::MaxFileBytes + 1);  // sparse: costs no disk
        }
        LogCapture log;
        PreferenceStore prefs(path, writer);
        EXPECT_FALSE(prefs.HasKey("a"));
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_FALSE(std::filesystem::exists(path));
        EXPECT_TRUE(std::filesystem::exists(path + ".corrupt"));
        // Cleared so that the check in the second round cannot be satisfied by the first round's
        // file.
        std::filesystem::remove(path + ".corrupt");
    }
}

// A crash loses at most the frame in which it happens.
TEST_F(PreferenceStoreTest, CrashKeepsEveryFinishedFrame) {
    const pid_t child = SpawnChild("preferences-killed-mid-frame", path);
    ASSERT_GT(child, 0);
    // A child that ended by itself would prove nothing about a crash, so the test stops here in
    // that case.
    ASSERT_TRUE(WaitKilledBySignal(child));
    PreferenceStore after(path, writer);
    for (int frame = 1; frame <= 3; ++frame) EXPECT_EQ(after.GetInt("frame" + std::to_string(frame)), frame);
    // Frame 4 was cut off by the kill, so its change must be absent, not partly there.
    EXPECT_FALSE(after.HasKey("frame4"));
}

TEST(DataDirectory, ResolutionOrder) {
    struct Row {
        const char* name;
        // In order of precedence: the option, BARNLOOP_DATA_DIR, XDG_DATA_HOME, HOME. An unset
        // variable is nullopt, a variable set to nothing is "", and both fall through to the next
        // source. The first two name the directory itself; the others get a barnloop directory
        // appended.
        std::optional<std::string> option, barnloop, xdg, home;
        std::string want;
    };
    const std::vector<Row> rows = {
        {"option wins", "/opt/saves", "/env", "/xdg", "/home/u", "/opt/saves/"},
        {"option keeps its separator", "/opt/saves/", std::nullopt, std::nullopt, "/home/u", "/opt/saves/"},
        {"environment next", std::nullopt, "/env/dir", "/xdg", "/home/u", "/env/dir/"},
        {"empty values do not count", "", "", "", "/home/u", "/home/u/.local/share/barnloop/"},
        {"xdg data home", std::nullopt, std::nullopt, "/xdg", "/home/u", "/xdg/barnloop/"},
        {"xdg with separator", std::nullopt, std::nullopt, "/xdg/", "/home/u", "/xdg/barnloop/"},
        {"relative xdg is ignored", std::nullopt, std::nullopt, "rel/xdg", "/home/u", "/home/u/.local/share/barnloop/"},
        {"home", std::nullopt, std::nullopt, std::nullopt, "/home/u/", "/home/u/.local/share/barnloop/"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Stands in for the real environment, so the result does not depend on the machine and the
        // process's own variables stay untouched.
        const auto env = [&](const char* name) -> std::optional<std::string> {
            const std::string n = name;
            if (n == "BARNLOOP_DATA_DIR") return row.barnloop;
            if (n == "XDG_DATA_HOME") return row.xdg;
            if (n == "HOME") return row.home;
            return std::nullopt;
        };
        EXPECT_EQ(engine::ResolveDataPath(row.option, env), row.want);
    }
}

TEST(DataDirectory, GamePreferencesFollowTheDataPath) {
    TemporaryDirectory a, b;
    const std::string previous = engine::DataPath();
    engine::SetDataPath(a.Path().string());
    // The path was given without a closing separator and comes back with one.
    EXPECT_EQ(engine::DataPath(), a.DataPath());
    engine::Preferences().SetInt("where", 1);
    engine::SetDataPath(b.DataPath());
    EXPECT_FALSE(engine::Preferences().HasKey("where"));  // a's store was flushed and closed
    // Closing a's store only queued its content, so the file is sure to exist only after this
    // wait.
    engine::SharedWriter().Flush();
    EXPECT_TRUE(std::filesystem::exists(a.File("preferences.json")));
    engine::SetDataPath(a.DataPath());
    EXPECT_EQ(engine::Preferences().GetInt("where"), 1);
    // Restored while a and b still exist, so that later tests do not work in a removed directory.
    engine::SetDataPath(previous);
}

}  // namespace
