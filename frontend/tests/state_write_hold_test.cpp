#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "frontend/state_write_hold.h"
#include "platform/testing/child_process.h"

namespace {

// Each case in a child of its own: the hold is the process's. Only "1" takes it; with
// any other value the program says so, and with none it says nothing. A hold taken with
// no save captured holds nothing.
TEST(StateWriteHold, OnlyOneInTheEnvironmentTakesTheHoldAndAnyOtherValueIsToldOf) {
  struct Case {
    const char* value;  // null: unset
    const char* said;   // a part of the refusal, or null for none
  };
  const Case cases[] = {
      {nullptr, nullptr},
      {"1", nullptr},
      {"0", "TARVOLO_HOLD_STATE_WRITES \"0\" is not 1; the save states' files are written at once"},
      {"", "\"\" is not 1"},
      {"1 ", "\"1 \" is not 1"},
      {"yes", "\"yes\" is not 1"},
  };
  for (const Case& c : cases) {
    EXPECT_CHILD_OK([&] {
      if (c.value == nullptr)
        unsetenv(frontend::kHoldStateWritesVariable);
      else
        setenv(frontend::kHoldStateWritesVariable, c.value, 1);
      const std::string said = frontend::apply_environment_state_write_hold();
      if (c.said == nullptr)
        EXPECT_EQ(said, "");
      else
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
      frontend::hold_captured_state_write();
    });
  }
}

}  // namespace
