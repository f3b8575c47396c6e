// The inspector's filters as the platform's dialogs take them, and the results they give.
#include "vyre/gui/platform_file_dialogs.h"

#include <gtest/gtest.h>

namespace Vyre {
namespace {

// Patterns are split at commas, trimmed, lowercased and given a leading dot, with empty items
// dropped: " DDS , ,Png," gives .dds and .png. A "*" anywhere empties the whole list, so "png,*"
// filters no more than "*" does.
TEST(PlatformFileDialogs, PatternsBecomeExtensionsAndOnlyAChoiceIsAPath) {
  const struct {
    FileDialogFilter filter;
    std::vector<std::string> extensions;
  } cases[] = {
      {{"Image Files", "dds,png"}, {".dds", ".png"}},
      {{"VYZ Files", "vyz"}, {".vyz"}},
      {{"Mixed", " DDS , ,Png,"}, {".dds", ".png"}},
      {{"All", "*"}, {}},
      {{"All", "png,*"}, {}},
      {{"Empty", ""}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.filter.pattern);
    const platform::FileFilter filter = platformFileFilter(c.filter);
    EXPECT_EQ(filter.label, c.filter.name);
    EXPECT_EQ(filter.extensions, c.extensions);
  }
  EXPECT_EQ(chosenPath({platform::OpenFileStatus::Chosen, "/a/b.bin"}), "/a/b.bin");
  // These statuses carry a path too, so the empty result has to come from the status and not from
  // a missing path.
  for (platform::OpenFileStatus status :
       {platform::OpenFileStatus::Cancelled, platform::OpenFileStatus::NoDisplay, platform::OpenFileStatus::Refused}) {
    EXPECT_EQ(chosenPath({status, "/a/b.bin"}), "") << static_cast<int>(status);
  }
}

}  // namespace
}  // namespace Vyre
