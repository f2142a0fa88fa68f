/*
 * Takes file writes and jobs from callers and carries them out on one worker thread, so that a
 * request does not wait for the disk. Groups move between lists under mutex_: open_ gathers the
 * current frame when an engine is set, queue_ holds sealed groups, inFlight_ the one being carried
 * out, due_ a failed one awaiting its retry, spare_ emptied ones for reuse. Commit seals the open
 * group, Next picks and merges, and CommitInFlight works with the mutex released, then completes
 * the futures. wake_ rouses the worker; idle_ rouses callers waiting in Flush or WriteDue.
 */
#include "platform/persistence/BackgroundWriter.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/persistence/AtomicFile.h"
#include "platform/persistence/PersistenceLog.h"

namespace engine {

namespace {
// Enough for the groups a level keeps saving; more finished groups are let go.
constexpr std::size_t kMostSpare = 32;
}  // namespace

BackgroundWriter::BackgroundWriter() : BackgroundWriter(CommitFunction(CommitFiles)) {}

// Fits a one-file writer to the group signature, dropping the frame number. A throw at the second
// of three files leaves the third untried; the whole group then counts as failed, and its retry
// writes the first again.
BackgroundWriter::BackgroundWriter(WriteFunction write)
    : BackgroundWriter(CommitFunction([write = std::move(write)](std::span<const FileToCommit> files, std::uint64_t) {
          for (const FileToCommit& file : files) write(std::string(file.path), file.bytes);
      })) {}

// Loop starts while the constructor is still running, and members are initialised in declaration
// order, so whatever Loop uses must be declared ahead of thread_.
BackgroundWriter::BackgroundWriter(CommitFunction commit)
    : commit_(std::move(commit)), self_(std::make_shared<BackgroundWriter*>(this)), thread_([this] { Loop(); }) {}

BackgroundWriter::~BackgroundWriter() {
    // Dropping self_ first turns callbacks the engine still holds into no-ops. WriteDue then seals
    // and writes what is left, with one more attempt for a failed group, before the worker is told
    // to stop.
    self_.reset();
    WriteDue(1);
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex so that the worker cannot miss it between its check and its wait.
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

// `used` bounds the live entries; those past it are blank leftovers kept for their buffers. A path
// already present yields its existing entry, so a second save in one frame replaces the first and
// the file is written once.
BackgroundWriter::File& BackgroundWriter::Group::Add(std::string_view path) {
    for (std::size_t i = 0; i < used; ++i)
        if (files[i].path == path) return files[i];
    if (used == files.size()) files.emplace_back();
    File& file = files[used++];
    file.path.assign(path);
    return file;
}

const BackgroundWriter::File* BackgroundWriter::Group::Find(std::string_view path) const {
    for (std::size_t i = 0; i < used; ++i)
        if (files[i].path == path) return &files[i];
    return nullptr;
}

void BackgroundWriter::Group::Clear() {
    for (std::size_t i = 0; i < used; ++i) {
        files[i].path.clear();
        files[i].bytes.clear();
    }
    used = 0;
    waiting.clear();
    job = nullptr;
    frame = 0;
    framed = false;
}

// Splicing moves a list node without copying, so a reference to a group stays valid as it changes
// lists. Callers hold mutex_.
BackgroundWriter::Group& BackgroundWriter::NewGroup(std::list<Group>& into) {
    if (spare_.empty()) into.emplace_back();
    else into.splice(into.end(), spare_, spare_.begin());
    return into.back();
}

void BackgroundWriter::Recycle(std::list<Group>& from) {
    from.front().Clear();
    if (spare_.size() < kMostSpare) spare_.splice(spare_.end(), from, from.begin());
    else from.pop_front();
}

// Bytes come from `moved` when it is not null, else from `copy`. Each request has its own promise,
// even when its bytes replace earlier ones. engine_ and commitScheduled_ also change outside
// mutex_, so with an engine set, requests belong on the thread that calls Commit and
// CommitAtEndOfFrames.
std::future<bool> BackgroundWriter::Request(std::string_view path, std::span<const std::uint8_t> copy,
                                            std::vector<std::uint8_t>* moved) {
    std::promise<bool> promise;
    std::future<bool> future = promise.get_future();
    bool schedule = false;
    {
        std::lock_guard lock(mutex_);
        ++requests_;
        Group* group = nullptr;
        if (engine_) {
            if (open_.empty()) NewGroup(open_).framed = true;
            group = &open_.front();
            schedule = !commitScheduled_;
        } else if (!queue_.empty() && !queue_.back().job && !queue_.back().framed && queue_.back().used == 1 &&
                   queue_.back().files[0].path == path) {
            // Only the last request is replaced: newer bytes merged into an
            // earlier one would reach the disk before a later request of
            // another file, and a kill in between would find the two files in a
            // state the game never saved.
            group = &queue_.back();
        } else {
            // Without an engine, saves A1, A2, B1, A3 made while the worker is busy queue up as
            // A2, B1, A3: A2 replaces A1, but A3 comes after B1 and gets its own group.
            group = &NewGroup(queue_);
        }
        File& file = group->Add(path);
        if (moved) file.bytes = std::move(*moved);
        else file.bytes.assign(copy.begin(), copy.end());
        group->waiting.push_back(std::move(promise));
    }
    if (schedule) ScheduleCommit();
    else wake_.notify_one();
    return future;
}

std::future<bool> BackgroundWriter::Write(std::string path, std::vector<std::uint8_t> bytes) {
    return Request(path, {}, &bytes);
}

std::future<bool> BackgroundWriter::WriteCopy(std::string_view path, std::span<const std::uint8_t> bytes) {
    return Request(path, bytes, nullptr);
}

void BackgroundWriter::Run(std::function<void()> job) {
    // Seals the frame's writes so far, so the job runs after them; later writes of the same frame
    // open a new group behind it.
    Commit();
    {
        std::lock_guard lock(mutex_);
        NewGroup(queue_).job = std::move(job);
    }
    wake_.notify_one();
}

void BackgroundWriter::ScheduleCommit() {
    // Stays true until the callback runs, so a frame with 20 writes schedules one commit.
    commitScheduled_ = true;
    // The weak reference makes a callback do nothing once the writer is gone or
    // CommitAtEndOfFrames has replaced self_.
    engine_->AtEndOfFrame([weak = std::weak_ptr<BackgroundWriter*>(self_)] {
        if (const auto self = weak.lock()) {
            (*self)->commitScheduled_ = false;
            (*self)->Commit();
        }
    });
}

void BackgroundWriter::Commit() {
    {
        std::lock_guard lock(mutex_);
        if (open_.empty()) return;
        if (open_.front().used == 0) {
            Recycle(open_);
            return;
        }
        open_.front().frame = engine_ ? engine_->FrameCount() : 0;
        queue_.splice(queue_.end(), open_, open_.begin());
    }
    wake_.notify_one();
}

void BackgroundWriter::CommitAtEndOfFrames(Engine* engine) {
    // Comes before the switch so that the open group bears the old engine's frame number.
    Commit();
    engine_ = engine;
    // A commit scheduled on the previous engine may never run; the next write schedules anew.
    self_ = std::make_shared<BackgroundWriter*>(this);
    commitScheduled_ = false;
}

// Returning does not mean that everything was written: a failed group sits in due_, which is not
// waited for. While due_ is filled, queued writes wait for its retry, and so does this call.
void BackgroundWriter::Flush() {
    Commit();
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && inFlight_.empty(); });
}

std::vector<std::string> BackgroundWriter::Due() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> names;
    for (const Group& group : due_)
        for (std::size_t i = 0; i < group.used; ++i) names.push_back(group.files[i].path);
    return names;
}

std::vector<std::string> BackgroundWriter::WriteDue(int attempts) {
    Flush();
    for (int i = 0; i < attempts; ++i) {
        std::unique_lock lock(mutex_);
        if (due_.empty()) break;
        // Read under the same lock that sets retryNow_, so the attempt waited for is one that ends
        // after this point.
        const std::uint64_t before = attempts_;
        retryNow_ = true;
        wake_.notify_one();
        idle_.wait(lock, [&] { return attempts_ > before && inFlight_.empty(); });
    }
    return Due();
}

std::optional<std::vector<std::uint8_t>> BackgroundWriter::Pending(const std::string& path) const {
    std::lock_guard lock(mutex_);
    // Newest first: the open frame, the sealed groups, the one being written, a failed one.
    for (const std::list<Group>* groups : {&open_, &queue_, &inFlight_, &due_}) {
        // The back of a list is its newest group, so the first hit going backwards is the latest
        // content requested.
        for (auto g = groups->rbegin(); g != groups->rend(); ++g)
            if (const File* file = g->Find(path)) return file->bytes;
    }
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

// Newer bytes win and other files stay: {A1, B1} absorbing {A2, C2} becomes {A2, B1, C2}. The
// replaced bytes end up in `from`, which the caller recycles.
void BackgroundWriter::Absorb(Group& into, Group& from) {
    for (std::size_t i = 0; i < from.used; ++i) into.Add(from.files[i].path).bytes.swap(from.files[i].bytes);
    for (std::promise<bool>& p : from.waiting) into.waiting.push_back(std::move(p));
    into.frame = std::max(into.frame, from.frame);
    into.framed = into.framed || from.framed;
}

// Called with the lock held. On true, inFlight_ holds exactly one group; false ends the thread.
// Every wait is followed by a fresh pass, as the wake-up may mean a new write, a forced retry or
// the stop.
bool BackgroundWriter::Next(std::unique_lock<std::mutex>& lock) {
    for (;;) {
        if (stopping_ && queue_.empty()) return false;  // what is still due has been tried and logged
        bool retry = false;
        // A failed group goes ahead of queue_, or newer saves would land before older ones.
        // Nothing else is taken meanwhile, so due_ holds at most one group.
        if (!due_.empty()) {
            if (!retryNow_ && !stopping_ && std::chrono::steady_clock::now() < retryAt_) {
                wake_.wait_until(lock, retryAt_);
                continue;
            }
            retryNow_ = false;
            retry = true;
            inFlight_.splice(inFlight_.end(), due_, due_.begin());
        } else if (!queue_.empty()) {
            inFlight_.splice(inFlight_.end(), queue_, queue_.begin());
        } else {
            wake_.wait(lock);
            continue;
        }
        Group& group = inFlight_.front();
        if (group.job) return true;
        // A failed group takes every group made since (they cannot land before
        // it); frames waiting behind one another land as one.
        while (!queue_.empty() && !queue_.front().job && (retry || (group.framed && queue_.front().framed))) {
            Absorb(group, queue_.front());
            Recycle(queue_);
        }
        return true;
    }
}

void BackgroundWriter::Loop() {
    std::unique_lock lock(mutex_);
    while (Next(lock)) CommitInFlight(lock);
    idle_.notify_all();
}

void BackgroundWriter::CommitInFlight(std::unique_lock<std::mutex>& lock) {
    // Stays usable after the unlock: only this thread removes from inFlight_, and other threads at
    // most read the group.
    Group& group = inFlight_.front();
    lock.unlock();
    std::exception_ptr error;
    std::string what;
    try {
        if (group.job) {
            group.job();
        } else {
            scratch_.clear();
            for (std::size_t i = 0; i < group.used; ++i) scratch_.push_back({group.files[i].path, group.files[i].bytes});
            commit_(scratch_, group.frame);
        }
    } catch (const std::exception& e) {
        error = std::current_exception();
        what = e.what();
    } catch (...) {
        error = std::current_exception();
        what = "unknown error";
    }
    if (group.job) {
        if (error) LogPersistence("background job failed: " + what);
    } else {
        for (std::size_t i = 0; i < group.used; ++i) {
            const std::string& path = group.files[i].path;
            // Only the worker touches failing_, hence no lock. A path failing three times in a row
            // is logged once; a success removes it, so a later failure is logged again.
            const auto known = std::find(failing_.begin(), failing_.end(), path);
            if (error && known == failing_.end()) {
                LogPersistence("saving " + path + " failed: " + what);
                failing_.push_back(path);
            } else if (!error && known != failing_.end()) {
                failing_.erase(known);
            }
        }
    }
    lock.lock();
    ++attempts_;
    if (!group.job) {
        // Counts attempts: 3 files that fail once and then succeed add 6 to writes_ and 3 to
        // failures_.
        writes_ += group.used;
        if (error) failures_ += group.used;
    }
    // Completed under the lock: whoever sees the future ready also sees the file out of Pending().
    for (std::promise<bool>& p : group.waiting) {
        if (error) p.set_exception(error);
        else p.set_value(true);
    }
    // A promise can be settled only once, so none may stay for the retry: the caller hears the
    // outcome of the first attempt, even if a later one succeeds.
    group.waiting.clear();
    if (error && !group.job) {
        // From a first delay d the waits run d, 2d, 4d and so on up to LongestRetryDelay; a group
        // that succeeds sets the delay back.
        retryAt_ = std::chrono::steady_clock::now() + retryDelay_;
        retryDelay_ = std::min(retryDelay_ * 2, std::chrono::milliseconds(LongestRetryDelay));
        due_.splice(due_.end(), inFlight_, inFlight_.begin());
    } else {
        if (!group.job) retryDelay_ = FirstRetryDelay;
        Recycle(inFlight_);
    }
    idle_.notify_all();
}

// Built, thread included, on the first call, and destroyed at normal program exit, where the
// destructor deals with what is still queued.
BackgroundWriter& SharedWriter() {
    static BackgroundWriter writer;
    return writer;
}

}  // namespace engine
