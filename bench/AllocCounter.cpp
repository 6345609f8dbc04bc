#include "AllocCounter.h"

#include <benchmark/benchmark.h>

#include <cstdio>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<uint64_t> gCalls{0};
std::atomic<uint64_t> gBytes{0};

void* Take(std::size_t n) {
    gCalls.fetch_add(1, std::memory_order_relaxed);
    gBytes.fetch_add(n, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

namespace benchsupport {
namespace {
bool gFailed = false;
}

AllocCount Allocations() {
    return {gCalls.load(), gBytes.load()};
}

void ExpectNoAllocations(benchmark::State& state, AllocCount made, const char* what) {
    uint64_t calls = made.calls;
    if (calls == 0) return;
    gFailed = true;
    state.SkipWithError("allocated in a steady state");
    std::fprintf(stderr, "%s: %llu allocations\n", what, static_cast<unsigned long long>(calls));
}

int RunBenchmarks(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return gFailed ? 1 : 0;
}
}  // namespace benchsupport

void* operator new(std::size_t n) {
    return Take(n);
}
void* operator new[](std::size_t n) {
    return Take(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    gCalls.fetch_add(1, std::memory_order_relaxed);
    gBytes.fetch_add(n, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept {
    return operator new(n, t);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
