/*
 * Drives the save medium through its whole path: a write changes the memory buffer and signals the
 * writer, the writer puts the buffer into the save file in batches, and a stop writes what is
 * still waiting. The game, save type, path, buffer and write count are shared by the whole
 * process, so the scenarios run in child processes. Folder, game id, type and path have to be set
 * before the file is loaded.
 */
#include "recomp/save_medium.h"

#include <gtest/gtest.h>

#include "recomp/game_status.h"
#include "recomp/safe_file.h"
#include "runtime_fixture.h"

namespace {

using namespace recomp;
using recomp::testing::TempFolder;
namespace fs = std::filesystem;

// The save medium of a flash game whose id is "qv.orv.us", under a fresh folder.
void flash_game(const TempFolder& folder) {
  // The load comes last because it fills a buffer sized by the save type from the path set just
  // before it.
  set_config_folder(folder.path());
  request_game_start("qv.orv.us");
  set_save_type(SaveType::Flash);
  set_save_file_path(folder / "saves" / "qv.orv.us.bin");
  load_save_file();
}

TEST(SaveMedium, BufferSizesFollowTheSaveType) {
  // AllowAll gets 0x20000 bytes, the largest size in the table, so offsets valid for one of the
  // other types also fit it.
  for (auto [type, size] : {std::pair{SaveType::None, 0u},
                            {SaveType::Eep4k, 512u},
                            {SaveType::Eep16k, 2048u},
                            {SaveType::Sram, 0x8000u},
                            {SaveType::Flash, 0x20000u},
                            {SaveType::AllowAll, 0x20000u}}) {
    EXPECT_EQ(save_buffer_size(type), size);
  }
}

TEST(SaveMedium, ANewFlashSaveIsAllOnesAndTheFirstWriteCreatesTheFile) {
  // A child process starts with its own write count, so an exact expectation such as 1 holds
  // whatever ran before.
  EXPECT_CHILD_OK([] {
    TempFolder folder;
    set_config_folder(folder.path());
    request_game_start("qv.orv.us");
    set_save_type(SaveType::Flash);
    // Unlike flash_game, this one call derives the path from the folder and game id, fills the
    // buffer and starts the writer.
    init_saving(nullptr);
    const fs::path path = folder / "saves" / "qv.orv.us.bin";
    EXPECT_EQ(save_file_path(), path);
    EXPECT_EQ(save_buffer_copy(), std::vector<uint8_t>(0x20000, 0xFF));
    EXPECT_FALSE(fs::exists(path));
    const uint8_t bytes[3] = {1, 2, 3};
    save_write_ptr(bytes, 0x100, 3);
    // The write is finished by the writer thread, so reading the file without this wait would be a
    // race.
    wait_for_save_file_writes(1);
    // The file holds the complete buffer and not just the changed range: 1, 2, 3 at 0x100 to 0x102
    // and 0xFF elsewhere.
    std::vector<uint8_t> expected(0x20000, 0xFF);
    std::copy(bytes, bytes + 3, expected.begin() + 0x100);
    EXPECT_EQ(read_whole_file(path), expected);
    EXPECT_FALSE(fs::exists(temp_path(path)));
    mark_quit_requested();
    stop_save_writer();
    EXPECT_EQ(save_file_write_count(), 1u);
  });
}

TEST(SaveMedium, ABurstOf200WritesIsWrittenInTwoBatches) {
  EXPECT_CHILD_OK([] {
    TempFolder folder;
    flash_game(folder);
    // The signals are all waiting before the writer starts, so its batches are full.
    for (int i = 0; i < 200; ++i)
      save_clear(static_cast<size_t>(i), 1, static_cast<uint8_t>(i));
    start_save_writer();
    wait_for_save_file_writes(2);
    mark_quit_requested();
    stop_save_writer();
    EXPECT_EQ(save_file_write_count(), 2u);
    const std::vector<uint8_t> file = read_whole_file(save_file_path());
    ASSERT_EQ(file.size(), 0x20000u);
    EXPECT_EQ(file[199], 199);
    EXPECT_EQ(file[200], 0xFF);
  });
}

TEST(SaveMedium, SavesSignalledBeforeQuitAreStillWritten) {
  EXPECT_CHILD_OK([] {
    TempFolder folder;
    flash_game(folder);
    const uint8_t byte = 0x5A;
    save_write_ptr(&byte, 7, 1);
    // The quit is already requested when the writer starts, so the writer has to empty its queue
    // before it leaves.
    mark_quit_requested();
    start_save_writer();
    stop_save_writer();
    EXPECT_EQ(save_file_write_count(), 1u);
    EXPECT_EQ(read_whole_file(save_file_path()).at(7), 0x5A);
  });
}

TEST(SaveMedium, SavesSignalledAfterTheWriterLeftAreWrittenWhenItIsStopped) {
  EXPECT_CHILD_OK([] {
    TempFolder folder;
    flash_game(folder);
    mark_quit_requested();
    start_save_writer();
    // Guest threads keep running after the quit; the writer may already be gone.
    const uint8_t byte = 0x6B;
    save_write_ptr(&byte, 9, 1);
    // Whichever side picks up the late signal, the writer or the stop itself, the file is written
    // once.
    stop_save_writer();
    EXPECT_EQ(read_whole_file(save_file_path()).at(9), 0x6B);
    EXPECT_EQ(save_file_write_count(), 1u);
  });
}

TEST(SaveMedium, AShortFileFillsItsBytesAndALongOneIsCutWithAWarning) {
  EXPECT_CHILD_OK([] {
    TempFolder folder;
    fs::create_directories(folder / "saves");
    const fs::path path = folder / "saves" / "qv.orv.us.bin";
    // The four bytes fill offsets 0 to 3; offset 4 and beyond keep the 0xFF of a new flash save.
    write_whole_file(path, std::vector<uint8_t>{1, 2, 3, 4});
    flash_game(folder);
    std::vector<uint8_t> buffer = save_buffer_copy();
    EXPECT_EQ(buffer[3], 4);
    EXPECT_EQ(buffer[4], 0xFF);
    // 0x20010 is 16 bytes more than the buffer holds, so the tail is dropped from memory only.
    std::vector<uint8_t> long_file(0x20010, 0x11);
    write_whole_file(path, long_file);
    load_save_file();
    buffer = save_buffer_copy();
    EXPECT_EQ(buffer.size(), 0x20000u);
    EXPECT_EQ(buffer.back(), 0x11);
    EXPECT_EQ(read_whole_file(path), long_file);  // left as it was
  });
}

TEST(SaveMedium, AMissingFileIsReadFromItsBackup) {
  EXPECT_CHILD_OK([] {
    TempFolder folder;
    fs::create_directories(folder / "saves");
    write_whole_file(backup_path(folder / "saves" / "qv.orv.us.bin"), std::vector<uint8_t>{9});
    flash_game(folder);
    EXPECT_EQ(save_buffer_copy()[0], 9);
  });
}

TEST(SaveMedium, ChangingTheSaveFileWritesPendingSavesFirst) {
  EXPECT_CHILD_OK([] {
    TempFolder folder;
    flash_game(folder);
    start_save_writer();
    const uint8_t byte = 0x42;
    save_write_ptr(&byte, 0, 1);
    // The pending byte must reach the old file before the path changes, or 0x42 would be lost or
    // land in the new save. The new file does not exist yet, so the buffer starts again at 0xFF.
    change_save_file("m", "n");
    EXPECT_EQ(read_whole_file(folder / "saves" / "qv.orv.us.bin").at(0), 0x42);
    EXPECT_EQ(save_file_path(), folder / "saves" / "m" / "n.bin");
    EXPECT_EQ(save_buffer_copy()[0], 0xFF);
    change_save_file("", "plain");
    EXPECT_EQ(save_file_path(), folder / "saves" / "plain.bin");
    mark_quit_requested();
    stop_save_writer();
  });
}

TEST(SaveMedium, AnUnwritableSaveFileIsReportedAndKeptInTheBuffer) {
  EXPECT_CHILD_OK([] {
    TempFolder folder;
    flash_game(folder);
    fs::create_directories(temp_path(save_file_path()));  // the temporary cannot be opened as a file
    const uint8_t byte = 1;
    save_write_ptr(&byte, 0, 1);
    mark_quit_requested();
    start_save_writer();
    stop_save_writer();
    EXPECT_EQ(save_buffer_copy()[0], 1);
    EXPECT_FALSE(fs::exists(save_file_path()));
  });
}

TEST(SaveMedium, RangesOutsideTheBufferEndTheProcess) {
  const auto result = platform::testing::run_in_child([] {
    TempFolder folder;
    flash_game(folder);
    // 0x1FFFF is the last valid offset, so two bytes from there run one past the end.
    save_clear(0x1FFFF, 2, 0);
  });
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_NE(result.err.find("offset 0x1FFFF, 0x2 bytes, buffer of 0x20000 bytes"), std::string::npos) << result.err;
}

}  // namespace
