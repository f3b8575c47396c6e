#include "recomp/version.h"

#include <gtest/gtest.h>

namespace {

using recomp::parse_version_string;
using recomp::Version;

TEST(Version, ParsesNumbersAndSuffix) {
  struct Case {
    const char* text;
    uint32_t major, minor, patch;
    const char* suffix;
  };
  for (const Case& c :
       {Case{"0.1.1", 0, 1, 1, ""}, Case{"1.2.3-beta", 1, 2, 3, "-beta"}, Case{"1.2.3+abc", 1, 2, 3, "+abc"},
        Case{"65535.0.10", 65535, 0, 10, ""}, Case{"1.0.0-rc1+x", 1, 0, 0, "-rc1+x"}}) {
    Version v;
    ASSERT_TRUE(parse_version_string(c.text, v)) << c.text;
    EXPECT_EQ(v.major, c.major) << c.text;
    EXPECT_EQ(v.minor, c.minor) << c.text;
    EXPECT_EQ(v.patch, c.patch) << c.text;
    EXPECT_EQ(v.suffix, c.suffix) << c.text;
  }
}

TEST(Version, RejectsOtherFormsAndKeepsTheOutput) {
  for (const char* text : {"1.2", "1.2.3x", "1..3", "1.2.65536", "-1.2.3", "", "1.2.3.4", "a.b.c", "1.2.", ".1.2",
                           "1.2.99999999999", "+1.2.3"}) {
    Version v{7, 8, 9, "-keep"};
    EXPECT_FALSE(parse_version_string(text, v)) << text;
    EXPECT_EQ(v.major, 7u) << text;
    EXPECT_EQ(v.suffix, "-keep") << text;
  }
}

TEST(Version, OrdersByNumbersOnly) {
  EXPECT_TRUE((Version{1, 2, 3, ""} < Version{1, 3, 0, ""}));
  EXPECT_TRUE((Version{1, 2, 3, ""} < Version{2, 0, 0, ""}));
  EXPECT_FALSE((Version{1, 2, 3, "-b"} < Version{1, 2, 3, "-a"}));
  EXPECT_FALSE((Version{1, 2, 4, ""} < Version{1, 2, 3, ""}));
}

}  // namespace
