/*
 * Checks how the renderer finds, makes and does without its data folder. The path rules are tested
 * on their own first, then folder creation against a real temporary tree, and last a whole
 * application that starts with a folder it cannot use. Tests that change the environment do so in
 * a child process, which leaves the other tests' environment alone and lets the last one read the
 * child's error output.
 */
#include "vyre/render/app_data_paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>

#include "platform/testing/child_process.h"
#include "application_probe.h"
#include "vyre/render/application.h"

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
  // Assigned over the filled paths on purpose: the empty folder has to clear what the first call
  // derived, not just leave new paths empty.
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
  // mkdtemp writes the chosen name over the X characters, so the pattern has to be a writable
  // array.
  char pattern[] = "/tmp/velt-vyre-paths-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path root = pattern;
  EXPECT_TRUE(createDirectoryIfMissing(root / "a" / "b"));
  EXPECT_TRUE(fs::is_directory(root / "a" / "b"));
  // This folder was made as a parent just above; one that is already there counts as success.
  EXPECT_TRUE(createDirectoryIfMissing(root / "a"));
  std::ofstream(root / "file") << "x";
  // A path through a file counts as missing; making it fails.
  try {
    createDirectoryIfMissing(root / "file" / "below");
    ADD_FAILURE() << "no error for a path below a file";
  } catch (const fs::filesystem_error& error) {
    // The error text names the step that failed. Here the lookup passes and the creation fails,
    // while the closed folder below already fails at the status lookup.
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
    // The folder must be open again before remove_all can go through it.
    chmod((root / "closed").c_str(), 0700);
  }
  fs::remove_all(root);
}

// Every state of the data folder that stops the renderer from using it: the renderer
// starts, says so once with the folder's path, and keeps no files of its own.
TEST(AppDataPaths, AnUnusableDataFolderIsReportedOnceAndLeavesTheRenderersFilesOff) {
  struct Row {
    const char* name;
    // Lays out the state below `root`; returns the XDG_DATA_HOME to use (empty: skip).
    std::function<fs::path(const fs::path& root)> prepare;
  };
  const Row rows[] = {
      {"a file in its place",
       [](const fs::path& root) {
         std::ofstream(root / "vyre") << "x";
         return root;
       }},
      {"a file in its parent's place",
       [](const fs::path& root) {
         std::ofstream(root / "data") << "x";
         return root / "data";
       }},
      {"an ancestor that cannot be looked through (a link to itself)",
       [](const fs::path& root) {
         // Following the link leads back to itself, so the lookup ends in an error instead of
         // saying that the folder is missing.
         fs::create_directory_symlink(root / "loop", root / "loop");
         return root / "loop" / "data";
       }},
      {"a parent where no folder can be made", [](const fs::path&) { return fs::path("/proc/self"); }},
      {"a parent that may not be written (skipped as root: the bits do not stop root)",
       [](const fs::path& root) {
         fs::create_directory(root / "closed");
         chmod((root / "closed").c_str(), 0500);
         // The empty path makes the loop leave out the child, while the clean-up below still runs.
         return geteuid() == 0 ? fs::path() : root / "closed";
       }},
      {"an ancestor that may not be searched (skipped as root)",
       [](const fs::path& root) {
         fs::create_directories(root / "hidden" / "data");
         chmod((root / "hidden").c_str(), 0);
         return geteuid() == 0 ? fs::path() : root / "hidden" / "data";
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    char pattern[] = "/tmp/velt-vyre-paths-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path root = pattern;
    const fs::path data_home = row.prepare(root);
    if (!data_home.empty()) {
      // The child keeps XDG_DATA_HOME to itself and hands back its error output, in which the
      // warning is counted.
      const platform::testing::ChildResult child = platform::testing::run_in_child([&] {
        setenv("XDG_DATA_HOME", data_home.c_str(), 1);
        EmulatorBindings bindings;
        Application app(bindings, AppSetupOptions{});
        const AppDataPaths& paths = testing::ApplicationProbe::paths(app);
        EXPECT_TRUE(paths.dataDirectory.empty() && paths.configurationFile.empty());
        EXPECT_FALSE(app.saveUserConfiguration());
      });
      EXPECT_EQ(child.exit_code, 0) << child.err;
      // Ends at the bracket because the reason that follows differs from row to row.
      const std::string message = "[WARN] The renderer's data folder " + (data_home / "vyre").string() + " cannot be used (";
      const size_t at = child.err.find(message);
      EXPECT_NE(at, std::string::npos) << child.err;
      // The second search starts one character past the first hit, so it finds only a repeat.
      EXPECT_EQ(child.err.find(message, at + 1), std::string::npos) << "reported once\n" << child.err;
    }
    // Most rows have neither folder; the calls then fail without harm. Where one exists, its mode
    // has to be opened up for remove_all.
    chmod((root / "closed").c_str(), 0700);
    chmod((root / "hidden").c_str(), 0700);
    fs::remove_all(root);
  }
}

}  // namespace
}  // namespace Vyre
