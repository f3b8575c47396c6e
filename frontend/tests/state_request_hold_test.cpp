#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "frontend/state_request_hold.h"
#include "platform/testing/child_process.h"
#include "platform/testing/temp_folder.h"

namespace {

// Each case in a child of its own: the hold is the process's. A value that names a file
// takes the hold, which holds nothing while the file does not exist; an empty one is
// told of, and none says nothing. (A hold whose file exists holds the request until the
// file is gone: save_slots_test.cpp.)
TEST(StateRequestHold, ANamedFileTakesTheHoldWhichHoldsNothingWithoutTheFileAndNoNameIsToldOf) {
  platform::testing::TempFolder folder;
  const std::string missing = (folder.path() / "no_hold").string();
  struct Case {
    const char* value;  // null: unset
    const char* said;   // the refusal, or null for none
  };
  const Case cases[] = {
      {nullptr, nullptr},
      {missing.c_str(), nullptr},
      {"", "TARVOLO_HOLD_STATE_REQUESTS names no file; the state requests are asked for at once"},
  };
  for (const Case& c : cases) {
    EXPECT_CHILD_OK([&] {
      if (c.value == nullptr)
        unsetenv(frontend::kHoldStateRequestsVariable);
      else
        setenv(frontend::kHoldStateRequestsVariable, c.value, 1);
      EXPECT_EQ(frontend::apply_environment_state_request_hold(), c.said == nullptr ? "" : c.said);
      frontend::hold_state_request();
    });
  }
}

}  // namespace
