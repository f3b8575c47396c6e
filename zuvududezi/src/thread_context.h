#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

// The blocking queue header brings the semaphore with what it needs.
#include <concurrentqueue/blockingconcurrentqueue.h>

#include "zuvududezi/threads.h"

namespace zuvududezi {

// The host side of one guest thread: the host thread that carries it and the semaphores
// that hand it its turns.
struct KelvThreadContext {
  // What the thread record's context word holds: a small number, the same for the same
  // thread in every run, so that a save state's records still name live threads.
  uint64_t handle = 0;
  std::thread host;
  // Released to give the thread its turn. It does not spin of itself: await_own_turn
  // decides whether a wait looks at it before sleeping.
  moodycamel::LightweightSemaphore run{0, 0};
  moodycamel::LightweightSemaphore initialised{0, kTurnWaitSpins};  // released once the host thread waits for its turn
  // Whether the host thread sleeps in the kernel waiting for its turn. A thread that hands
  // it the turn then goes to sleep at once rather than spin: the turn cannot come back
  // before the sleeper has woken and run. Only a hint, so it needs no order.
  std::atomic<bool> asleep{false};
  // Set for good once the thread idles in pause_self, where all it does with a turn is
  // wait for a host message, deliver it and check pre-emption. The thread that holds the
  // turn reads and writes it, so it needs no lock.
  bool parked = false;
};

// The context a thread record holds; null when the thread has ended. A value that is
// no live context ends the process naming the record.
KelvThreadContext* context_of(uint8_t* rdram, uint32_t thread);
// The calling host thread's own context; null on threads that carry no guest thread.
KelvThreadContext* own_context();
// Waits for the context's turn; with `spin`, looks for it kTurnWaitSpins times before it
// sleeps (for a turn handed to a thread that is running, which may hand it back at once).
void await_own_turn(uint8_t* rdram, KelvThreadContext* context, bool spin);

}  // namespace zuvududezi
