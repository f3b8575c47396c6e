/*
 * Replaces the C allocation functions and operator new with versions that count each call and then
 * pass it to the C library. The C hooks all go through countC, which also walks the call stack
 * while attribution is on; operator new keeps its own counts and reaches countC through malloc.
 * The totals are shared by all threads and never reset, so a caller takes allocationCounts()
 * before and after the work and subtracts.
 */
#include "allocation_counter.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <new>

#include "code_owner.h"

namespace {

// Constant initialization makes these usable by allocations that run before other static
// constructors.
std::atomic<uint64_t> newCalls{0};
std::atomic<uint64_t> countedNewCalls{0};
std::atomic<uint64_t> cCalls{0};
std::atomic<uint64_t> programCalls{0};
std::atomic<uint64_t> libraryCalls{0};
std::atomic<uint64_t> libraryCallsForProgram{0};
std::atomic<bool> attributing{false};
thread_local bool countedThread = false;
// Set while this thread attributes a call: what the walk itself allocates is not counted.
thread_local bool walking = false;

VELT_BENCH_HOOK void countC() {
  cCalls.fetch_add(1, std::memory_order_relaxed);
  // An allocation made by the walk re-enters countC and stops at this test, so it cannot start
  // another walk.
  if (!attributing.load(std::memory_order_relaxed) || walking) {
    return;
  }
  walking = true;
  const Vyre::bench::StackOwner owner = Vyre::bench::callStackOwner();
  walking = false;
  if (owner.owner == Vyre::bench::CodeOwner::Program) {
    programCalls.fetch_add(1, std::memory_order_relaxed);
    return;
  }
  // The next counter is a subset of this one: ten library calls, seven of them under a program
  // call, give 10 and 7.
  libraryCalls.fetch_add(1, std::memory_order_relaxed);
  if (owner.calledByProgram) {
    libraryCallsForProgram.fetch_add(1, std::memory_order_relaxed);
  }
}

}  // namespace

namespace Vyre::bench {

AllocationCounts allocationCounts() {
  // The order must match the fields of AllocationCounts. The loads are separate, so other threads
  // may allocate between them.
  return {newCalls.load(),     countedNewCalls.load(), cCalls.load(),
          programCalls.load(), libraryCalls.load(),    libraryCallsForProgram.load()};
}

void countThisThread(bool counted) { countedThread = counted; }

void attributeAllocations(bool on) { attributing.store(on); }

}  // namespace Vyre::bench

// The C library's own allocation functions, which these pass the calls on to.
extern "C" {
// Calling malloc from its own hook would recurse; these names bypass the hooks.
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void* __libc_memalign(size_t alignment, size_t size);

VELT_BENCH_HOOK void* malloc(size_t size) {
  countC();
  return __libc_malloc(size);
}
VELT_BENCH_HOOK void* calloc(size_t count, size_t size) {
  countC();
  return __libc_calloc(count, size);
}
VELT_BENCH_HOOK void* realloc(void* p, size_t size) {
  countC();
  return __libc_realloc(p, size);
}
VELT_BENCH_HOOK void* aligned_alloc(size_t alignment, size_t size) {
  countC();
  return __libc_memalign(alignment, size);
}
VELT_BENCH_HOOK void* memalign(size_t alignment, size_t size) {
  countC();
  return __libc_memalign(alignment, size);
}
VELT_BENCH_HOOK int posix_memalign(void** out, size_t alignment, size_t size) {
  countC();
  void* p = __libc_memalign(alignment, size);
  // The error is the return value, and `*out` stays untouched on failure.
  if (p == nullptr) {
    return ENOMEM;
  }
  *out = p;
  return 0;
}
}

// operator new is served by malloc, so its deletes go back to free.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
VELT_BENCH_HOOK void* operator new(std::size_t size) {
  newCalls.fetch_add(1, std::memory_order_relaxed);
  if (countedThread) {
    countedNewCalls.fetch_add(1, std::memory_order_relaxed);
  }
  // malloc(0) may return null, which would be taken for failure here, so an empty request asks for
  // one byte.
  if (void* p = std::malloc(size == 0 ? 1 : size)) {
    return p;
  }
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
