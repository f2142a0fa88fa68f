#include "platform/persistence/BackgroundWriter.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "platform/persistence/AtomicFile.h"
#include "platform/persistence/PersistenceLog.h"

namespace engine {

BackgroundWriter::BackgroundWriter() : BackgroundWriter(WriteFileAtomically) {}

BackgroundWriter::BackgroundWriter(WriteFunction write) : write_(std::move(write)), thread_([this] { Loop(); }) {}

BackgroundWriter::~BackgroundWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

namespace {
// Enough for the files a level keeps saving; more finished entries are let go.
constexpr std::size_t kMostSpare = 32;
}  // namespace

BackgroundWriter::Entry* BackgroundWriter::Queued(std::string_view path) {
    // Only the last request is replaced: newer bytes merged into an earlier one
    // would reach the disk before a later request of another file, and a kill
    // in between would find the two files in a state the game never saved
    // (money moved out of one record and into another, both counting it).
    if (queue_.empty()) return nullptr;
    Entry& last = queue_.back();
    return !last.job && last.path == path ? &last : nullptr;
}

BackgroundWriter::Entry& BackgroundWriter::Enqueue() {
    if (spare_.empty()) queue_.emplace_back();
    else queue_.splice(queue_.end(), spare_, spare_.begin());
    return queue_.back();
}

std::future<bool> BackgroundWriter::Write(std::string path, std::vector<std::uint8_t> bytes) {
    std::promise<bool> promise;
    std::future<bool> future = promise.get_future();
    {
        std::lock_guard lock(mutex_);
        ++requests_;
        if (Entry* queued = Queued(path)) {
            queued->bytes = std::move(bytes);
            queued->waiting.push_back(std::move(promise));
            return future;
        }
        Entry& entry = Enqueue();
        entry.path = std::move(path);
        entry.bytes = std::move(bytes);
        entry.waiting.push_back(std::move(promise));
    }
    wake_.notify_one();
    return future;
}

std::future<bool> BackgroundWriter::WriteCopy(std::string_view path, std::span<const std::uint8_t> bytes) {
    std::promise<bool> promise;
    std::future<bool> future = promise.get_future();
    {
        std::lock_guard lock(mutex_);
        ++requests_;
        Entry* entry = Queued(path);
        const bool queued = entry != nullptr;
        if (!queued) {
            entry = &Enqueue();
            entry->path.assign(path);
        }
        entry->bytes.assign(bytes.begin(), bytes.end());
        entry->waiting.push_back(std::move(promise));
        if (queued) return future;
    }
    wake_.notify_one();
    return future;
}

void BackgroundWriter::Run(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        Enqueue().job = std::move(job);
    }
    wake_.notify_one();
}

void BackgroundWriter::Flush() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && current_ == nullptr; });
}

std::optional<std::vector<std::uint8_t>> BackgroundWriter::Pending(const std::string& path) const {
    std::lock_guard lock(mutex_);
    // A file may be queued more than once; its newest request is the last.
    for (auto e = queue_.rbegin(); e != queue_.rend(); ++e)
        if (!e->job && e->path == path) return e->bytes;
    if (current_ && !current_->job && current_->path == path) return current_->bytes;
    return std::nullopt;
}

std::uint64_t BackgroundWriter::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::uint64_t BackgroundWriter::WritesDone() const {
    std::lock_guard lock(mutex_);
    return writes_;
}

std::uint64_t BackgroundWriter::Failures() const {
    std::lock_guard lock(mutex_);
    return failures_;
}

void BackgroundWriter::Loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) break;  // stopping, and everything asked for is done
        inFlight_.splice(inFlight_.end(), queue_, queue_.begin());
        Entry& entry = inFlight_.front();
        current_ = &entry;
        Process(lock, entry);
        current_ = nullptr;
        entry.path.clear();
        entry.bytes.clear();
        entry.waiting.clear();
        entry.job = nullptr;
        if (spare_.size() < kMostSpare) spare_.splice(spare_.end(), inFlight_, inFlight_.begin());
        else inFlight_.clear();
        if (queue_.empty()) idle_.notify_all();
    }
    idle_.notify_all();
}

void BackgroundWriter::Process(std::unique_lock<std::mutex>& lock, Entry& entry) {
    lock.unlock();
    std::exception_ptr error;
    std::string what;
    try {
        if (entry.job) entry.job();
        else write_(entry.path, entry.bytes);
    } catch (const std::exception& e) {
        error = std::current_exception();
        what = e.what();
    } catch (...) {
        error = std::current_exception();
        what = "unknown error";
    }
    if (entry.job) {
        if (error) LogPersistence("background job failed: " + what);
    } else {
        const auto known = std::find(failing_.begin(), failing_.end(), entry.path);
        if (error && known == failing_.end()) {
            LogPersistence("saving " + entry.path + " failed: " + what);
            failing_.push_back(entry.path);
        } else if (!error && known != failing_.end()) {
            failing_.erase(known);
        }
    }
    lock.lock();
    if (!entry.job) {
        ++writes_;
        if (error) ++failures_;
    }
    // Completed under the lock: whoever sees the future ready also sees the file out of Pending().
    for (std::promise<bool>& p : entry.waiting) {
        if (error) p.set_exception(error);
        else p.set_value(true);
    }
}

BackgroundWriter& SharedWriter() {
    static BackgroundWriter writer;
    return writer;
}

}  // namespace engine
