// The benchmarks' shared support: the heap counter behind operator new, and the runner that
// prints each program's goals after its benchmarks.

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
// With only the aggregates asked for, the library would hand the reporter no single run to keep;
// the flag is taken off the command line and the reporter keeps every run but prints only the
// aggregates.
class KeepingReporter : public benchmark::ConsoleReporter {
  public:
    bool printAggregatesOnly = false;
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
            const double real =
                r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit) * 1e9;
            if (!k.any || real < k.realPerIteration) k.realPerIteration = real;
            for (const auto& [name, c] : r.counters) {
                // Inverted rates are times per item (ns/tween): the smallest is the fastest.
                const bool time = (c.flags & benchmark::Counter::kIsRate) &&
                                  (c.flags & benchmark::Counter::kInvert);
                auto it = k.counters.find(name);
                if (it == k.counters.end() || !time || c.value < it->second)
                    k.counters[name] = c.value;
            }
            k.any = true;
        }
        if (!printAggregatesOnly) {
            ConsoleReporter::ReportRuns(runs);
            return;
        }
        std::vector<Run> shown;
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Aggregate) shown.push_back(r);
        if (!shown.empty()) ConsoleReporter::ReportRuns(shown);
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

namespace {
// Whether `arg` turns on one of the aggregates-only flags ("--flag", "--flag=true", "=1", ...).
bool AggregatesOnlyFlag(const std::string& arg) {
    for (const char* flag :
         {"--benchmark_report_aggregates_only", "--benchmark_display_aggregates_only"}) {
        const std::string f = flag;
        if (arg == f) return true;
        if (arg.rfind(f + "=", 0) == 0) {
            const std::string v = arg.substr(f.size() + 1);
            return v == "true" || v == "1" || v == "yes" || v == "on";
        }
    }
    return false;
}
bool IsAggregatesOnlyFlag(const std::string& arg) {
    return arg.rfind("--benchmark_report_aggregates_only", 0) == 0 ||
           arg.rfind("--benchmark_display_aggregates_only", 0) == 0;
}
}  // namespace

int RunBenchmarks(int argc, char** argv, const std::vector<Ratio>& ratios,
                  const std::vector<Figure>& figures) {
    bool aggregatesOnly = false;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i] ? argv[i] : "";
        if (i > 0 && IsAggregatesOnlyFlag(arg)) {
            aggregatesOnly = aggregatesOnly || AggregatesOnlyFlag(arg);
            continue;
        }
        args.push_back(argv[i]);
    }
    int n = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&n, args.data());
    KeepingReporter reporter;
    reporter.printAggregatesOnly = aggregatesOnly;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (const Figure& f : figures) {
        double v = 0;
        if (!reporter.Value(f.bench, f.counter, v)) continue;
        std::printf("figure %s: %.2f (goal at most %.2f: %s)\n", f.name.c_str(), v, f.goal,
                    v <= f.goal ? "met" : "not met");
    }
    for (const Ratio& r : ratios) {
        double a = 0, b = 0;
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
