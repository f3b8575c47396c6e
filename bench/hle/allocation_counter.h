#pragma once

// Heap allocations of the benchmark program, counted as they happen: operator new on every
// thread, apart the calls on threads marked counted (the thread whose work a benchmark
// measures), and every call of the C allocation functions (malloc, calloc, realloc and
// the aligned forms) on every thread, those behind operator new among them.

#include <cstdint>

namespace Vyre::bench {

struct AllocationCounts {
  uint64_t newCalls = 0;         // operator new, every thread
  uint64_t countedNewCalls = 0;  // operator new, on the threads marked counted
  uint64_t cCalls = 0;           // the C allocation functions, every thread
};

AllocationCounts allocationCounts();
// Marks the calling thread's operator new calls as counted, or no longer.
void countThisThread(bool counted);

}  // namespace Vyre::bench
