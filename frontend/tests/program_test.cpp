// The program itself, started from a copy in a fresh folder, with no display.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/testing/child_process.h"
#include "platform/testing/temp_folder.h"

namespace {

namespace fs = std::filesystem;

platform::testing::ChildResult run_program_copy(const fs::path& folder) {
  const fs::path program = folder / "TarvoloVelt";
  fs::copy_file(VELT_PROGRAM, program);
  return platform::testing::run_in_child([&] {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    // Started from elsewhere: the user folder still goes beside the program.
    fs::current_path("/");
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    std::_Exit(99);
  });
}

TEST(Program, WithoutARomOrADisplayTheGateSaysSoAndEndsWithOne) {
  platform::testing::TempFolder folder;
  const auto result = run_program_copy(folder.path());
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_NE(result.err.find("Tarvolo Velt needs your legally dumped Tarvolo (U) ROM"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("no display is available"), std::string::npos) << result.err;
  EXPECT_TRUE(fs::is_directory(folder.path() / "user"));
  // Nothing is written before a ROM is installed.
  EXPECT_TRUE(fs::is_empty(folder.path() / "user"));
}

TEST(Program, AUserFolderThatCannotBeMadeIsReportedWithItsPath) {
  platform::testing::TempFolder folder;
  std::ofstream(folder.path() / "user") << "a file, not a folder";
  const auto result = run_program_copy(folder.path());
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_NE(
      result.err.find("Tarvolo Velt could not create its user folder " + (folder.path() / "user").string() + ": "),
      std::string::npos)
      << result.err;
}

}  // namespace
