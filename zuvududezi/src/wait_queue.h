#pragma once

// The queues the OS services' threads sleep on: a waiting thread spins kQueueWaitSpins
// times before it sleeps, not the queue library's default, so a thread that waits long
// costs no processor time.

// The blocking queue header brings the semaphore with what it needs.
#include <concurrentqueue/blockingconcurrentqueue.h>

#include "zuvududezi/threads.h"

namespace zuvududezi {

struct ShortSpinQueueTraits : moodycamel::ConcurrentQueueDefaultTraits {
  static const int MAX_SEMA_SPINS = kQueueWaitSpins;
};

template <typename T>
using WaitQueue = moodycamel::BlockingConcurrentQueue<T, ShortSpinQueueTraits>;

}  // namespace zuvududezi
