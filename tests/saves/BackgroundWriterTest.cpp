#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <condition_variable>
#include <thread>

#include "ChildProcess.h"
#include "SaveTestSupport.h"
#include "platform/persistence/AtomicFile.h"
#include "platform/core/Engine.h"
#include "platform/persistence/BackgroundWriter.h"
#include "platform/persistence/CommitJournal.h"

using namespace savetest;
using engine::BackgroundWriter;

namespace {

Bytes Of(std::string_view s) { return Bytes(s.begin(), s.end()); }

// A write function that records every call and can hold the writer inside its first call.
class Recorder {
public:
    BackgroundWriter::WriteFunction Function() {
        return [this](const std::string& path, std::span<const std::uint8_t> bytes) {
            std::unique_lock lock(mutex_);
            ++entered_;
            changed_.notify_all();
            changed_.wait(lock, [this] { return !held_; });
            if (path == failing_) throw std::runtime_error("disk full");
            calls_.emplace_back(path, std::string(bytes.begin(), bytes.end()));
        };
    }
    void Hold() {
        std::lock_guard lock(mutex_);
        held_ = true;
    }
    void WaitUntilInside(int calls) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return entered_ >= calls; });
    }
    void Release() {
        {
            std::lock_guard lock(mutex_);
            held_ = false;
        }
        changed_.notify_all();
    }
    void FailFor(std::string path) { failing_ = std::move(path); }
    std::vector<std::pair<std::string, std::string>> Calls() {
        std::lock_guard lock(mutex_);
        return calls_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool held_ = false;
    int entered_ = 0;
    std::string failing_;
    std::vector<std::pair<std::string, std::string>> calls_;
};

TEST(BackgroundWriter, BurstOfOneFileCoalescesAndKeepsOrderNewestLast) {
    Recorder rec;
    BackgroundWriter writer(rec.Function());
    rec.Hold();
    auto first = writer.Write("a", Of("a0"));
    rec.WaitUntilInside(1);
    std::vector<std::future<bool>> later;
    for (int i = 1; i <= 100; ++i) later.push_back(writer.Write("a", Of("a" + std::to_string(i))));
    later.push_back(writer.Write("b", Of("b1")));
    later.push_back(writer.Write("b", Of("b2")));
    // While "a0" is being written, readers are told the newest bytes of each file.
    EXPECT_EQ(writer.Pending("a"), Of("a100"));
    EXPECT_EQ(writer.Pending("b"), Of("b2"));
    EXPECT_FALSE(writer.Pending("c"));
    rec.Release();
    writer.Flush();
    const auto calls = rec.Calls();
    const std::vector<std::pair<std::string, std::string>> want = {{"a", "a0"}, {"a", "a100"}, {"b", "b2"}};
    EXPECT_EQ(calls, want);
    EXPECT_TRUE(first.get());
    for (auto& f : later) EXPECT_TRUE(f.get());
    EXPECT_EQ(writer.Requests(), 103u);
    EXPECT_EQ(writer.WritesDone(), 3u);
    EXPECT_FALSE(writer.Pending("a"));
}

// Money moves between records by two saves, the record it leaves first: the
// disk must go through the saves in that order, or a kill between two writes
// finds the money in both. A newer request of a file queued earlier is written
// after what was asked in between, and only back-to-back requests coalesce.
TEST(BackgroundWriter, InterleavedFilesReachTheDiskInTheOrderAsked) {
    Recorder rec;
    BackgroundWriter writer(rec.Function());
    rec.Hold();
    writer.Write("held", Of("h"));
    rec.WaitUntilInside(1);
    writer.Write("wallet", Of("w1"));
    writer.WriteCopy("pile", Of("p1"));
    writer.WriteCopy("wallet", Of("w2"));
    writer.Write("wallet", Of("w3"));
    writer.Run([] {});
    writer.Write("wallet", Of("w4"));
    EXPECT_EQ(writer.Pending("wallet"), Of("w4"));
    EXPECT_EQ(writer.Pending("pile"), Of("p1"));
    rec.Release();
    writer.Flush();
    const std::vector<std::pair<std::string, std::string>> want = {
        {"held", "h"}, {"wallet", "w1"}, {"pile", "p1"}, {"wallet", "w3"}, {"wallet", "w4"}};
    EXPECT_EQ(rec.Calls(), want);
    EXPECT_EQ(writer.Requests(), 6u);
    EXPECT_EQ(writer.WritesDone(), 5u);
}

// Copied requests reuse the storage of finished ones: nothing of an earlier
// request (longer bytes, another path, a job) may show through.
TEST(BackgroundWriter, CopiedWritesOnRecycledEntriesCarryOnlyTheirOwnBytes) {
    Recorder rec;
    BackgroundWriter writer(rec.Function());
    writer.Write("long/path/of/an/earlier/file", Of("a much longer record than what follows"));
    writer.Run([] {});
    writer.Write("other", Of("0123456789"));
    writer.Flush();

    rec.Hold();
    std::string buffer = "held";
    auto held = writer.WriteCopy("a", Bytes(buffer.begin(), buffer.end()));
    rec.WaitUntilInside(3);  // the two earlier writes and "a"
    std::vector<std::future<bool>> later;
    for (const char* text : {"x1", "x22", "x"}) {  // one file, shorter and longer: the newest wins
        buffer = text;
        later.push_back(writer.WriteCopy("b", std::span(reinterpret_cast<const std::uint8_t*>(buffer.data()), buffer.size())));
    }
    buffer = "changed after the hand-off";
    later.push_back(writer.Write("c", Of("moved")));
    later.push_back(writer.WriteCopy("c", Of("copied over the moved")));
    EXPECT_EQ(writer.Pending("b"), Of("x"));
    EXPECT_FALSE(writer.Pending("long/path/of/an/earlier/file"));
    rec.Release();
    writer.Flush();

    const std::vector<std::pair<std::string, std::string>> want = {
        {"long/path/of/an/earlier/file", "a much longer record than what follows"},
        {"other", "0123456789"},
        {"a", "held"},
        {"b", "x"},
        {"c", "copied over the moved"}};
    EXPECT_EQ(rec.Calls(), want);
    EXPECT_TRUE(held.get());
    for (auto& f : later) EXPECT_TRUE(f.get());
    EXPECT_EQ(writer.Requests(), 8u);
    EXPECT_EQ(writer.WritesDone(), 5u);
}

// A write that fails stays due, and what is asked after it waits to land with
// it: the newer file alone on disk beside the stale one would be a state the
// game never saved. Each file is logged once until it is written again.
TEST(BackgroundWriter, AFailedWriteStaysDueAndLandsWithWhatWasAskedSinceOnceTheDiskTakesIt) {
    LogCapture log;
    Recorder rec;
    rec.FailFor("wallet");
    BackgroundWriter writer(rec.Function());
    EXPECT_THROW(writer.Write("wallet", Of("w1")).get(), std::runtime_error);
    EXPECT_EQ(writer.Due(), std::vector<std::string>{"wallet"});
    auto pile = writer.Write("pile", Of("p1"));
    EXPECT_THROW(pile.get(), std::runtime_error) << "tried with the wallet, after its pause";
    writer.Write("wallet", Of("w2"));
    EXPECT_EQ(writer.Pending("wallet"), Of("w2"));
    writer.Flush();
    EXPECT_TRUE(rec.Calls().empty());
    EXPECT_EQ(writer.WriteDue(2), (std::vector<std::string>{"wallet", "pile"}));
    EXPECT_EQ(log.Lines().size(), 2u) << "one line per file, however often it fails";

    rec.FailFor("");
    EXPECT_TRUE(writer.WriteDue(1).empty());
    const std::vector<std::pair<std::string, std::string>> want = {{"wallet", "w2"}, {"pile", "p1"}};
    EXPECT_EQ(rec.Calls(), want);
    EXPECT_FALSE(writer.Pending("wallet"));
    EXPECT_GE(writer.Failures(), 1u + 2u + 2u + 2u * 2u) << "every file of every failed commit counts";

    rec.FailFor("pile");
    EXPECT_THROW(writer.Write("pile", Of("p2")).get(), std::runtime_error);
    EXPECT_EQ(log.Lines().size(), 3u) << "failing again after a success is news";
}

// Nobody asks again on a full disk: the writer tries on its own, pausing
// longer each time, and neither gives up nor spins.
TEST(BackgroundWriter, ADueWriteIsTriedAgainOnItsOwnWithGrowingPauses) {
    LogCapture log;
    std::mutex mutex;
    std::vector<std::chrono::steady_clock::time_point> tries;
    BackgroundWriter writer(BackgroundWriter::CommitFunction([&](std::span<const engine::FileToCommit>, std::uint64_t) {
        std::lock_guard lock(mutex);
        tries.push_back(std::chrono::steady_clock::now());
        throw std::runtime_error("no space left on device");
    }));
    writer.Write("wallet", Of("w"));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    std::lock_guard lock(mutex);
    ASSERT_GE(tries.size(), 3u);
    EXPECT_LE(tries.size(), 5u) << "50, 100, 200 ms apart at least";
    for (std::size_t i = 2; i < tries.size(); ++i)
        EXPECT_GE(tries[i] - tries[i - 1], tries[i - 1] - tries[i - 2]) << "pause " << i;
}

// Attached to an engine, a frame's writes are one commit named by its frame;
// frames that wait behind a slow commit land together as one.
TEST(BackgroundWriter, AFramesWritesAreOneCommitAndWaitingFramesJoin) {
    struct Commit {
        std::vector<std::pair<std::string, std::string>> files;
        std::uint64_t frame;
    };
    std::mutex mutex;
    std::condition_variable changed;
    bool held = false;
    std::vector<Commit> commits;
    BackgroundWriter writer(BackgroundWriter::CommitFunction([&](std::span<const engine::FileToCommit> files, std::uint64_t frame) {
        std::unique_lock lock(mutex);
        Commit c{{}, frame};
        for (const auto& f : files) c.files.emplace_back(std::string(f.path), std::string(f.bytes.begin(), f.bytes.end()));
        commits.push_back(std::move(c));
        changed.notify_all();
        changed.wait(lock, [&] { return !held; });
    }));
    engine::Engine engine;
    writer.CommitAtEndOfFrames(&engine);
    writer.Write("wallet", Of("w1"));
    writer.Write("pile", Of("p1"));
    writer.WriteCopy("wallet", Of("w2"));
    writer.Flush();
    EXPECT_EQ(commits.size(), 1u) << "Flush seals what the frame asked so far";

    {
        std::lock_guard lock(mutex);
        held = true;
    }
    writer.Write("place", Of("b1"));
    engine.Step(1.f / 60.f);
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return commits.size() == 2; });
    }
    writer.Write("wallet", Of("w3"));
    engine.Step(1.f / 60.f);
    writer.Write("place", Of("b2"));
    engine.Step(1.f / 60.f);
    EXPECT_EQ(writer.Pending("place"), Of("b2"));
    {
        std::lock_guard lock(mutex);
        held = false;
    }
    changed.notify_all();
    writer.Flush();
    writer.CommitAtEndOfFrames(nullptr);
    std::lock_guard lock(mutex);
    ASSERT_EQ(commits.size(), 3u);
    const std::vector<std::pair<std::string, std::string>> first = {{"wallet", "w2"}, {"pile", "p1"}};
    EXPECT_EQ(commits[0].files, first);
    EXPECT_EQ(commits[1].files, (std::vector<std::pair<std::string, std::string>>{{"place", "b1"}}));
    EXPECT_EQ(commits[1].frame, 1u);
    const std::vector<std::pair<std::string, std::string>> joined = {{"wallet", "w3"}, {"place", "b2"}};
    EXPECT_EQ(commits[2].files, joined);
    EXPECT_EQ(commits[2].frame, 3u);
}

TEST(BackgroundWriter, JobsRunAfterTheWritesBeforeThem) {
    Recorder rec;
    BackgroundWriter writer(rec.Function());
    std::size_t seen = 99;
    writer.Write("a", Of("1"));
    writer.Write("b", Of("2"));
    writer.Run([&] { seen = rec.Calls().size(); });
    writer.Flush();
    EXPECT_EQ(seen, 2u);
}

TEST(BackgroundWriter, DestructionWritesWhatIsPending) {
    Recorder rec;
    {
        BackgroundWriter writer(rec.Function());
        rec.Hold();
        writer.Write("a", Of("first"));
        rec.WaitUntilInside(1);
        writer.Write("a", Of("last"));
        writer.Write("z", Of("other"));
        rec.Release();
    }
    const std::vector<std::pair<std::string, std::string>> want = {{"a", "first"}, {"a", "last"}, {"z", "other"}};
    EXPECT_EQ(rec.Calls(), want);
}

TEST(AtomicFile, ReplacesWholeFileAndLeavesNoTemporary) {
    TemporaryDirectory dir;
    const std::string path = dir.File("sub/dir/Level1");
    engine::WriteFileAtomically(path, Of("a much longer first version"));
    engine::WriteFileAtomically(path, Of("short"));
    EXPECT_EQ(ReadFile(path), Of("short"));
    std::size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path() / "sub/dir")) {
        ++files;
        EXPECT_FALSE(engine::IsTemporaryFileName(e.path().filename().string()));
    }
    EXPECT_EQ(files, 1u);
    EXPECT_EQ(engine::ReadWholeFile(path, 100), Of("short"));
    EXPECT_FALSE(engine::ReadWholeFile(dir.File("missing"), 100));
    EXPECT_THROW(engine::ReadWholeFile(path, 4), std::runtime_error);
    ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0600), 0);
    // Refused, not waited on, and the message says what is wrong with it.
    for (const char* notAFile : {"sub", "fifo"}) {
        try {
            engine::ReadWholeFile(dir.File(notAFile), 100);
            ADD_FAILURE() << notAFile << " was read";
        } catch (const std::system_error& e) {
            EXPECT_NE(std::string(e.what()).find("not a regular file"), std::string::npos) << e.what();
        }
    }
}

TEST(AtomicFile, FailureRaisesAndKeepsTheOldFile) {
    TemporaryDirectory dir;
    const std::string path = dir.File("Level1");
    engine::WriteFileAtomically(path, Of("old"));
    WriteFile(dir.File("blocker"), Of("a file, not a directory"));
    EXPECT_THROW(engine::WriteFileAtomically(dir.File("blocker/Level1"), Of("new")), std::system_error);
    // Renaming over a directory fails after the temporary was written; it must be gone again.
    std::filesystem::create_directory(dir.File("Level2"));
    std::filesystem::create_directory(dir.File("Level2/keep"));
    EXPECT_THROW(engine::WriteFileAtomically(dir.File("Level2"), Of("new")), std::system_error);
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.Path())) ++files;
    EXPECT_EQ(files, 3u);
    EXPECT_EQ(ReadFile(path), Of("old"));
}

std::vector<std::string> NamesIn(const TemporaryDirectory& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A commit of several files lands whole and leaves only the files; one that
// fails before its journal is written changes nothing and leaves nothing.
TEST(CommitJournal, ACommitLandsWholeOrNotAtAll) {
    TemporaryDirectory dir;
    const Bytes one = Of("one"), two = Of("two"), three = Of("three");
    const std::string wallet = dir.File("Player"), pile = dir.File("MoneyPile"), place = dir.File("Mill");
    engine::CommitFiles(std::vector<engine::FileToCommit>{{wallet, one}, {pile, two}}, 7);
    EXPECT_EQ(NamesIn(dir), (std::vector<std::string>{"MoneyPile", "Player"}));
    EXPECT_EQ(ReadFile(wallet), one);
    EXPECT_EQ(ReadFile(pile), two);

    std::filesystem::create_directory(place);  // its rename could only fail once the others were made
    EXPECT_THROW(engine::CommitFiles(std::vector<engine::FileToCommit>{{wallet, three}, {place, three}}, 8),
                 std::system_error);
    EXPECT_EQ(NamesIn(dir), (std::vector<std::string>{"Mill", "MoneyPile", "Player"}));
    EXPECT_EQ(ReadFile(wallet), one);
}

// What a kill after the journal leaves: some renames made, some not. The next
// start makes the rest; a journal cut short is dropped with nothing renamed.
TEST(CommitJournal, AStartFinishesACommitWhoseJournalIsWholeAndDropsOneCutShort) {
    LogCapture log;
    TemporaryDirectory dir;
    WriteFile(dir.File("Player"), Of("old wallet"));
    WriteFile(dir.File("MoneyPile"), Of("old pile"));
    const std::string wallet = engine::WriteTemporarySibling(dir.File("Player"), Of("new wallet"));
    const std::string pile = engine::WriteTemporarySibling(dir.File("MoneyPile"), Of("new pile"));
    const auto name = [](const std::string& path) { return std::filesystem::path(path).filename().string(); };
    const std::string journal = std::string("barnloop commit journal 1\nframe 41\n") + name(wallet) + "\tPlayer\n" +
                                name(pile) + "\tMoneyPile\nend 2\n";
    ASSERT_EQ(std::rename(wallet.c_str(), dir.File("Player").c_str()), 0);  // the first rename went through

    WriteFile(dir.File(std::string(engine::JournalFileName)), Of(journal.substr(0, journal.size() - 6)));
    engine::RecoveredCommit dropped = engine::RecoverCommit(dir.DataPath());
    EXPECT_TRUE(dropped.found && dropped.dropped);
    EXPECT_EQ(ReadFile(dir.File("MoneyPile")), Of("old pile"));
    EXPECT_FALSE(std::filesystem::exists(dir.File(std::string(engine::JournalFileName))));

    WriteFile(dir.File(std::string(engine::JournalFileName)), Of(journal));
    const auto read = engine::ReadJournal(dir.DataPath());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->frame, 41u);
    ASSERT_EQ(read->entries.size(), 2u);
    EXPECT_EQ(read->entries[1].target, "MoneyPile");
    const engine::RecoveredCommit finished = engine::RecoverCommit(dir.DataPath());
    EXPECT_TRUE(finished.found);
    EXPECT_FALSE(finished.dropped);
    EXPECT_EQ(finished.frame, 41u);
    EXPECT_EQ(finished.renamed, 1u);
    EXPECT_EQ(NamesIn(dir), (std::vector<std::string>{"MoneyPile", "Player"}));
    EXPECT_EQ(ReadFile(dir.File("Player")), Of("new wallet"));
    EXPECT_EQ(ReadFile(dir.File("MoneyPile")), Of("new pile"));
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_NE(log.Lines()[1].find("frame 41"), std::string::npos) << log.Lines()[1];

    // A journal naming files no commit makes (outside the directory, or not a target's sibling) renames nothing.
    for (const char* bad : {"../Player.tmp-abcdef\tPlayer", "Other.tmp-abcdef\tPlayer", "Player.tmp-abcdef\t../x"}) {
        WriteFile(dir.File(std::string(engine::JournalFileName)),
                  Of(std::string("barnloop commit journal 1\nframe 1\n") + bad + "\nend 1\n"));
        EXPECT_THROW(engine::ReadJournal(dir.DataPath()), std::runtime_error) << bad;
        EXPECT_TRUE(engine::RecoverCommit(dir.DataPath()).dropped) << bad;
    }
}

// A writer killed at a random moment leaves the old or the new record, never a mix.
TEST(AtomicFile, KilledWriterLeavesOneWholeRecord) {
    TemporaryDirectory dir;
    const std::string path = dir.File("Tutorial");
    const auto cases = AllRecordCases();
    const Bytes shortRecord = SaveSystem::Encode(*cases[8].make());   // Tutorial
    const Bytes longRecord = SaveSystem::Encode(*cases[11].make());   // TutorialLong
    engine::WriteFileAtomically(path, longRecord);
    for (int round = 0; round < 8; ++round) {
        engine::WriteFileAtomically(path, longRecord);
        const pid_t child = SpawnChild("writer-until-killed", path);
        ASSERT_GT(child, 0);
        // Kill it only once it is writing: its first record replaces the long one.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (ReadFile(path) == longRecord && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(1 + 2 * round));
        kill(child, SIGKILL);
        ASSERT_TRUE(WaitKilledBySignal(child));
        const Bytes now = ReadFile(path);
        EXPECT_TRUE(now == shortRecord || now == longRecord) << "round " << round << ", " << now.size() << " bytes";
        EXPECT_NO_THROW(SaveSystem::Decode(now));
    }
}

}  // namespace
