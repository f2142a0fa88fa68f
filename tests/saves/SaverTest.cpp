/*
 * Tests Saver, which stores records by name under the process-wide data path, and LoadForOwner,
 * which turns an unusable file into a fresh start. Saves and loads come in a blocking and an async
 * form; the async ones report through a future, and a load has to see a save that was requested
 * before it. Files are read directly only after a blocking Save, a Flush or a move aside, because
 * a queued save may not be on disk yet. Errors arrive as exceptions from Saver, but as an empty
 * result and one log line from LoadForOwner.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "ChildProcess.h"
#include "SaveTestSupport.h"
#include "frame/save/OwnerLoad.h"
#include "frame/save/Saver.h"
#include "platform/persistence/Clock.h"
#include "platform/persistence/DataDirectory.h"

using namespace savetest;
using SaveSystem::Saver;

namespace {

// Points the global data path at a directory of its own for each test.
class SaverTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = engine::DataPath();
        engine::SetDataPath(dir.DataPath());
    }
    void TearDown() override {
        // Queued saves have to finish before the path changes back and the directory, destroyed
        // after TearDown, disappears.
        Saver::Flush();
        engine::SetDataPath(previous_);
    }

    TemporaryDirectory dir;

private:
    std::string previous_;
};

Bytes EncodeOf(const SaveSystem::IData& m) { return SaveSystem::Encode(m); }

TEST_F(SaverTest, EveryRecordGoesToDataPathPlusNameAndComesBack) {
    const auto cases = AllRecordCases();
    // All are written before the first is read, so records that overwrote each other would show up
    // below.
    for (const RecordCase& c : cases) EXPECT_TRUE(Saver::Save(*c.make(), c.name));
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadFile(dir.File(c.name)), EncodeOf(*c.make()));
        const auto loaded = Saver::Load(c.name);
        ASSERT_NE(loaded, nullptr);
        // Encoded bytes are compared because they cover every stored field without knowing the
        // model's type.
        EXPECT_EQ(EncodeOf(*loaded), EncodeOf(*c.make()));
    }
    EXPECT_EQ(Saver::FullPath("Level1"), dir.DataPath() + "Level1");
}

TEST_F(SaverTest, LoadOfTypeTellsMissingFromSaved) {
    LevelModel level;
    level.SetReward(5);
    EXPECT_FALSE(Saver::Load("Level1", level));
    // A failed load also resets the model: the reward of 5 set above is gone, and what remains
    // equals a default record.
    EXPECT_EQ(EncodeOf(level), EncodeOf(LevelModel{}));
    EXPECT_EQ(Saver::Load("Level1"), nullptr);

    LevelModel saved;
    saved.SetTimeToReward(-120);
    saved.SetExitTime(engine::Clock::SystemNow());
    // The future is dropped and nothing is flushed, so the load below has to find a save that may
    // still be queued.
    Saver::SaveAsync(saved, "Level1");
    LevelModel back;
    EXPECT_TRUE(Saver::Load("Level1", back));
    EXPECT_EQ(back.TimeToReward(), -120);
    EXPECT_EQ(back.ExitTime(), saved.ExitTime());
    EXPECT_EQ(back.ExitTime().kind, engine::DateTimeKind::Local);

    StorageModel wrongType;
    // A record of another class is an error, not a missing record, so it does not return false.
    EXPECT_THROW(Saver::Load("Level1", wrongType), SaveSystem::LoadError);
}

TEST_F(SaverTest, SaveAsyncTakesTheRecordAsItIsWhenAsked) {
    StorageModel m;
    m.SetCount(3);
    auto done = Saver::SaveAsync(m, "Shelf");
    // Changed after the request but possibly before the write; the file must still get 3.
    m.SetCount(4);
    EXPECT_TRUE(done.get());
    StorageModel back;
    ASSERT_TRUE(Saver::Load("Shelf", back));
    EXPECT_EQ(back.Count(), 3);
}

TEST_F(SaverTest, SameNameIsOneFileAndTheLastSaveWins) {
    PlayerGathererModel m;
    for (int money = 0; money <= 500; ++money) {
        m.SetMoney(money);
        Saver::SaveAsync(m, "Player");
    }
    // Requested right behind 501 queued saves, and it still has to return the last of them.
    auto loaded = Saver::LoadAsync("Player").get();
    ASSERT_NE(loaded, nullptr);
    // Casting to a reference throws when the type is wrong, so no separate null check is needed.
    EXPECT_EQ(dynamic_cast<PlayerGathererModel&>(*loaded).Money(), 500);
    Saver::Flush();
    EXPECT_EQ(ReadFile(dir.File("Player")), EncodeOf(m));
    // A missing record completes the future with null instead of an error.
    EXPECT_EQ(Saver::LoadAsync("Nothing").get(), nullptr);
}

TEST_F(SaverTest, ShorterTutorialOverLongerReadsBack) {
    const auto cases = AllRecordCases();
    // Taken by position from the table, so these indexes depend on its order.
    const auto longer = cases[11].make();   // TutorialLong
    const auto shorter = cases[8].make();   // Tutorial
    Saver::Save(*longer, "Tutorial");
    Saver::Save(*shorter, "Tutorial");
    EXPECT_EQ(ReadFile(dir.File("Tutorial")), EncodeOf(*shorter));

    // A file written in place over a longer one, without truncation, keeps the old tail.
    Bytes inPlace = EncodeOf(*longer);
    const Bytes head = EncodeOf(*shorter);
    // The short record now covers the start and the rest of the 1000-element one follows it.
    // Decoding has to stop where the first record ends and ignore what comes after.
    std::copy(head.begin(), head.end(), inPlace.begin());
    WriteFile(dir.File("Tutorial"), inPlace);
    const auto loaded = Saver::Load("Tutorial");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(EncodeOf(*loaded), head);
}

TEST_F(SaverTest, UnreadableFileRaisesAndTheOwnerMovesItAside) {
    struct Row {
        const char* name;
        Bytes content;
    };
    Bytes truncated = EncodeOf(*AllRecordCases()[0].make());
    // Half of a valid record begins correctly, so the error has to come from running out of data,
    // not from the first bytes.
    truncated.resize(truncated.size() / 2);
    for (const Row& row : {Row{"garbage", Bytes{'h', 'e', 'l', 'l', 'o'}}, Row{"truncated", truncated}, Row{"empty", Bytes{}}}) {
        SCOPED_TRACE(row.name);
        WriteFile(dir.File("Level1"), row.content);
        // Raised again by the second load below, which shows that a plain load leaves the file in
        // place; only the owner's load moves it.
        EXPECT_THROW(Saver::Load("Level1"), SaveSystem::LoadError);
        LevelModel ignored;
        EXPECT_THROW(Saver::Load("Level1", ignored), SaveSystem::LoadError);

        // Starts after the throwing loads, so the single line counted below comes from the owner's
        // load.
        LogCapture log;
        EXPECT_FALSE(SaveSystem::LoadForOwner<LevelModel>("Level1"));
        EXPECT_FALSE(std::filesystem::exists(dir.File("Level1")));
        EXPECT_EQ(ReadFile(dir.File("Level1.corrupt")), row.content);
        const auto lines = log.Lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(dir.File("Level1")), std::string::npos);
        EXPECT_NE(lines[0].find("moved aside"), std::string::npos);
        // Nothing left to trip over: the next start is a clean one.
        EXPECT_FALSE(SaveSystem::LoadForOwner<LevelModel>("Level1"));
        EXPECT_EQ(log.Lines().size(), 1u);
    }
}

// A record that is there but cannot be opened (no permission, no descriptor
// left, a loop of links) is no missing record: the owner must not start
// afresh over it without a word. It is moved aside, whole, and the log says why.
TEST_F(SaverTest, ARecordThatCannotBeOpenedIsMovedAsideAndReportedNeverReplacedQuietly) {
    PlayerGathererModel wallet;
    wallet.SetMoney(1234);
    const Bytes saved = EncodeOf(wallet);
    struct Row {
        const char* role;
        bool loop;  // the record is a link to itself
    };
    for (const Row& row : {Row{"owner-load-eacces", false}, Row{"owner-load-emfile", false}, Row{"owner-load-eloop", true}}) {
        SCOPED_TRACE(row.role);
        TemporaryDirectory own;
        std::filesystem::permissions(own.Path(), std::filesystem::perms::all);  // a user given up root may work in it
        const std::string path = own.File("Player");
        // The target is relative to the link's own directory, so the link leads to itself and
        // opening it fails with ELOOP.
        if (row.loop) {
            std::filesystem::create_symlink("Player", path);
        } else {
            WriteFile(path, saved);
            // Taking all permissions away stops only a user without root rights. The emfile row
            // keeps an ordinary, readable file.
            if (std::string(row.role) == "owner-load-eacces") std::filesystem::permissions(path, std::filesystem::perms::none);
        }
        const pid_t child = SpawnChild(row.role, path);
        ASSERT_GT(child, 0);
        int status = 0;
        // Waits directly instead of through WaitKilledBySignal, because the exit code carries the
        // result.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << OwnerLoadExit::RecordCameBack << ": a record came back, "
                                          << OwnerLoadExit::NotMovedAside << ": not moved aside, "
                                          << OwnerLoadExit::NotReported << ": not reported, " << OwnerLoadExit::NoSetup
                                          << ": no setup";
        if (row.loop) {
            // Looks at the link itself. A check that follows it, such as exists, would run into
            // the loop again.
            EXPECT_TRUE(std::filesystem::is_symlink(own.File("Player.corrupt")));
        } else {
            // Moving a file keeps its permissions, so it has to be made readable before its
            // content can be compared.
            std::filesystem::permissions(own.File("Player.corrupt"), std::filesystem::perms::owner_read);
            EXPECT_EQ(ReadFile(own.File("Player.corrupt")), saved) << "the balance is kept, aside";
        }
    }
}

TEST_F(SaverTest, OwnerTakesItsOwnRecordAndMovesAnotherClassAside) {
    UpgraderModel up;
    up.SetCurrentSpeedLevel(4);
    Saver::Save(up, "Bakery");
    const auto mine = SaveSystem::LoadForOwner<UpgraderModel>("Bakery");
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->CurrentSpeedLevel(), 4);
    Saver::Flush();
    // Kept to show later that the file went aside unchanged.
    const Bytes upgrader = ReadFile(dir.File("Bakery"));

    // Another owner's record under this name starts a new one, but the next
    // save must not destroy what the file held: it goes aside first.
    LogCapture log;
    EXPECT_FALSE(SaveSystem::LoadForOwner<StorageModel>("Bakery"));
    EXPECT_FALSE(std::filesystem::exists(dir.File("Bakery")));
    EXPECT_EQ(ReadFile(dir.File("Bakery.corrupt")), upgrader);
    const auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(dir.File("Bakery")), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("UpgraderModel record, not a StorageModel"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("moved aside"), std::string::npos) << lines[0];
}

TEST_F(SaverTest, FailedSavesRaiseOrCompleteWithTheError) {
    WriteFile(dir.File("blocker"), Bytes{'x'});
    // No file can be created below a regular file, so every save from here on fails.
    engine::SetDataPath(dir.File("blocker"));  // a file where the directory should be
    StorageModel m;
    LogCapture log;
    EXPECT_THROW(Saver::Save(m, "Shelf"), std::system_error);
    // The call itself does not throw; the error waits in the future until get.
    auto failed = Saver::SaveAsync(m, "Shelf");
    EXPECT_THROW(failed.get(), std::system_error);
    // Two saves failed, but they were for the same file.
    EXPECT_EQ(log.Lines().size(), 1u) << "a file that keeps failing is logged once";

    // Derives from IData but is none of the record classes, so there is nothing to encode it as.
    // That is a wrong argument, not a disk error.
    struct Stranger : SaveSystem::IData {};
    EXPECT_THROW(Saver::SaveAsync(Stranger{}, "x").get(), std::invalid_argument);
}

}  // namespace

namespace {

// Names that are no plain file of the data directory never reach the disk:
// not outside it, not over the preference store, not cut short at a NUL into
// another owner's file.
TEST_F(SaverTest, NamesThatAreNoPlainRecordFileTouchNoFile) {
    PlayerGathererModel other;
    other.SetMoney(77);
    Saver::Save(other, "Player");
    Saver::Save(other, "Level1");
    Saver::Flush();
    WriteFile(dir.File("preferences.json"), Bytes{'{', '}'});
    const auto listing = [&] {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir.Path())) names.push_back(e.path().filename().string());
        // A directory is listed in no particular order, so the names are sorted to make two
        // listings comparable.
        std::sort(names.begin(), names.end());
        return names;
    };
    // Taken after the flush, so the saves above cannot change the listing later.
    const std::vector<std::string> files = listing();
    const Bytes player = ReadFile(dir.File("Player"));

    // Twelve bytes, 6 + 1 + 5. Read as a C string it is "Player", which exists and holds a valid
    // record, so a name cut short would succeed visibly instead of failing.
    const std::string nul("Player\0Thief", 12);
    const std::string escaped = dir.Path().filename().string() + "-escaped";  // unique beside the directory
    for (const std::string& name : {"../" + escaped, std::string("sub/escaped"), nul,
                                    std::string("preferences.json"), std::string("Level1.corrupt"), std::string(300, 'n')}) {
        SCOPED_TRACE(name.substr(0, 20));
        PlayerGathererModel m;
        m.SetMoney(1);
        EXPECT_THROW(Saver::Save(m, name), std::invalid_argument);
        // The same refusal as above, delivered through the future.
        EXPECT_THROW(Saver::SaveAsync(m, name).get(), std::invalid_argument);
        // Loads report a bad name as LoadError, the type they use for unreadable records, so
        // callers have one error to handle.
        EXPECT_THROW(Saver::Load(name), SaveSystem::LoadError);
        EXPECT_THROW(Saver::LoadAsync(name).get(), SaveSystem::LoadError);
        LogCapture log;
        EXPECT_FALSE(SaveSystem::LoadForOwner<PlayerGathererModel>(name)) << "the NUL must not make it read Player";
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find("record file name"), std::string::npos) << log.Lines()[0];
        // The last name alone has 300 bytes, so a line shorter than that cannot contain it whole.
        EXPECT_LT(log.Lines()[0].size(), 300u) << "a long name is not echoed whole";
    }
    // Anything wrongly queued would reach the disk here, before the directory is compared.
    Saver::Flush();
    EXPECT_EQ(listing(), files);
    // The listing covers the data directory alone, so the place that "../" leads to is checked
    // separately.
    EXPECT_FALSE(std::filesystem::exists(dir.Path().parent_path() / escaped));
    EXPECT_EQ(ReadFile(dir.File("Player")), player);
    EXPECT_EQ(ReadFile(dir.File("preferences.json")), (Bytes{'{', '}'}));
}

}  // namespace
