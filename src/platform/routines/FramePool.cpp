/*
 * Hands out blocks in 64-byte size classes and keeps freed ones in a linked list per class,
 * passing larger requests to the heap.
 */
#include "platform/routines/FramePool.h"

#include <array>
#include <new>

namespace engine::FramePool {

namespace {
constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 32;  // frames up to 2 KiB are pooled

struct FreeBlock {
    FreeBlock* next;
};

std::array<FreeBlock*, kClasses> freeLists{};
std::size_t liveBytes = 0;

// Sizes 1 to 64 give class 0, 65 gives 1, 2048 gives 31.
std::size_t ClassOf(std::size_t size) { return (size + kGranule - 1) / kGranule - 1; }
}  // namespace

void* Allocate(std::size_t size) {
    liveBytes += size;
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) return ::operator new(size);
    if (FreeBlock* block = freeLists[c]) {
        freeLists[c] = block->next;
        return block;
    }
    // Allocates the full class size, so the block fits any later request of its class.
    return ::operator new((c + 1) * kGranule);
}

void Free(void* block, std::size_t size) {
    liveBytes -= size;
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) {
        ::operator delete(block);
        return;
    }
    // The link lives inside the freed block itself.
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = freeLists[c];
    freeLists[c] = freed;
}

std::size_t LiveBytes() { return liveBytes; }

}  // namespace engine::FramePool
