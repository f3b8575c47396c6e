#pragma once

// The game's fatal halt parks the calling guest thread for good: a test runs the call
// on a thread of a child process and checks that it has not come back a while later.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "guest/function.h"
#include "platform/testing/child_process.h"

namespace game::test_data {

// Runs the call on a thread of a child process; the child's exit code is 0 when the call
// has not come back a while later. What the call printed is in the result.
inline platform::testing::ChildResult run_until_parked(recomp_context& ctx, const std::function<void()>& call) {
  return platform::testing::run_in_child([&] {
    std::atomic<bool> returned{false};
    std::thread caller([&] {
      guest::ContextScope scope(&ctx);
      call();
      returned = true;
    });
    caller.detach();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    _exit(returned ? 4 : 0);
  });
}

inline void expect_parks(recomp_context& ctx, const std::function<void()>& call) {
  EXPECT_EQ(run_until_parked(ctx, call).exit_code, 0) << "the call came back";
}

}  // namespace game::test_data
