// A process that calls exit() ends with its status while a texture streaming thread waits
// for its part of the PNG decode budget: the budget, and the condition its waiters sleep
// on, are never destroyed under them.

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <thread>

#include <gtest/gtest.h>

#include "platform/testing/exit_scene.h"
#include "platform/testing/exit_tail.h"
#include "platform/testing/thread_state.h"
#include "vyre/textures/replacement_image.h"

namespace Vyre {
namespace {

// What the threads share. Each is destroyed trivially, so every thread reads it to the
// process's end.
std::atomic<pid_t> waiter{0};
std::atomic<bool> waiter_took_its_part{false};

platform::testing::ExitTail exit_tail __attribute__((init_priority(101)));

// Once every static has gone, the budget taken whole is given back, and the thread that
// waited for its part takes it.
void give_the_budget_back_after_the_statics() {
  pngDecodeBudget().release(pngDecodeBudget().total());
  platform::testing::hold_the_exit_until([] { return waiter_took_its_part.load(); });
}

// An exit that destroyed the budget would wait in the condition's destruction for the
// waiter, which nothing wakes any more: the process would hang.
TEST(ProcessExit, AnExitWhileAStreamingThreadWaitsForTheDecodeBudgetEndsWithItsStatus) {
  constexpr int kStatus = 73;
  platform::testing::run_exit_scene(
      [] {
        exit_tail.arm(give_the_budget_back_after_the_statics);
        if (!pngDecodeBudget().reserve(pngDecodeBudget().total()))
          platform::testing::scene_never_set();
        std::thread([] {
          waiter = platform::testing::current_thread_id();
          pngDecodeBudget().reserve(1);
          waiter_took_its_part = true;
        }).detach();
        if (!platform::testing::wait_until_parked(waiter, [] { return waiter_took_its_part.load(); }) ||
            waiter_took_its_part.load())
          platform::testing::scene_never_set();
        std::exit(kStatus);
      },
      kStatus, "the streaming thread never waited for the budget");
}

}  // namespace
}  // namespace Vyre
