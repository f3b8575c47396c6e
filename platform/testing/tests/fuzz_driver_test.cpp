#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/testing/child_process.h"
#include "platform/testing/temp_folder.h"

namespace {

namespace fs = std::filesystem;

struct TimeLimitCase {
  const char* name;
  char first;         // the probe's input
  int exit_code;      // the run loop's
  bool saved;         // whether the input is kept as timeout-0
};

// The time limit is one of processor time: an input that computes past it fails the
// run and is kept; one that only waits longer than the limit (as on a machine busy with
// other work) does not.
TEST(FuzzDriver, TheTimeLimitCountsTheInputsProcessorTime) {
  const TimeLimitCase cases[] = {{"computes for good", 'L', 70, true},
                                 {"waits past the limit", 'S', 0, false},
                                 {"returns at once", 'R', 0, false}};
  for (const TimeLimitCase& c : cases) {
    const platform::testing::TempFolder folder;
    const fs::path input = folder.path() / "input";
    std::ofstream(input) << c.first;
    const platform::testing::ChildResult run = platform::testing::run_in_child([&] {
      fs::current_path(folder.path());
      ::execl(FUZZ_DRIVER_PROBE, FUZZ_DRIVER_PROBE, "-timeout=1", input.c_str(), static_cast<char*>(nullptr));
      std::_Exit(127);
    });
    EXPECT_EQ(run.exit_code, c.exit_code) << c.name << "\n" << run.err;
    EXPECT_EQ(fs::exists(folder.path() / "timeout-0"), c.saved) << c.name;
    if (c.saved) {
      EXPECT_NE(run.err.find("fuzz: input 0 ran longer than the time limit"), std::string::npos) << run.err;
    }
  }
}

}  // namespace
