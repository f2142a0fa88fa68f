// Replaces the global allocation functions with ones that count while an
// AllocationWindow is open. The replacements are definitions and a program has
// one of each: include this in exactly one source file of an executable (other
// sources of it include CountingAllocatorWindow.h for the window).
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

#include "support/CountingAllocatorWindow.h"

namespace counting_allocator {

// Out of line, so the compiler does not pair the inlined malloc and free with
// the new and delete expressions around them.
[[gnu::noinline]] inline void* Allocate(std::size_t size) {
    if (windowOnThisThread || windowsOnAllThreads.load(std::memory_order_relaxed) > 0) {
        allocations.fetch_add(1, std::memory_order_relaxed);
        if (void (*hook)() = onCounted.load(std::memory_order_relaxed)) hook();
    }
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] inline void* AllocateAligned(std::size_t size, std::align_val_t align) {
    if (windowOnThisThread || windowsOnAllThreads.load(std::memory_order_relaxed) > 0) {
        allocations.fetch_add(1, std::memory_order_relaxed);
        if (void (*hook)() = onCounted.load(std::memory_order_relaxed)) hook();
    }
    const std::size_t a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] inline void Release(void* p) noexcept { std::free(p); }

}  // namespace counting_allocator

void* operator new(std::size_t size) { return counting_allocator::Allocate(size); }
void* operator new[](std::size_t size) { return counting_allocator::Allocate(size); }
// std::stable_sort takes its buffer through these; they must pair with the deletes below.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try { return counting_allocator::Allocate(size); } catch (...) { return nullptr; }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try { return counting_allocator::Allocate(size); } catch (...) { return nullptr; }
}
void* operator new(std::size_t size, std::align_val_t align) { return counting_allocator::AllocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) {
    return counting_allocator::AllocateAligned(size, align);
}
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    try { return counting_allocator::AllocateAligned(size, align); } catch (...) { return nullptr; }
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    try { return counting_allocator::AllocateAligned(size, align); } catch (...) { return nullptr; }
}
void operator delete(void* p) noexcept { counting_allocator::Release(p); }
void operator delete[](void* p) noexcept { counting_allocator::Release(p); }
void operator delete(void* p, std::size_t) noexcept { counting_allocator::Release(p); }
void operator delete[](void* p, std::size_t) noexcept { counting_allocator::Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { counting_allocator::Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { counting_allocator::Release(p); }
void operator delete(void* p, std::align_val_t) noexcept { counting_allocator::Release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { counting_allocator::Release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { counting_allocator::Release(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { counting_allocator::Release(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { counting_allocator::Release(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { counting_allocator::Release(p); }
