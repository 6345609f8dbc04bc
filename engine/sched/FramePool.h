#pragma once
// Pooled memory for coroutine frames: size classes with free lists, so that starting and ending
// sequences in a steady state allocates nothing from the heap. Main thread only.

#include <cstddef>

namespace eng::FramePool {

void* Allocate(std::size_t size);
void Free(void* p, std::size_t size);

struct Stats {
    std::size_t heapBlocks = 0;  // chunks taken from the heap so far
    std::size_t liveFrames = 0;  // frames handed out and not yet freed
};
Stats GetStats();

}  // namespace eng::FramePool
