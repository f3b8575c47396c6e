#pragma once

// The process's other threads as the kernel lists them, on the way out (no allocation, no
// locks, no stdio, as for proc_text): visiting each, and bringing each that runs below a
// priority up to it.
//
// A process ends once each of its threads has run its own end in the kernel, and a
// thread is killed at its own priority: one at a high nice value or in the batch or idle
// class, on a busy machine, waits for the processor for as long as it would for any
// other work (seconds, with a load of twice the processors), and holds up the end as
// long. The ending brings them up first, as far as the process may.

#include <sys/types.h>

#include "proc_text.h"

namespace platform::other_threads {

// The path of the kernel's file `name` (stat, status) about the process's thread `thread`.
proc_text::Text file_of(pid_t thread, const char* name);

// What the kernel's stat text says of a thread of the process.
struct ThreadStat {
  char state;  // 'R' running, 'S' sleeping, ...
  int nice;
  int policy;  // SCHED_OTHER, SCHED_BATCH, ...
};
// Reads the stat of the process's thread `thread`; false when it cannot be read.
bool read_stat(pid_t thread, ThreadStat& stat);

// Calls `each(thread, context)` for each thread of the process but `self`. The number
// visited; -1 when the kernel's list cannot be read.
int visit(pid_t self, void (*each)(pid_t thread, void* context), void* context);

// Moves each thread but `self` out of the batch and idle classes and raises the nice
// value of each above `nice` to it, where the process may (a superuser's process, or one
// whose nice limit allows it); a thread the system keeps where it is stays there.
void raise_to(pid_t self, int nice);

}  // namespace platform::other_threads
