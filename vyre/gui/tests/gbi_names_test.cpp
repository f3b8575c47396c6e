// The GBI names of image formats and pixel sizes, with the text for values without one.
#include "vyre/gui/gbi_names.h"

#include <gtest/gtest.h>

namespace Vyre {
namespace {

TEST(GbiNames, FormatsAndSizesHaveTheirNamesAndOthersTheirNumber) {
  struct Case {
    uint32_t value;
    const char* format;
    const char* size;
  };
  const Case cases[] = {
      {0, "G_IM_FMT_RGBA", "G_IM_SIZ_4b"},    {1, "Unknown (1)", "G_IM_SIZ_8b"},
      {2, "G_IM_FMT_CI", "G_IM_SIZ_16b"},     {3, "G_IM_FMT_IA", "G_IM_SIZ_32b"},
      {4, "G_IM_FMT_I", "Unknown (4)"},       {200, "Unknown (200)", "Unknown (200)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(imageFormatName(c.value), c.format);
    EXPECT_EQ(pixelSizeName(c.value), c.size);
  }
}

}  // namespace
}  // namespace Vyre
