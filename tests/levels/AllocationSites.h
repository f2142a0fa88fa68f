// Where the allocations counted by support/CountingAllocator.h happen: while
// sites are kept, each counted allocation keeps its call stack (up to a fixed
// number), so a test can say which code touched the heap.
#pragma once

#include <cstddef>
#include <string>

namespace allocsites {

// Keeps the stacks of the next counted allocations under `tag` until another tag or Stop().
void Keep(long tag);
void Stop();
void Clear();
// The distinct call stacks kept since Clear(), most frequent first, each with
// its count and the tags it was seen under; empty when none were kept.
std::string Report(std::size_t maxSites = 12, std::size_t depth = 10);

}  // namespace allocsites
