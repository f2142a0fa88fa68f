#include "platform/persistence/BackgroundWriter.h"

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

std::future<bool> BackgroundWriter::Write(std::string path, std::vector<std::uint8_t> bytes) {
    std::promise<bool> promise;
    std::future<bool> future = promise.get_future();
    {
        std::lock_guard lock(mutex_);
        ++requests_;
        const auto queued = queuedByPath_.find(path);
        if (queued != queuedByPath_.end()) {
            queued->second->bytes = std::move(bytes);
            queued->second->waiting.push_back(std::move(promise));
            return future;
        }
        queue_.push_back(Entry{path, std::move(bytes), {}, {}});
        queue_.back().waiting.push_back(std::move(promise));
        queuedByPath_.emplace(std::move(path), std::prev(queue_.end()));
    }
    wake_.notify_one();
    return future;
}

void BackgroundWriter::Run(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(Entry{{}, {}, {}, std::move(job)});
    }
    wake_.notify_one();
}

void BackgroundWriter::Flush() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && current_ == nullptr; });
}

std::optional<std::vector<std::uint8_t>> BackgroundWriter::Pending(const std::string& path) const {
    std::lock_guard lock(mutex_);
    const auto queued = queuedByPath_.find(path);
    if (queued != queuedByPath_.end()) return queued->second->bytes;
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

void BackgroundWriter::Loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) break;  // stopping, and everything asked for is done
        Entry entry = std::move(queue_.front());
        queue_.pop_front();
        if (!entry.job) queuedByPath_.erase(entry.path);
        current_ = &entry;
        Process(lock, entry);
        current_ = nullptr;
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
    if (error) LogPersistence(entry.job ? "background job failed: " + what : "saving " + entry.path + " failed: " + what);
    lock.lock();
    if (!entry.job) ++writes_;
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
