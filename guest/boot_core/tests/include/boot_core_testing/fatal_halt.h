#pragma once

// The game's fatal halt parks the calling guest thread for good: a test runs the call
// on a thread of a child process and checks that it has not come back a while later.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "platform/testing/child_process.h"
#include "recomp/guest_function.h"
#include "zuvududezi/threads.h"

namespace game::test_data {

// Runs the call on a thread of a child process and waits until it parks for good (exit
// code 0) or comes back (4); a deadline only a hang reaches gives 5. What the call
// printed is in the result.
inline platform::testing::ChildResult run_until_parked(recomp_context& ctx, const std::function<void()>& call) {
  return platform::testing::run_in_child([&] {
    std::atomic<bool> returned{false};
    const uint32_t parked_before = zuvududezi::parked_thread_count();
    std::thread caller([&] {
      guest::ContextScope scope(&ctx);
      call();
      returned = true;
    });
    caller.detach();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!returned && zuvududezi::parked_thread_count() == parked_before) {
      if (std::chrono::steady_clock::now() > deadline)
        _exit(5);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    _exit(returned ? 4 : 0);
  });
}

inline void expect_parks(recomp_context& ctx, const std::function<void()>& call) {
  EXPECT_EQ(run_until_parked(ctx, call).exit_code, 0) << "the call came back";
}

}  // namespace game::test_data
