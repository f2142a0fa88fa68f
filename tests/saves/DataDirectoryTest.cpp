/*
 * Pins down which names a record file may have, how long texts are cut for messages, and what
 * opening a data directory does: create it, lock it, clear leftovers, deal with a journal, report
 * trouble. The tests on opening work on real files in a temporary directory and read the returned
 * state. That state owns the lock, so a test that opens the same directory again has to destroy
 * the earlier state first, unless the refusal is the point.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "SaveTestSupport.h"
#include "platform/persistence/DataDirectory.h"

using namespace savetest;

namespace {

TEST(RecordFileName, PlainNamesPassAndEverythingThatLeavesOrClashesIsRefused) {
    struct Row {
        std::string name;
        const char* problem;  // part of the reason; nullptr: accepted
    };
    // The NUL row passes its length, 6 + 1 + 5 = 12, because a plain literal would end at the NUL
    // and test the accepted name "Player" instead. The two rows of 'a' sit on either side of the
    // length limit.
    const Row rows[] = {
        {"Player", nullptr},
        {"MoneyPileLevel1", nullptr},
        {"Hühnerstall CarriedEggLevel1", nullptr},
        {".hidden", nullptr},
        {std::string(engine::MaxRecordFileNameBytes, 'a'), nullptr},
        {std::string(engine::MaxRecordFileNameBytes + 1, 'a'), "at most 244"},
        {"", "empty"},
        {".", "not a file name"},
        {"..", "not a file name"},
        {"../../x", "'/'"},
        {"Shop/Pile", "'/'"},
        {std::string("Player\0Other", 12), "NUL"},
        {"Two\nLines", "control byte"},
        {"preferences.json", "preference store"},
        {"analytics.cfg", "configuration"},
        {"Player.tmp-abc123", "temporary file"},
        {"preferences.json.tmp-", "temporary file"},
        {"Player.corrupt", "corrupt"},
        {"barnloop.lock", "lock"},
        {"commit-journal", "journal"},
    };
    for (const Row& row : rows) {
        // Cut to 40 bytes so that the overlong rows do not flood a failure message.
        SCOPED_TRACE(row.name.substr(0, 40));
        const std::string problem = engine::RecordFileNameProblem(row.name);
        if (!row.problem) {
            EXPECT_EQ(problem, "");
        } else {
            // Matches a fragment, so the rest of the wording can change without breaking the row.
            EXPECT_NE(problem.find(row.problem), std::string::npos) << problem;
        }
    }
}

TEST(Shortened, LongTextsKeepTheirHeadAndSayHowLongTheyWere) {
    EXPECT_EQ(engine::Shortened("Player"), "Player");
    const std::string huge(10'000'000, 'x');
    const std::string cut = engine::Shortened(huge);
    // The kept head of 64 bytes and "(10000000 bytes)", 16 more, make 80, which leaves at most 19
    // for whatever joins them.
    EXPECT_LT(cut.size(), 100u);
    // rfind with position 0 can match at the start only, so this is a prefix test that does not
    // search the whole text.
    EXPECT_EQ(cut.rfind(std::string(64, 'x'), 0), 0u);
    EXPECT_NE(cut.find("(10000000 bytes)"), std::string::npos) << cut;
}

TEST(OpenDataDirectory, RemovesOnlyTheLeftoversOfInterruptedWrites) {
    TemporaryDirectory dir;
    const std::filesystem::path data = dir.Path() / "data";
    std::filesystem::create_directories(data / "Cellar.tmp-abcdef");  // a directory is not ours to remove
    // A leftover is a non-empty name, then ".tmp-", then exactly six letters or digits.
    const char* leftovers[] = {"Player.tmp-AbC123", "preferences.json.tmp-000000", "write-probe.tmp-zzzzzz"};
    // Near misses of that pattern: three characters, seven, nothing before ".tmp-", and an
    // underscore among the six. The others have no such suffix at all.
    const char* kept[] = {"Player", "preferences.json", "Player.tmp-abc", "Player.tmp-abcdefg", ".tmp-abcdef",
                          "Player.tmp-ab_def", "Player.corrupt"};
    for (const char* name : leftovers) WriteFile((data / name).string(), Bytes{'x'});
    for (const char* name : kept) WriteFile((data / name).string(), Bytes{'k'});

    LogCapture log;
    // Held in an optional so that the lock can be released in the middle of the test.
    std::optional<engine::DataDirectoryState> state = engine::OpenDataDirectory(data.string() + "/");
    EXPECT_EQ(state->unwritable, "");
    EXPECT_EQ(state->staleTemporariesRemoved, 3u);
    for (const char* name : leftovers) EXPECT_FALSE(std::filesystem::exists(data / name)) << name;
    for (const char* name : kept) EXPECT_EQ(ReadFile((data / name).string()), Bytes{'k'}) << name;
    EXPECT_TRUE(std::filesystem::is_directory(data / "Cellar.tmp-abcdef"));
    const auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("removed 3 temporary files"), std::string::npos) << lines[0];

    // The probe leaves nothing behind but the lock, and a clean directory opens without a word.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(data)) ++files;
    // Seven kept files, the Cellar directory and the lock file: 9 entries.
    EXPECT_EQ(files, std::size(kept) + 2);
    EXPECT_TRUE(std::filesystem::exists(data / std::string(engine::LockFileName)));
    // Without this the next open would find the directory held and skip the cleaning, and its
    // count of 0 would prove nothing.
    state.reset();
    EXPECT_EQ(engine::OpenDataDirectory(data.string() + "/").staleTemporariesRemoved, 0u);
    // The capture spans both opens, so a count still at 1 means the second one logged nothing.
    EXPECT_EQ(log.Lines().size(), 1u);
}

// While one holder has the directory, another is told who, and touches
// nothing: not the holder's temporary files, not its unfinished commit.
TEST(OpenDataDirectory, ADirectoryHeldByOneIsLeftAloneByTheNext) {
    TemporaryDirectory dir;
    const std::string data = dir.DataPath();
    std::optional<engine::DataDirectoryState> first = engine::OpenDataDirectory(data);
    ASSERT_TRUE(first->lock.lock);
    // The holder is this very process, so the lock has to refuse a second open within one process
    // too, not just from another.
    EXPECT_EQ(engine::DataDirectoryHolder(data), static_cast<long>(getpid()));
    // Both files are planted after the first open, whose own clean-up would otherwise have dealt
    // with them.
    WriteFile(dir.File("Player.tmp-AbC123"), Bytes{'x'});
    WriteFile(dir.File(std::string(engine::JournalFileName)), Bytes{'j'});

    const engine::DataDirectoryState second = engine::OpenDataDirectory(data);
    EXPECT_EQ(second.lock.heldBy, static_cast<long>(getpid()));
    EXPECT_FALSE(second.lock.lock);
    // The journal exists, yet the refused open reports none.
    EXPECT_FALSE(second.commit.found);
    EXPECT_EQ(second.staleTemporariesRemoved, 0u);
    EXPECT_TRUE(std::filesystem::exists(dir.File("Player.tmp-AbC123")));
    EXPECT_TRUE(std::filesystem::exists(dir.File(std::string(engine::JournalFileName))));

    first.reset();
    // 0 stands for no holder.
    EXPECT_EQ(engine::DataDirectoryHolder(data), 0);
    LogCapture log;
    // With the lock free, the work the second open left alone is done: the one-byte journal is
    // dropped and the temporary file removed.
    const engine::DataDirectoryState third = engine::OpenDataDirectory(data);
    EXPECT_TRUE(third.lock.lock);
    EXPECT_TRUE(third.commit.dropped) << "a journal that is no journal";
    EXPECT_EQ(third.staleTemporariesRemoved, 1u);
}

TEST(OpenDataDirectory, MakesAMissingDirectoryAndTellsWhenOneCannotBeWritten) {
    TemporaryDirectory dir;
    // Three levels are missing, so parents have to be created as well.
    const std::string fresh = dir.File("a/b/data") + "/";
    EXPECT_EQ(engine::OpenDataDirectory(fresh).unwritable, "");
    EXPECT_TRUE(std::filesystem::is_directory(fresh));

    WriteFile(dir.File("blocker"), Bytes{'x'});
    // Once the path itself is a regular file, once its parent is. Both come back as a reason in
    // the state, not as an exception.
    for (const std::string& path : {dir.File("blocker") + "/", dir.File("blocker/data") + "/"}) {
        SCOPED_TRACE(path);
        const engine::DataDirectoryState state = engine::OpenDataDirectory(path);
        EXPECT_NE(state.unwritable, "");
    }
    EXPECT_EQ(ReadFile(dir.File("blocker")), Bytes{'x'});
}

}  // namespace
