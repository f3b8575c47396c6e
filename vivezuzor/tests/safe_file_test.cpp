/*
 * Checks the replace-by-temporary way of saving against real files, with a folder of its own for
 * each test. New content goes into a temporary, the stream is closed, and finalize_temp then
 * leaves the new text under the real name and the previous one under the backup name. The last
 * test covers the reading side, which turns to that backup once the main file is gone.
 */
#include "recomp/safe_file.h"

#include <gtest/gtest.h>

#include "runtime_fixture.h"

namespace {

using namespace recomp;
using recomp::testing::TempFolder;
namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a missing file and an empty one look
// alike here; tests that care ask fs::exists as well.
std::string read_text(const fs::path& path) {
  std::ifstream file(path);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

bool write_safely(const fs::path& path, const std::string& text) {
  std::ofstream file = open_temp_for_write(path, std::ios::binary);
  if (!file.is_open())
    return false;
  file << text;
  // Closing flushes the buffered text into the temporary; finalizing earlier could put a shortened
  // file in place.
  file.close();
  return finalize_temp(path);
}

TEST(SafeFile, FirstWriteMakesNoBackupAndSecondKeepsThePrevious) {
  TempFolder folder;
  const fs::path path = folder / "save.bin";
  ASSERT_TRUE(write_safely(path, "first"));
  EXPECT_EQ(read_text(path), "first");
  EXPECT_FALSE(fs::exists(backup_path(path)));
  EXPECT_FALSE(fs::exists(temp_path(path)));

  ASSERT_TRUE(write_safely(path, "second"));
  EXPECT_EQ(read_text(path), "second");
  EXPECT_EQ(read_text(backup_path(path)), "first");
  EXPECT_FALSE(fs::exists(temp_path(path)));
  EXPECT_EQ(temp_path(path).filename(), "save.bin.temp");
  EXPECT_EQ(backup_path(path).filename(), "save.bin.bak");
}

TEST(SafeFile, ANewFileReplacesTheOldOneWhole) {
  // The old file is replaced by a rename, so a reader holding it open keeps reading
  // the complete old content while the new one is put in place.
  TempFolder folder;
  const fs::path path = folder / "save.bin";
  ASSERT_TRUE(write_safely(path, std::string(4096, 'a')));
  // Opened before the second write, so a save that truncated the file in place would show up below
  // as short or changed content.
  std::ifstream reader(path, std::ios::binary);
  ASSERT_TRUE(write_safely(path, "b"));
  const std::string old_content(std::istreambuf_iterator<char>(reader), {});
  EXPECT_EQ(old_content, std::string(4096, 'a'));
  EXPECT_EQ(read_text(path), "b");
}

TEST(SafeFile, AFailedFinalizeKeepsTheTemporaryAndTheFile) {
  TempFolder folder;
  const fs::path path = folder / "save.bin";
  fs::create_directory(path);  // a folder cannot be backed up or replaced by a file
  std::ofstream file = open_temp_for_write(path, std::ios::binary);
  file << "new";
  file.close();
  EXPECT_FALSE(finalize_temp(path));
  EXPECT_EQ(read_text(temp_path(path)), "new");
  EXPECT_TRUE(fs::is_directory(path));
}

TEST(SafeFile, ReadersFallBackToTheBackup) {
  TempFolder folder;
  const fs::path path = folder / "mods.json";
  ASSERT_TRUE(write_safely(path, "one"));
  ASSERT_TRUE(write_safely(path, "two"));
  // Now only the backup is left, holding "one", so the fallback yields the older text and not
  // "two".
  fs::remove(path);
  std::ifstream fallback = open_with_backup_fallback(path, std::ios::binary);
  ASSERT_TRUE(fallback.is_open());
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(fallback), {}), "one");
  std::ifstream backup = open_backup(path, std::ios::binary);
  EXPECT_TRUE(backup.is_open());
  fs::remove(backup_path(path));
  EXPECT_FALSE(open_with_backup_fallback(path, std::ios::binary).is_open());
}

}  // namespace
