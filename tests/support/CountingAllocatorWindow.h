// The counters and the window of CountingAllocator.h, for every source of an
// executable; the allocation functions themselves come from that header, which
// exactly one source includes.
#pragma once

#include <atomic>

namespace counting_allocator {

inline std::atomic<long> allocations{0};
inline std::atomic<int> windowsOnAllThreads{0};
inline thread_local bool windowOnThisThread = false;
// Called after each counted allocation when set (a test that wants to say where they happen).
inline std::atomic<void (*)()> onCounted{nullptr};

}  // namespace counting_allocator

// Counts the allocations made since it opened, while it is open: of every
// thread, or only of the thread that opened it where another thread (the
// saver's writer, say) may still be busy with earlier work.
class AllocationWindow {
public:
    enum Threads { kAllThreads, kThisThread };

    explicit AllocationWindow(Threads threads = kAllThreads) : threads_(threads) {
        if (threads_ == kAllThreads) counting_allocator::windowsOnAllThreads.fetch_add(1);
        else counting_allocator::windowOnThisThread = true;
        start_ = counting_allocator::allocations.load();
    }
    ~AllocationWindow() {
        if (threads_ == kAllThreads) counting_allocator::windowsOnAllThreads.fetch_sub(1);
        else counting_allocator::windowOnThisThread = false;
    }
    AllocationWindow(const AllocationWindow&) = delete;
    AllocationWindow& operator=(const AllocationWindow&) = delete;

    long Count() const { return counting_allocator::allocations.load() - start_; }

private:
    Threads threads_;
    long start_ = 0;
};
