#pragma once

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
  moodycamel::LightweightSemaphore run{0, kTurnWaitSpins};  // released to give the thread its turn
  moodycamel::LightweightSemaphore initialised;             // released once the host thread waits for its turn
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
void await_own_turn(uint8_t* rdram, KelvThreadContext* context);

}  // namespace zuvududezi
