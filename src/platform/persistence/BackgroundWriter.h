// The one thread that writes files for the game, so that play never waits for
// storage.
//
//   std::future<bool> done = engine::SharedWriter().Write(path, std::move(bytes));
//
// The main thread hands over finished bytes (a copy of the record taken when
// the save was asked for, so later changes to the record cannot tear it).
// Per file, writes never overlap and keep their order, and the newest wins: a
// request for a file whose earlier request has not started yet replaces that
// request's bytes, so a burst of saves of one file costs one or two writes.
// Each write is WriteFileAtomically unless another write function is given.
//
// The future completes with true once the bytes (or newer bytes of the same
// file) are on disk, or with the write's exception; a failed write is also
// logged, because the game never looks at the future. Flush() waits for every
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
#include <thread>
#include <unordered_map>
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
    // Runs `job` on the writer thread after every request made before it.
    void Run(std::function<void()> job);
    void Flush();

    // The bytes the file will hold once the requests made so far are done:
    // those of the newest request not yet finished, or nullopt if none is pending.
    std::optional<std::vector<std::uint8_t>> Pending(const std::string& path) const;

    std::uint64_t Requests() const;
    // Writes attempted (successful or not); Requests() - WritesDone() were coalesced.
    std::uint64_t WritesDone() const;

private:
    struct Entry {
        std::string path;
        std::vector<std::uint8_t> bytes;
        std::vector<std::promise<bool>> waiting;
        std::function<void()> job;
    };

    void Loop();
    void Process(std::unique_lock<std::mutex>& lock, Entry& entry);

    WriteFunction write_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::list<Entry> queue_;
    std::unordered_map<std::string, std::list<Entry>::iterator> queuedByPath_;
    // The entry being written, kept so Pending() can still answer for it.
    const Entry* current_ = nullptr;
    bool stopping_ = false;
    std::uint64_t requests_ = 0;
    std::uint64_t writes_ = 0;
    std::thread thread_;
};

// The game's writer; started on first use, flushed and stopped at exit.
BackgroundWriter& SharedWriter();

}  // namespace engine
