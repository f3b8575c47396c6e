#include "platform/fatal_exit.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <future>
#include <thread>

#include "platform/testing/child_process.h"
#include "platform/testing/eventually.h"

namespace {

// What the process wrote is flushed and it ends with the status, whether it runs alone
// or with threads that never end (then the program's image is replaced by one that
// ends as it starts): nothing of the program runs again, so its output is only what it
// wrote before (a test program's main would write its banner first).
TEST(FatalExit, FlushesAndEndsWithTheStatusAloneOrBesideThreadsThatRunOn) {
  for (const bool beside_threads : {false, true}) {
    const platform::testing::ChildResult child = platform::testing::run_in_child(
        [beside_threads] {
          if (beside_threads) {
            for (int i = 0; i < 3; ++i)
              std::thread([] { std::promise<void>().get_future().wait(); }).detach();
          }
          std::fputs("written, not flushed", stdout);
          std::fputs("an error line\n", stderr);
          platform::fatal_exit(beside_threads ? 7 : 3);
        },
        platform::testing::kHangDeadline);
    ASSERT_FALSE(child.timed_out) << "the process did not end:\n" << child.out;
    EXPECT_EQ(child.exit_code, beside_threads ? 7 : 3) << "signal " << child.signal << "\n" << child.err;
    EXPECT_EQ(child.out, "written, not flushed");
    EXPECT_EQ(child.err, "an error line\n");
  }
}

}  // namespace
