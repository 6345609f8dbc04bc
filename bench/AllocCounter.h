#pragma once
// Counts heap allocations made through operator new, so that benchmarks can show that a
// steady-state frame allocates nothing.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace benchmark {
class State;
}

namespace benchsupport {

struct AllocCount {
    uint64_t calls = 0;
    uint64_t bytes = 0;
};

// Allocations since the program started.
AllocCount Allocations();

// Allocations made while it lives.
class AllocScope {
  public:
    AllocScope() : start_(Allocations()) {}
    AllocCount Made() const {
        AllocCount now = Allocations();
        return {now.calls - start_.calls, now.bytes - start_.bytes};
    }

  private:
    AllocCount start_;
};

// Sums the allocations made between Begin and End calls, so that a benchmark can leave out
// what the benchmark library itself allocates around its loop.
class AllocMeter {
  public:
    void Begin() { start_ = Allocations(); }
    void End() {
        AllocCount now = Allocations();
        total_.calls += now.calls - start_.calls;
        total_.bytes += now.bytes - start_.bytes;
    }
    AllocCount Made() const { return total_; }

  private:
    AllocCount start_, total_;
};

// Fails the benchmark, and makes the program exit non-zero, when `made` holds an allocation.
void ExpectNoAllocations(benchmark::State& state, AllocCount made, const char* what);

// A goal between two benchmarks of one run: `counter` (a per-item time such as "ns/tween"; the
// real time per iteration when empty) of `measured` over that of `floor`. Printed after the run
// as "ratio NAME: X (goal at most G)"; a ratio never fails the run, machines differ too much.
struct Ratio {
    std::string name;
    std::string measured;
    std::string floor;
    double goal = 0;
    std::string counter;
};

// A goal on one benchmark's own counter (pixels shaded, draw calls, memory): printed after the
// run as "figure NAME: X (goal at most G: met|not met)"; it never fails the run either. Of
// repeated runs the last one's counter counts.
struct Figure {
    std::string name;
    std::string bench;
    std::string counter;
    double goal = 0;
};

// Runs the benchmarks and prints the figures and the ratios whose benchmarks ran; returns 1
// when an expectation failed, else 0. Use as main's result.
int RunBenchmarks(int argc, char** argv, const std::vector<Ratio>& ratios = {},
                  const std::vector<Figure>& figures = {});

}  // namespace benchsupport
