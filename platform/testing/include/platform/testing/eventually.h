#pragma once

// A test's wait for what another thread or process brings about: polled, with a
// deadline only a hang reaches however busy the machine, so that a hang fails the test
// that waits instead of holding the run.

#include <chrono>
#include <thread>

namespace platform::testing {

// The deadline of a wait: one that only a hang reaches.
inline constexpr std::chrono::seconds kHangDeadline{90};

// Polls `ready` every `poll` until it holds; false when the deadline passes first.
template <typename Ready>
bool eventually(Ready ready, std::chrono::milliseconds poll = std::chrono::milliseconds(1)) {
  const auto deadline = std::chrono::steady_clock::now() + kHangDeadline;
  while (std::chrono::steady_clock::now() < deadline) {
    if (ready())
      return true;
    std::this_thread::sleep_for(poll);
  }
  return ready();
}

}  // namespace platform::testing
