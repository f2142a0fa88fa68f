#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <thread>

#include "ChildProcess.h"
#include "SaveTestSupport.h"
#include "platform/persistence/AtomicFile.h"
#include "platform/persistence/BackgroundWriter.h"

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

TEST(BackgroundWriter, FailedWriteCompletesWithItsErrorIsLoggedAndOthersGoOn) {
    LogCapture log;
    Recorder rec;
    rec.FailFor("bad");
    BackgroundWriter writer(rec.Function());
    auto bad = writer.Write("bad", Of("x"));
    auto good = writer.Write("good", Of("y"));
    EXPECT_THROW(bad.get(), std::runtime_error);
    EXPECT_TRUE(good.get());
    writer.Flush();
    const auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("saving bad failed: disk full"), std::string::npos);
}

// A read-only or full directory fails every save: each failure counts, but a
// file that keeps failing is logged once, until a write of it goes through.
TEST(BackgroundWriter, EveryFailureCountsAndAFileThatKeepsFailingIsLoggedOnce) {
    LogCapture log;
    Recorder rec;
    rec.FailFor("bad");
    BackgroundWriter writer(rec.Function());
    for (int i = 0; i < 3; ++i) {
        EXPECT_THROW(writer.Write("bad", Of("x")).get(), std::runtime_error);
        EXPECT_TRUE(writer.Write("good", Of("y")).get());
    }
    EXPECT_EQ(writer.Failures(), 3u);
    EXPECT_EQ(log.Lines().size(), 1u);

    rec.FailFor("");
    EXPECT_TRUE(writer.Write("bad", Of("x")).get());
    rec.FailFor("bad");
    EXPECT_THROW(writer.Write("bad", Of("x")).get(), std::runtime_error);
    EXPECT_EQ(writer.Failures(), 4u);
    EXPECT_EQ(log.Lines().size(), 2u) << "failing again after a success is news";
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
    TempDir dir;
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
    TempDir dir;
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

// A writer killed at a random moment leaves the old or the new record, never a mix.
TEST(AtomicFile, KilledWriterLeavesOneWholeRecord) {
    TempDir dir;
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
