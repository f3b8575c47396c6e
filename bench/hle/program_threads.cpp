/*
 * Sums processor time over a fixed table of per-thread CPU clocks. A constructor enters the main
 * thread's clock; after that the pthread_create defined here passes each start on to the real one
 * and, by whose code is on the calling stack, either adds the new thread's clock or just counts
 * the thread. The table and both counters are atomics, so no lock is taken.
 */
#include "program_threads.h"

#include <dlfcn.h>
#include <pthread.h>
#include <time.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>

#include "code_owner.h"

namespace {

constexpr uint32_t kMostThreads = 1024;  // the program's threads beyond these are not timed
std::array<std::atomic<clockid_t>, kMostThreads> clocks;
std::atomic<uint32_t> clockCount{0};
std::atomic<uint32_t> libraryThreads{0};

// fetch_add gives each caller its own slot. The count keeps rising past the table's end: the
// 1025th thread gets index 1024 and stores nothing, so readers must clamp the count before
// indexing.
void addClock(clockid_t clock) {
  const uint32_t index = clockCount.fetch_add(1);
  if (index < kMostThreads) {
    clocks[index].store(clock);
  }
}

// The main thread, which runs the static initialisers.
[[gnu::constructor]] void addMainThread() {
  clockid_t clock;
  if (pthread_getcpuclockid(pthread_self(), &clock) == 0) {
    addClock(clock);
  }
}

using PthreadCreate = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);

}  // namespace

namespace Vyre::bench {

double programThreadsCpuSeconds() {
  double total = 0;
  const uint32_t count = std::min(clockCount.load(), kMostThreads);
  for (uint32_t i = 0; i < count; i++) {
    timespec now{};
    // The call fails for the clock of a thread that has ended, which drops out of the sum, so the
    // total can fall between two readings.
    if (clock_gettime(clocks[i].load(), &now) == 0) {
      total += static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
    }
  }
  return total;
}

// Not clamped, so it includes threads that found no slot.
uint32_t programThreadCount() { return clockCount.load(); }
uint32_t libraryThreadCount() { return libraryThreads.load(); }

}  // namespace Vyre::bench

// Every thread start of the program and of the libraries it loads comes here first.
extern "C" VELT_BENCH_HOOK int pthread_create(pthread_t* thread, const pthread_attr_t* attributes,
                                              void* (*start)(void*), void* argument) {
  // RTLD_NEXT finds the definition after this one; a plain call by name would come back here and
  // recurse.
  static const PthreadCreate next = reinterpret_cast<PthreadCreate>(dlsym(RTLD_NEXT, "pthread_create"));
  if (next == nullptr) {
    return EAGAIN;
  }
  const bool program = Vyre::bench::callStackOwner().owner == Vyre::bench::CodeOwner::Program;
  const int result = next(thread, attributes, start, argument);
  // After a failed start the contents of *thread are undefined, so nothing is recorded.
  if (result == 0) {
    clockid_t clock;
    if (!program) {
      libraryThreads.fetch_add(1);
    } else if (pthread_getcpuclockid(*thread, &clock) == 0) {
      addClock(clock);
    }
  }
  return result;
}
