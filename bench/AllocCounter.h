#pragma once
// Counts heap allocations made through operator new, so that benchmarks can show that a
// steady-state frame allocates nothing.

#include <cstddef>
#include <cstdint>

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

}  // namespace benchsupport
