/*
 * Replaces the program's global operator new and delete with malloc and free, counting the calls
 * and requested bytes on the way. The two totals are never reset, so a caller measures a stretch
 * of code by subtracting an earlier reading from a later one. A check that finds an allocation
 * sets a flag, which becomes the exit code once the benchmarks have run and their ratios are
 * printed.
 */
#include "AllocCounter.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string>
#include <vector>

namespace {
// Atomic because several threads may allocate at once; relaxed adds suffice, as no other data is
// ordered by these counts.
std::atomic<uint64_t> gCalls{0};
std::atomic<uint64_t> gBytes{0};

void* Take(std::size_t n) {
    gCalls.fetch_add(1, std::memory_order_relaxed);
    gBytes.fetch_add(n, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like exhausted memory here, so an empty request
    // takes one byte but counts as zero.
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
    // Calls decide, not bytes: a zero-byte new also fails the check.
    uint64_t calls = made.calls;
    if (calls == 0) return;
    gFailed = true;
    // The error mark also makes ReportRuns pass over this run, so it feeds no ratio.
    state.SkipWithError("allocated in a steady state");
    std::fprintf(stderr, "%s: %llu allocations\n", what, static_cast<unsigned long long>(calls));
}

namespace {
// Keeps what each benchmark measured, for the ratios, and prints as usual. Of repeated runs
// (--benchmark_repetitions) the fastest counts: on a shared machine a run is slowed by others,
// never sped up, so the fastest is the closest to the code's own cost.
class KeepingReporter : public benchmark::ConsoleReporter {
  public:
    struct Kept {
        double realPerIteration = 0;  // nanoseconds
        std::map<std::string, double> counters;
        bool any = false;
    };
    std::map<std::string, Kept> kept;

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.error_occurred || r.run_type != Run::RT_Iteration) continue;
            Kept& k = kept[r.benchmark_name()];
            // The multiplier is units per second, so 2.5 ms gives 2.5 / 1000 * 1e9 = 2,500,000 ns,
            // and benchmarks reported in different units compare directly.
            const double real =
                r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit) * 1e9;
            if (!k.any || real < k.realPerIteration) k.realPerIteration = real;
            for (const auto& [name, c] : r.counters) {
                // Inverted rates are times per item (ns/tween): the smallest is the fastest.
                const bool time = (c.flags & benchmark::Counter::kIsRate) &&
                                  (c.flags & benchmark::Counter::kInvert);
                // Inverted rates of 12, 10, then 11 keep 10; other counters keep the last run's
                // value.
                auto it = k.counters.find(name);
                if (it == k.counters.end() || !time || c.value < it->second)
                    k.counters[name] = c.value;
            }
            k.any = true;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    bool Value(const std::string& bench, const std::string& counter, double& out) const {
        auto it = kept.find(bench);
        if (it == kept.end()) return false;
        if (counter.empty()) {
            out = it->second.realPerIteration;
            return true;
        }
        auto c = it->second.counters.find(counter);
        if (c == it->second.counters.end()) return false;
        out = c->second;
        return true;
    }
};
}  // namespace

int RunBenchmarks(int argc, char** argv, const std::vector<Ratio>& ratios) {
    benchmark::Initialize(&argc, argv);
    KeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (const Ratio& r : ratios) {
        double a = 0, b = 0;
        // Written as !(b > 0) so that a NaN floor is skipped along with zero.
        if (!reporter.Value(r.measured, r.counter, a) || !reporter.Value(r.floor, r.counter, b) ||
            !(b > 0))
            continue;
        double q = a / b;
        std::printf("ratio %s: %.2f (goal at most %.2f: %s)\n", r.name.c_str(), q, r.goal,
                    q <= r.goal ? "met" : "not met");
    }
    std::fflush(stdout);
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
// Counted once, by the form it forwards to.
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
