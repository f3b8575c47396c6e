#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/fiber.h"
#include "zuvududezi/threads.h"

namespace zuvududezi {

// The host side of one guest thread: the fiber that runs its code on the guest processor
// and what the fiber starts with.
struct KelvThreadContext {
  // What the thread record's context word holds: a small number, the same for the same
  // thread in every run, so that a save state's records still name live threads.
  uint64_t handle = 0;
  uint8_t* rdram = nullptr;
  uint32_t thread = 0;  // the thread record
  uint32_t entry = 0;
  uint32_t argument = 0;
  std::string name;
  platform::Fiber* fiber = nullptr;
  // Set once the fiber has run: a thread destroyed before it has unwinds nothing.
  bool entered = false;
  // Set for good once the thread idles in pause_self, where all it does with a turn is
  // wait for a host message, deliver it and check pre-emption. The thread that holds the
  // turn reads and writes it.
  bool parked = false;
  // The thread that destroyed this one and waits for its stack to unwind.
  KelvThreadContext* destroyer = nullptr;
};

// The thread records of every guest thread whose host context exists, with the word each
// record holds while its thread lives. Only the thread holding the turn creates and
// frees contexts.
struct LiveThread {
  uint32_t thread;
  uint64_t handle;
};
std::vector<LiveThread> live_threads(uint8_t* rdram);
// Every record a thread was created at in this run, live or ended, in creation order.
std::vector<uint32_t> created_thread_records(uint8_t* rdram);

// Whether the record holds the handle of the live thread created at it.
bool thread_runs_here(uint8_t* rdram, uint32_t thread);

// The context a thread record holds; null when the thread has ended. A value that is
// no live context, or another record's, ends the process naming the record.
KelvThreadContext* context_of(uint8_t* rdram, uint32_t thread);
// The running guest thread's own context; null on host threads that carry no guest thread.
KelvThreadContext* own_context();
// Runs `next` on the guest processor and returns once `own`, the caller's thread, has the
// turn again; throws thread_terminated when `own` was destroyed meanwhile.
void switch_to_thread(KelvThreadContext* own, KelvThreadContext* next);
// The last switch of the caller's thread, `own`, which has ended: `next` runs, and frees
// `own` once it does.
[[noreturn]] void end_own_thread(KelvThreadContext* own, KelvThreadContext* next);

}  // namespace zuvududezi
