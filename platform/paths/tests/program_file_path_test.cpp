// The program file's path is the one the program was started from, also once another
// file took that path or the file was removed.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "platform/testing/child_process.h"
#include "platform/testing/temp_folder.h"

namespace {

namespace fs = std::filesystem;

struct ReplacedRow {
  const char* name;
  bool replaced;  // a new file renamed over the program's (else the program's removed)
};
void PrintTo(const ReplacedRow& row, std::ostream* os) { *os << row.name; }

class ProgramFilePathTest : public ::testing::TestWithParam<ReplacedRow> {};

// The probe, started from a copy in the test's folder, changes its own program file
// while it runs; the kernel's link then reads "<path> (deleted)", the program file's
// path still the path it was started from.
TEST_P(ProgramFilePathTest, IsThePathTheProgramWasStartedFrom) {
  platform::testing::TempFolder folder;
  const fs::path program = fs::canonical(folder.path()) / "probe";
  fs::copy_file(PROGRAM_FILE_PATH_PROBE, program);
  const fs::path replacement = folder.path() / "probe.new";
  std::ofstream(replacement) << "#!/bin/sh\n";
  const std::string argument = GetParam().replaced ? replacement.string() : "-";
  const platform::testing::ChildResult result = platform::testing::run_in_child([&] {
    execl(program.c_str(), program.c_str(), argument.c_str(), static_cast<char*>(nullptr));
    std::_Exit(99);
  });
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.out, program.string() + "\n" + program.string() + " (deleted)\n");
  EXPECT_EQ(fs::exists(program), GetParam().replaced);
}

INSTANTIATE_TEST_SUITE_P(Paths, ProgramFilePathTest,
                         ::testing::Values(ReplacedRow{"RenamedOver", true}, ReplacedRow{"Removed", false}),
                         [](const ::testing::TestParamInfo<ReplacedRow>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
