#include "engine/sched/FramePool.h"

#include <cstdlib>
#include <new>
#include <vector>

namespace eng::FramePool {

namespace {
constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 32;  // up to 2 KiB pooled; larger frames go to the heap
constexpr std::size_t kBlocksPerChunk = 64;

// Written over the first bytes of a free block, so the lists need no memory of their own.
struct FreeNode {
    FreeNode* next;
};

struct Pool {
    FreeNode* heads[kClasses] = {};
    std::vector<void*> chunks;
    Stats stats;
};
// Never freed: frames may outlive static destructors at exit; the pointer keeps it reachable.
Pool& pool() {
    static Pool* p = new Pool;
    return *p;
}

// Rounds up, then counts from 0: 64 bytes give 0, 65 give 1, 2048 give 31, and 2049 give 32, which
// is past the pooled classes. Size 0 wraps to a huge value and takes the heap path.
std::size_t ClassOf(std::size_t size) {
    return (size + kGranule - 1) / kGranule - 1;
}
}  // namespace

void* Allocate(std::size_t size) {
    Pool& p = pool();
    std::size_t c = ClassOf(size);
    if (c >= kClasses) {
        void* mem = ::operator new(size);
        ++p.stats.liveFrames;
        return mem;
    }
    if (!p.heads[c]) {
        std::size_t block = (c + 1) * kGranule;
        // Blocks on cache-line boundaries, handed out in address order: a frame spans as few
        // lines as its size allows, and sequences started together are walked as one stream.
        char* chunk = static_cast<char*>(std::aligned_alloc(kGranule, block * kBlocksPerChunk));
        if (!chunk) throw std::bad_alloc();
        p.chunks.push_back(chunk);
        ++p.stats.heapBlocks;
        for (std::size_t i = kBlocksPerChunk; i-- > 0;) {
            auto* n = reinterpret_cast<FreeNode*>(chunk + i * block);
            n->next = p.heads[c];
            p.heads[c] = n;
        }
    }
    FreeNode* n = p.heads[c];
    p.heads[c] = n->next;
    ++p.stats.liveFrames;
    return n;
}

void Free(void* ptr, std::size_t size) {
    if (!ptr) return;
    Pool& p = pool();
    --p.stats.liveFrames;
    std::size_t c = ClassOf(size);
    if (c >= kClasses) {
        ::operator delete(ptr);
        return;
    }
    auto* n = static_cast<FreeNode*>(ptr);
    n->next = p.heads[c];
    p.heads[c] = n;
}

Stats GetStats() {
    return pool().stats;
}

}  // namespace eng::FramePool
