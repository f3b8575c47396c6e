#pragma once

// Host threads with an alternate signal stack of their own. A fatal signal is handled on
// the faulting thread, and a thread whose stack (or whose fiber's stack) overflowed has
// no room left to run the handler on: without a stack of its own for signals, the
// process ends with no crash report. Every thread of the program is started here.

#include <functional>
#include <thread>
#include <utility>

namespace platform {

// Gives the calling thread an alternate signal stack, freed when the thread ends. Does
// nothing when the thread has one already; safe to call more than once.
void ensure_alternate_signal_stack();

// A thread that runs std::invoke(body, args...) as std::thread would, once its
// alternate signal stack is in place.
template <typename Body, typename... Args>
std::thread start_thread(Body&& body, Args&&... args) {
  return std::thread(
      [](std::decay_t<Body> run, std::decay_t<Args>... values) {
        ensure_alternate_signal_stack();
        std::invoke(std::move(run), std::move(values)...);
      },
      std::forward<Body>(body), std::forward<Args>(args)...);
}

}  // namespace platform
