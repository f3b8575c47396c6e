#include "vyre/render/app_data_paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "platform/testing/child_process.h"

namespace Vyre {
namespace {

namespace fs = std::filesystem;

TEST(AppDataPaths, AssignDerivesTheFilesOrLeavesAllEmpty) {
  AppDataPaths paths;
  paths.assign("/data/vyre");
  EXPECT_EQ(paths.gamesDirectory, "/data/vyre/games");
  EXPECT_EQ(paths.configurationFile, "/data/vyre/vyre.json");
  EXPECT_EQ(paths.inspectorLayoutFile, "/data/vyre/vyre-imgui.ini");
  EXPECT_EQ(paths.logFile, "/data/vyre/vyre.log");
  paths.assign("");
  EXPECT_TRUE(paths.dataDirectory.empty() && paths.gamesDirectory.empty() && paths.configurationFile.empty() &&
              paths.inspectorLayoutFile.empty() && paths.logFile.empty());
}

TEST(AppDataPaths, TheFolderFollowsTheBaseDirectoryRules) {
  EXPECT_CHILD_OK([] {
    setenv("XDG_DATA_HOME", "/xdg/data", 1);
    setenv("HOME", "/home/player", 1);
    EXPECT_EQ(localAppDataFolderFor("vyre"), "/xdg/data/vyre");
    setenv("XDG_DATA_HOME", "relative/data", 1);
    EXPECT_EQ(localAppDataFolderFor("vyre"), "/home/player/.local/share/vyre") << "a relative value is ignored";
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(localAppDataFolderFor("vyre"), "/home/player/.local/share/vyre");
    unsetenv("HOME");
    EXPECT_TRUE(localAppDataFolderFor("vyre").empty());
  });
}

TEST(AppDataPaths, CreatingAFolderMakesItsParentsAndReportsWhatStopsIt) {
  char pattern[] = "/tmp/velt-vyre-paths-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path root = pattern;
  EXPECT_TRUE(createDirectoryIfMissing(root / "a" / "b"));
  EXPECT_TRUE(fs::is_directory(root / "a" / "b"));
  EXPECT_TRUE(createDirectoryIfMissing(root / "a"));
  std::ofstream(root / "file") << "x";
  // A path through a file counts as missing; making it fails.
  try {
    createDirectoryIfMissing(root / "file" / "below");
    ADD_FAILURE() << "no error for a path below a file";
  } catch (const fs::filesystem_error& error) {
    EXPECT_NE(std::string(error.what()).find("create_directories"), std::string::npos) << error.what();
  }
  // A folder that may not be searched hides whether the path exists at all.
  if (geteuid() != 0) {
    fs::create_directory(root / "closed");
    chmod((root / "closed").c_str(), 0);
    try {
      createDirectoryIfMissing(root / "closed" / "inside");
      ADD_FAILURE() << "no error for a path that cannot be looked at";
    } catch (const fs::filesystem_error& error) {
      EXPECT_NE(std::string(error.what()).find("status"), std::string::npos) << error.what();
    }
    chmod((root / "closed").c_str(), 0700);
  }
  fs::remove_all(root);
}

}  // namespace
}  // namespace Vyre
