// The one thread that writes files for the game, so that play never waits for
// storage.
//
//   std::future<bool> done = engine::SharedWriter().Write(path, std::move(bytes));
//
// The main thread hands over finished bytes (a copy of the record taken when
// the save was asked for, so later changes to the record cannot tear it).
// Writes never overlap and reach the disk in the order they were asked for,
// across files too, so a kill leaves the files as the game saved them up to
// some request. A request for the file of the last request still queued
// replaces that request's bytes, so a burst of saves of one file costs one or
// two writes.
// Each write is WriteFileAtomically unless another write function is given.
//
// WriteCopy takes the bytes by view and copies them into storage of an earlier,
// finished request, so a game saving in play hands over a record without
// growing the heap once a few saves have gone through (only the future's state
// is new each time).
//
// The future completes with true once the bytes (or newer bytes of the same
// file) are on disk, or with the write's exception; a failed write is also
// logged, because the game never looks at the future (once per file until a
// write of it succeeds again, so a read-only directory gives one line per
// file, not one per save), and counted in Failures(). Flush() waits for every
// request made so far; the destructor flushes before it stops the thread.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <future>
#include <list>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace engine {

class BackgroundWriter {
public:
    using WriteFunction = std::function<void(const std::string& path, std::span<const std::uint8_t> bytes)>;

    BackgroundWriter();
    explicit BackgroundWriter(WriteFunction write);
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;
    ~BackgroundWriter();

    std::future<bool> Write(std::string path, std::vector<std::uint8_t> bytes);
    std::future<bool> WriteCopy(std::string_view path, std::span<const std::uint8_t> bytes);
    // Runs `job` on the writer thread after every request made before it.
    void Run(std::function<void()> job);
    void Flush();

    // The bytes the file will hold once the requests made so far are done:
    // those of the newest request not yet finished, or nullopt if none is pending.
    std::optional<std::vector<std::uint8_t>> Pending(const std::string& path) const;

    std::uint64_t Requests() const;
    // Writes attempted (successful or not); Requests() - WritesDone() were coalesced.
    std::uint64_t WritesDone() const;
    // Writes that failed, of all attempted.
    std::uint64_t Failures() const;

private:
    struct Entry {
        std::string path;
        std::vector<std::uint8_t> bytes;
        std::vector<std::promise<bool>> waiting;
        std::function<void()> job;
    };

    void Loop();
    void Process(std::unique_lock<std::mutex>& lock, Entry& entry);
    // The last queued request when it is a write of `path` not yet started, or nullptr.
    Entry* Queued(std::string_view path);
    // A fresh entry at the back of the queue, recycled when one is spare.
    Entry& Enqueue();

    WriteFunction write_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::list<Entry> queue_;
    // The entry being written (at most one), kept so Pending() can still answer for it.
    std::list<Entry> inFlight_;
    const Entry* current_ = nullptr;
    // Finished entries, emptied but keeping their storage for the next requests.
    std::list<Entry> spare_;
    bool stopping_ = false;
    std::uint64_t requests_ = 0;
    std::uint64_t writes_ = 0;
    std::uint64_t failures_ = 0;
    // Files whose last write failed (writer thread only): their next failure is not logged again.
    std::vector<std::string> failing_;
    std::thread thread_;
};

// The game's writer; started on first use, flushed and stopped at exit.
BackgroundWriter& SharedWriter();

}  // namespace engine
