/*
 * Checks how a retrace rate is read from text and how the environment variable applies it to the
 * video interface. The parser is tested directly; applying a rate changes the process, so each of
 * those cases gets its own child, which sets the variable, applies it and compares the resulting
 * rate and message.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "frontend/retrace_rate.h"
#include "platform/testing/child_process.h"
#include "zuvududezi/video_interface.h"

namespace {

TEST(RetraceRate, OnlyAWholeNumberInTheVideoInterfacesRangeNamesARate) {
  struct Case {
    const char* text;
    std::optional<uint32_t> rate;
  };
  // The rows ask for more than strtoul gives: it would take " 60", "+60" and "-60", and read "60x"
  // as 60.
  const Case cases[] = {
      {"60", 60},
      {"180", 180},
      {"1", 1},
      {"1000", 1000},  // zuvududezi::kMaxRetraceRate
      {"0", std::nullopt},
      {"1001", std::nullopt},
      {"4294967296", std::nullopt},  // past 32 bits
      {"-60", std::nullopt},
      {"+60", std::nullopt},
      {"", std::nullopt},
      {" 60", std::nullopt},
      {"60 ", std::nullopt},
      {"60x", std::nullopt},
      {"6e1", std::nullopt},
      {"60.0", std::nullopt},
      {"fast", std::nullopt},
  };
  // Ties the 1000 and 1001 rows to the real limit: if it changes, the build stops until they
  // follow.
  static_assert(zuvududezi::kMaxRetraceRate == 1000);
  for (const Case& c : cases)
    EXPECT_EQ(frontend::parse_retrace_rate(c.text), c.rate) << '"' << c.text << '"';
}

// Each case in a child of its own: the rate is the process's, and is set once.
TEST(RetraceRate, TheEnvironmentSetsTheRateOrSaysWhyNot) {
  struct Case {
    const char* value;  // null: unset
    uint32_t rate;      // the video interface's afterwards
    const char* said;   // a part of the refusal, or null for none
  };
  const Case cases[] = {
      {nullptr, zuvududezi::kDefaultRetraceRate, nullptr},
      {"180", 180, nullptr},
      {"0", zuvududezi::kDefaultRetraceRate, "TARVOLO_RETRACE_RATE \"0\" names no retrace rate"},
      {"quick", zuvududezi::kDefaultRetraceRate, "\"quick\" names no retrace rate"},
  };
  for (const Case& c : cases) {
    EXPECT_CHILD_OK([&] {
      // Unsetting matters too, as the child may inherit a value from the caller's environment.
      if (c.value == nullptr)
        unsetenv(frontend::kRetraceRateVariable);
      else
        setenv(frontend::kRetraceRateVariable, c.value, 1);
      // An empty string means nothing was refused; otherwise the text quotes the value and the
      // default rate stays.
      const std::string said = frontend::apply_environment_retrace_rate();
      EXPECT_EQ(zuvududezi::retrace_rate(), c.rate);
      if (c.said == nullptr)
        EXPECT_EQ(said, "");
      else
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
    });
  }
}

}  // namespace
