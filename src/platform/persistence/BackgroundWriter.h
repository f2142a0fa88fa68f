// The one thread that writes files for the game, so that play never waits for
// storage.
//
//   std::future<bool> done = engine::SharedWriter().Write(path, std::move(bytes));
//   engine::SharedWriter().CommitAtEndOfFrames(&engine);   // a frame's writes land together
//
// The main thread hands over finished bytes (a copy of the record taken when
// the save was asked for, so later changes to the record cannot tear it).
// Writes never overlap. They are committed in groups, each group all or
// nothing (CommitFiles, CommitJournal.h), in the order the groups were made:
//   - attached to an engine, every write asked for during a frame joins that
//     frame's group, sealed at the end of the frame. Money moves between
//     records within a frame (a wallet and a pile, a wallet and a buy place), so
//     a kill leaves the files as they stood at the end of some frame. While the
//     writer is behind, the groups waiting are committed as one;
//   - detached, every write is a group of its own, and a request for the file
//     of the last request still queued replaces that request's bytes.
// Within a group, a file asked for twice is written once, with its newest bytes.
//
// A group whose commit fails stays due: the writer tries it again after a
// pause that doubles from FirstRetryDelay up to LongestRetryDelay, with every
// group made meanwhile joined to it (committing a newer group alone would put
// files on disk beside older ones they were saved with). Due() names the files
// of a failed commit not yet on disk; WriteDue() tries them at once (closing
// the game). A failed write is logged once per file until a write of it
// succeeds again, and counted in Failures().
//
// WriteCopy takes the bytes by view and copies them into storage of an earlier,
// finished request, so a game saving in play hands over a record without
// growing the heap once a few saves have gone through (only the future's state
// is new each time).
//
// The future completes with true once the bytes (or newer bytes of the same
// file) are on disk, or with the error of the first commit that tried them;
// the game never looks at it. Flush() seals the open frame's group and waits
// until every request made so far has been tried at least once; the
// destructor flushes and tries what is due once more before it stops the thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <future>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/persistence/CommitJournal.h"

namespace engine {

class Engine;

class BackgroundWriter {
public:
    using WriteFunction = std::function<void(const std::string& path, std::span<const std::uint8_t> bytes)>;
    // Writes the files of one group, all or none; `frame` is the engine frame that sealed it, 0 outside frames.
    using CommitFunction = std::function<void(std::span<const FileToCommit> files, std::uint64_t frame)>;

    static constexpr std::chrono::milliseconds FirstRetryDelay{50};
    static constexpr std::chrono::milliseconds LongestRetryDelay{2000};

    BackgroundWriter();  // CommitFiles
    // Each file of a group by itself, in the order asked (tests watch the writer through it).
    explicit BackgroundWriter(WriteFunction write);
    explicit BackgroundWriter(CommitFunction commit);
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;
    ~BackgroundWriter();

    std::future<bool> Write(std::string path, std::vector<std::uint8_t> bytes);
    std::future<bool> WriteCopy(std::string_view path, std::span<const std::uint8_t> bytes);
    // Runs `job` on the writer thread after every request made before it.
    void Run(std::function<void()> job);
    void Flush();

    // nullptr detaches (sealing the open group). Main thread; the engine must
    // outlive the attachment, and writes are then asked for on the main thread only.
    void CommitAtEndOfFrames(Engine* engine);
    // Seals the writes asked for since the last seal as one group.
    void Commit();

    // Files whose newest bytes are not on disk because the commit that tried them failed.
    std::vector<std::string> Due() const;
    // Flushes, then tries what is due at once, up to `attempts` times in all;
    // returns the files still due.
    std::vector<std::string> WriteDue(int attempts);

    // The bytes the file will hold once the requests made so far are done:
    // those of the newest request not yet on disk, or nullopt if none is pending.
    std::optional<std::vector<std::uint8_t>> Pending(const std::string& path) const;

    std::uint64_t Requests() const;
    // Files tried (successfully or not); Requests() - WritesDone() were coalesced.
    std::uint64_t WritesDone() const;
    // Files of failed commits, of all tried.
    std::uint64_t Failures() const;

private:
    struct File {
        std::string path;
        std::vector<std::uint8_t> bytes;
    };
    struct Group {
        std::vector<File> files;  // the first `used` hold requests; the rest keep storage for later ones
        std::size_t used = 0;
        std::vector<std::promise<bool>> waiting;
        std::function<void()> job;
        std::uint64_t frame = 0;
        bool framed = false;
        File& Add(std::string_view path);  // the file's slot in this group, new or the one it has
        const File* Find(std::string_view path) const;
        void Clear();
    };

    std::future<bool> Request(std::string_view path, std::span<const std::uint8_t> copy, std::vector<std::uint8_t>* moved);
    void Loop();
    // Takes what the thread commits next into inFlight_; false when stopping with nothing left.
    bool Next(std::unique_lock<std::mutex>& lock);
    void CommitInFlight(std::unique_lock<std::mutex>& lock);
    void Absorb(Group& into, Group& from);
    Group& NewGroup(std::list<Group>& into);
    void Recycle(std::list<Group>& from);
    void ScheduleCommit();

    CommitFunction commit_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::list<Group> open_;      // the frame's group, not sealed yet (attached only; at most one)
    std::list<Group> queue_;     // sealed groups, oldest first
    std::list<Group> inFlight_;  // the group being committed (at most one)
    std::list<Group> due_;       // a group whose commit failed, waiting to be tried again (at most one)
    std::list<Group> spare_;     // finished groups, emptied but keeping their storage
    std::chrono::milliseconds retryDelay_{FirstRetryDelay};
    std::chrono::steady_clock::time_point retryAt_{};
    bool retryNow_ = false;
    std::uint64_t attempts_ = 0;  // commits tried, successful or not
    bool stopping_ = false;
    std::uint64_t requests_ = 0;
    std::uint64_t writes_ = 0;
    std::uint64_t failures_ = 0;
    // Files whose last write failed (writer thread only): their next failure is not logged again.
    std::vector<std::string> failing_;
    std::vector<FileToCommit> scratch_;  // writer thread only: the group handed to commit_
    Engine* engine_ = nullptr;
    bool commitScheduled_ = false;
    // Lets a commit scheduled at the end of a frame notice the writer or its attachment is gone.
    std::shared_ptr<BackgroundWriter*> self_;
    std::thread thread_;
};

// The game's writer; started on first use, flushed and stopped at exit.
BackgroundWriter& SharedWriter();

}  // namespace engine
