// Allocator of routine frames.
//
// Coroutine frames are recycled through size-classed free lists, so once a game
// has run its routines for a while, starting and finishing routines performs no
// heap allocation. Main thread only, like every routine.
#pragma once

#include <cstddef>

namespace engine::FramePool {

void* Allocate(std::size_t size);
void Free(void* block, std::size_t size);
// Bytes currently handed out to live frames (for tests and benchmarks).
std::size_t LiveBytes();

}  // namespace engine::FramePool
