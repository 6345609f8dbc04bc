#pragma once
// Counts heap allocations made by the program (global operator new), so benchmarks can check
// that a steady-state frame allocates nothing.

#include <cstdint>

namespace bench {

int64_t AllocationCount();

// Allocations made while it lives.
class AllocationScope {
  public:
    AllocationScope() : start_(AllocationCount()) {}
    int64_t Count() const { return AllocationCount() - start_; }

  private:
    int64_t start_;
};

}  // namespace bench
