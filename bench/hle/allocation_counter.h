#pragma once

// Heap allocations of the benchmark program, counted as they happen: operator new on every
// thread, apart the calls on threads marked counted (the thread whose work a benchmark
// measures), and every call of the C allocation functions (malloc, calloc, realloc and
// the aligned forms) on every thread, those behind operator new among them. While
// attribution is on, each call of an allocation function on any thread is also
// attributed by its call stack to the program's own code or to a library it loaded (the
// driver's), and a library's call to the program's calls into it or to the library's
// own work, as code_owner.h decides; that walk is slow, so a benchmark attributes the
// calls of frames it does not time.

#include <cstdint>

namespace Vyre::bench {

struct AllocationCounts {
  uint64_t newCalls = 0;         // operator new, every thread
  uint64_t countedNewCalls = 0;  // operator new, on the threads marked counted
  uint64_t cCalls = 0;           // the C allocation functions, every thread
  uint64_t programCalls = 0;     // attributed to the program's code
  uint64_t libraryCalls = 0;     // attributed to the libraries' code
  // Of those, the calls made while the program's code had called into the library (the
  // driver allocating for the program's commands); the rest are the libraries' own.
  uint64_t libraryCallsForProgram = 0;
};

AllocationCounts allocationCounts();
// Marks the calling thread's operator new calls as counted, or no longer.
void countThisThread(bool counted);
// Attributes every allocation function call from now on, or no longer.
void attributeAllocations(bool on);

}  // namespace Vyre::bench
