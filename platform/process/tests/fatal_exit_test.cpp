#include "platform/fatal_exit.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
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

// The image that ends a process with live threads is the program file itself, started
// with the status in its environment: it ends with that status before the program's main
// runs (a test program's main would write its banner) and before anything else it would
// do, whatever else its environment holds.
TEST(FatalExit, TheProgramStartedToEndEndsWithTheStatusBeforeItsMain) {
  const platform::testing::ChildResult child = platform::testing::run_in_child(
      [] {
        setenv("VELT_END_WITH_STATUS", "5", 1);
        setenv("VELT_SOME_OTHER_SETTING", "1", 1);
        char name[] = "again";
        char* const arguments[] = {name, nullptr};
        execv("/proc/self/exe", arguments);
        std::fputs("the program file did not start", stderr);
      },
      platform::testing::kHangDeadline);
  ASSERT_FALSE(child.timed_out);
  EXPECT_EQ(child.exit_code, 5) << "signal " << child.signal << "\n" << child.err;
  EXPECT_EQ(child.out, "");
  EXPECT_EQ(child.err, "");
}

}  // namespace
