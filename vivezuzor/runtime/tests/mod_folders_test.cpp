// The mods and mod_config folders as players leave them: a file in place of either
// one is reported with its path and the start goes on with no mods.

#include <gtest/gtest.h>

#include <fstream>

#include "recomp/mods/mod_calls.h"
#include "runtime_fixture.h"

namespace {

using namespace recomp;
using namespace recomp::testing;
namespace fs = std::filesystem;

TEST(ModFolders, FilesInPlaceOfTheFoldersAreReportedAndTheScanListsNothing) {
  const platform::testing::ChildResult child = platform::testing::run_in_child([] {
    TempFolder folder;
    std::ofstream(folder / "mods") << "not a folder";
    std::ofstream(folder / "mod_config") << "not a folder";
    std::fprintf(stderr, "config %s\n", folder.path().c_str());
    mods::prepare_mod_folders(folder.path());
    mods::scan_mods_at_startup(folder.path());
    EXPECT_TRUE(fs::is_regular_file(folder / "mods"));
  });
  ASSERT_EQ(child.exit_code, 0) << child.err;
  const size_t at = child.err.find("config ") + 7;
  const std::string config = child.err.substr(at, child.err.find('\n', at) - at);
  for (const char* name : {"mods", "mod_config"}) {
    EXPECT_NE(child.err.find("[WARN] Could not create the folder " + config + "/" + name + ": "), std::string::npos)
        << child.err;
  }
  EXPECT_EQ(child.out.find("Error opening mod"), std::string::npos) << child.out;
}

}  // namespace
