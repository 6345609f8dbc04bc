// The pool of coroutine frames: blocks start on cache lines, and a fresh chunk hands its
// blocks out in address order, so that sequences started together are walked as one stream.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/sched/FramePool.h"

using namespace eng;

namespace {

struct PoolCase {
    std::size_t size;   // what a frame asks for
    std::size_t block;  // the block it gets
};

class FramePoolLayout : public ::testing::TestWithParam<PoolCase> {};

TEST_P(FramePoolLayout, AFreshChunkIsHandedOutInAddressOrderOnCacheLines) {
    const PoolCase c = GetParam();
    std::vector<void*> frames;
    // Use up what earlier frames of this size left free, until a new chunk is taken.
    const std::size_t before = FramePool::GetStats().heapBlocks;
    while (FramePool::GetStats().heapBlocks == before)
        frames.push_back(FramePool::Allocate(c.size));
    const std::size_t first = frames.size() - 1;
    for (int i = 0; i < 16; ++i)
        frames.push_back(FramePool::Allocate(c.size));
    for (void* f : frames)
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(f) % 64, 0u) << f;
    for (std::size_t i = first + 1; i < frames.size(); ++i)
        EXPECT_EQ(static_cast<char*>(frames[i]) - static_cast<char*>(frames[i - 1]),
                  static_cast<std::ptrdiff_t>(c.block))
            << "frame " << i - first;
    for (void* f : frames)
        FramePool::Free(f, c.size);
}

INSTANTIATE_TEST_SUITE_P(Sizes, FramePoolLayout,
                         ::testing::Values(PoolCase{40, 64}, PoolCase{88, 128}, PoolCase{200, 256},
                                           PoolCase{1900, 1920}));

}  // namespace
