#include "recomp/save_medium.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <optional>
#include <random>
#include <thread>

#include "platform/error_report.h"
#include "platform/safe_file.h"
#include "recomp/game_status.h"
#include "runtime_fixture.h"
#include "save_generations.h"

namespace {

using namespace recomp;
using recomp::testing::generation_bytes;
using recomp::testing::generation_in;
using recomp::testing::TempFolder;
namespace fs = std::filesystem;

// The save medium of a flash game whose id is "qv.orv.us", under a fresh folder.
void flash_game(const TempFolder& folder) {
  set_config_folder(folder.path());
  request_game_start("qv.orv.us");
  set_save_type(SaveType::Flash);
  set_save_file_path(folder / "saves" / "qv.orv.us.bin");
  load_save_file();
}

TEST(SaveMedium, BufferSizesFollowTheSaveType) {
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
  EXPECT_CHILD_OK([] {
    TempFolder folder;
    set_config_folder(folder.path());
    request_game_start("qv.orv.us");
    set_save_type(SaveType::Flash);
    init_saving(nullptr);
    const fs::path path = folder / "saves" / "qv.orv.us.bin";
    EXPECT_EQ(save_file_path(), path);
    EXPECT_EQ(save_buffer_copy(), std::vector<uint8_t>(0x20000, 0xFF));
    EXPECT_FALSE(fs::exists(path));
    const uint8_t bytes[3] = {1, 2, 3};
    save_write_ptr(bytes, 0x100, 3);
    wait_for_save_file_writes(1);
    std::vector<uint8_t> expected(0x20000, 0xFF);
    std::copy(bytes, bytes + 3, expected.begin() + 0x100);
    EXPECT_EQ(read_whole_file(path), expected);
    EXPECT_FALSE(fs::exists(platform::files::temp_path(path)));
    mark_quit_requested();
    stop_save_writer();
    EXPECT_EQ(save_file_write_count(), 1u);
  });
}

// Signals 4 ms apart keep one batch open; the file follows the last of them once 10 ms
// passed without a signal. (When the machine is too busy to keep the spacing, only the
// bounds that hold regardless are checked.)
TEST(SaveMedium, TheFileIsWrittenOnceSignalsPauseFor10Milliseconds) {
  EXPECT_CHILD_OK([] {
    using Clock = std::chrono::steady_clock;
    TempFolder folder;
    flash_game(folder);
    start_save_writer();
    bool spaced = true;
    Clock::time_point last = Clock::now();
    for (uint8_t i = 0; i < 15; ++i) {
      if (i > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
        spaced = spaced && Clock::now() - last < std::chrono::milliseconds(9);
      }
      save_write_ptr(&i, i, 1);
      last = Clock::now();
    }
    wait_for_save_file_writes(1);
    const Clock::duration after_last = Clock::now() - last;
    EXPECT_LT(after_last, std::chrono::seconds(1));
    if (spaced) {
      EXPECT_GE(after_last, std::chrono::milliseconds(10));
      EXPECT_EQ(save_file_write_count(), 1u);
      EXPECT_EQ(read_whole_file(save_file_path()).at(14), 14);
    }
    mark_quit_requested();
    stop_save_writer();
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
    stop_save_writer();
    EXPECT_EQ(read_whole_file(save_file_path()).at(9), 0x6B);
    EXPECT_EQ(save_file_write_count(), 1u);
  });
}

// A damaged file with no whole backup is the best there is: its bytes are read as far
// as they go, the player is told, and the file is left as it was.
TEST(SaveMedium, ADamagedFileWithNoWholeBackupIsReadAsFarAsItGoes) {
  EXPECT_CHILD_OK([] {
    TempFolder folder;
    fs::create_directories(folder / "saves");
    const fs::path path = folder / "saves" / "qv.orv.us.bin";
    std::vector<std::string> told;
    static std::vector<std::string>* messages = &told;
    platform::set_error_message_handler([](const char* text) { messages->push_back(text); });
    write_whole_file(path, std::vector<uint8_t>{1, 2, 3, 4});
    flash_game(folder);
    std::vector<uint8_t> buffer = save_buffer_copy();
    EXPECT_EQ(buffer[3], 4);
    EXPECT_EQ(buffer[4], 0xFF);
    std::vector<uint8_t> long_file(0x20010, 0x11);
    write_whole_file(path, long_file);
    write_whole_file(platform::files::backup_path(path), std::vector<uint8_t>(7, 0x22));  // damaged as well
    load_save_file();
    buffer = save_buffer_copy();
    EXPECT_EQ(buffer.size(), 0x20000u);
    EXPECT_EQ(buffer.back(), 0x11);
    EXPECT_EQ(read_whole_file(path), long_file);  // left as it was
    const std::string no_backup = "There is no whole backup, so it was read as far as it goes.";
    EXPECT_EQ(
        told,
        (std::vector<std::string>{
            "The save file " + path.string() + " is damaged: it holds 4 bytes instead of 131072.\n" + no_backup,
            "The save file " + path.string() + " is damaged: it holds 131088 bytes instead of 131072.\n" + no_backup}));
  });
}

// The file cut or grown to any size while its backup is whole: the backup is loaded,
// the player is told which file was damaged and which was used, and the next write
// replaces the damaged file without making it the backup, so the last whole generation
// is still there after it.
TEST(SaveMedium, ADamagedFileOfAnySizeGivesWayToAWholeBackupAndIsNeverRotatedIntoIt) {
  for (const size_t size :
       {size_t{0}, size_t{1}, size_t{4}, size_t{0x10000}, size_t{0x1FFFF}, size_t{0x20001}, size_t{0x40000}}) {
    SCOPED_TRACE(size);
    TempFolder folder;
    EXPECT_CHILD_OK([&] {
      fs::create_directories(folder / "saves");
      const fs::path path = folder / "saves" / "qv.orv.us.bin";
      std::vector<uint8_t> damaged(0x20000, 0xB2);
      damaged.resize(size, 0xB2);
      write_whole_file(path, damaged);
      write_whole_file(platform::files::backup_path(path), std::vector<uint8_t>(0x20000, 0xA1));
      std::vector<std::string> told;
      static std::vector<std::string>* messages = &told;
      platform::set_error_message_handler([](const char* text) { messages->push_back(text); });
      flash_game(folder);
      EXPECT_EQ(save_buffer_copy(), std::vector<uint8_t>(0x20000, 0xA1));
      EXPECT_EQ(told, std::vector<std::string>{"The save file " + path.string() + " is damaged: it holds " +
                                               std::to_string(size) + " bytes instead of 131072.\nIts backup " +
                                               platform::files::backup_path(path).string() + " was loaded instead."});
      const uint64_t writes = save_file_write_count();
      start_save_writer();
      const std::vector<uint8_t> next(0x20000, 0xC3);
      save_write_ptr(next.data(), 0, next.size());
      wait_for_save_file_writes(writes + 1);
      EXPECT_EQ(read_whole_file(path), next);
      EXPECT_EQ(read_whole_file(platform::files::backup_path(path)), std::vector<uint8_t>(0x20000, 0xA1));
      // The file is whole again: the write after it keeps it as the backup.
      const std::vector<uint8_t> last(0x20000, 0xD4);
      save_write_ptr(last.data(), 0, last.size());
      wait_for_save_file_writes(writes + 2);
      EXPECT_EQ(read_whole_file(path), last);
      EXPECT_EQ(read_whole_file(platform::files::backup_path(path)), next);
      mark_quit_requested();
      stop_save_writer();
    });
  }
}

TEST(SaveMedium, AMissingFileIsReadFromItsBackup) {
  EXPECT_CHILD_OK([] {
    TempFolder folder;
    fs::create_directories(folder / "saves");
    write_whole_file(platform::files::backup_path(folder / "saves" / "qv.orv.us.bin"), std::vector<uint8_t>{9});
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

// The writer is woken by a first write, and a second write and a change of file
// arrive after its wait ended and before it looks for flush requests.
std::atomic<int> pause_state{0};  // 1: the next cycle pauses; 2: it has
void pause_once() {
  int armed = 1;
  if (!pause_state.compare_exchange_strong(armed, 2))
    return;
  pause_state.notify_all();
  // The test's write comes before its change of file, which asks for the one flush.
  wait_for_save_flush_requests(1);
}

TEST(SaveMedium, TheLastWriteBeforeAChangeOfFileReachesTheOldFile) {
  EXPECT_CHILD_OK([] {
    TempFolder folder;
    flash_game(folder);
    set_save_writer_cycle_hook(pause_once);
    start_save_writer();
    pause_state = 1;
    const uint8_t first = 0x41;
    save_write_ptr(&first, 4, 1);
    pause_state.wait(1);
    const uint8_t byte = 0x42;
    save_write_ptr(&byte, 5, 1);
    change_save_file("m", "n");
    const std::vector<uint8_t> old_file = read_whole_file(folder / "saves" / "qv.orv.us.bin");
    ASSERT_EQ(old_file.size(), 0x20000u);
    EXPECT_EQ(old_file[4], 0x41);
    EXPECT_EQ(old_file[5], 0x42);
    EXPECT_EQ(save_buffer_copy()[5], 0xFF);
    mark_quit_requested();
    stop_save_writer();
    EXPECT_FALSE(fs::exists(folder / "saves" / "m" / "n.bin")) << "the old file's write went to the new file";
  });
}

// The writer's cycles, and those among them that had nothing to answer: no write since
// the previous cycle, no flush asked for since then and no exit flag.
struct IdleWriterCycles {
  std::atomic<uint64_t> cycles{0};
  std::atomic<uint64_t> empty{0};
  std::atomic<uint64_t> flushes_asked{0};  // counted by the test before each change of file
  uint64_t writes_seen = 0, flushes_seen = 0;
};
IdleWriterCycles idle_writer;
void count_idle_writer_cycle() {
  const uint64_t writes = save_file_write_count(), flushes = idle_writer.flushes_asked.load();
  if (writes == idle_writer.writes_seen && flushes == idle_writer.flushes_seen && !exit_requested())
    idle_writer.empty.fetch_add(1);
  idle_writer.writes_seen = writes;
  idle_writer.flushes_seen = flushes;
  idle_writer.cycles.fetch_add(1);
  idle_writer.cycles.notify_all();
}
void wait_for_idle_writer_cycles(uint64_t count) {
  for (uint64_t seen = idle_writer.cycles.load(); seen < count; seen = idle_writer.cycles.load())
    idle_writer.cycles.wait(seen);
}

// Between the things it must answer the writer sleeps: a write, a change of file and
// the quit each take exactly one cycle, the quit wakes it before it is stopped, and no
// cycle found nothing to do.
TEST(SaveMedium, AnIdleWriterCyclesOnlyForWhatItMustAnswer) {
  EXPECT_CHILD_OK([] {
    TempFolder folder;
    flash_game(folder);
    set_save_writer_cycle_hook(count_idle_writer_cycle);
    start_save_writer();
    const uint8_t first = 0x31, second = 0x32;
    save_write_ptr(&first, 0, 1);
    wait_for_save_file_writes(1);
    wait_for_idle_writer_cycles(1);
    EXPECT_EQ(read_whole_file(save_file_path()).at(0), 0x31);
    EXPECT_EQ(idle_writer.cycles.load(), 1u);
    idle_writer.flushes_asked.fetch_add(1);
    change_save_file("", "next");  // answered after its cycle's hook
    EXPECT_EQ(idle_writer.cycles.load(), 2u);
    save_write_ptr(&second, 1, 1);
    wait_for_save_file_writes(2);
    wait_for_idle_writer_cycles(3);
    EXPECT_EQ(idle_writer.cycles.load(), 3u);
    EXPECT_EQ(read_whole_file(folder / "saves" / "next.bin").at(1), 0x32);
    mark_quit_requested();
    wake_save_writer();
    wait_for_idle_writer_cycles(4);  // the writer's last cycle, before it is stopped
    stop_save_writer();
    EXPECT_EQ(idle_writer.cycles.load(), 4u);
    EXPECT_EQ(idle_writer.empty.load(), 0u);
    EXPECT_EQ(save_file_write_count(), 2u);
  });
}

// A writer asleep with nothing ever written (a change of file was all it answered) is
// woken by the stop and leaves without writing.
TEST(SaveMedium, StoppingASleepingWriterThatNeverWroteReturnsWithoutAFile) {
  TempFolder folder;
  const platform::testing::ChildResult child = platform::testing::run_in_child(
      [&] {
        flash_game(folder);
        start_save_writer();
        change_save_file("", "other");
        mark_quit_requested();
        stop_save_writer();
        EXPECT_EQ(save_file_write_count(), 0u);
      },
      std::chrono::seconds(120));
  EXPECT_FALSE(child.timed_out) << "the writer slept through its stop";
  EXPECT_EQ(child.exit_code, 0) << child.out << child.err;
  EXPECT_FALSE(fs::exists(folder / "saves" / "qv.orv.us.bin"));
  EXPECT_FALSE(fs::exists(folder / "saves" / "other.bin"));
}

// Rounds of a write and a change of file with no wait between: every write is in the
// file that was current when it was made.
TEST(SaveMedium, EveryWriteBeforeAChangeOfFileIsInItsFile) {
  EXPECT_CHILD_OK([] {
    TempFolder folder;
    flash_game(folder);
    set_save_type(SaveType::Eep4k);
    start_save_writer();
    constexpr int kRounds = 300;
    for (int round = 0; round < kRounds; ++round) {
      const uint8_t value = static_cast<uint8_t>(round % 250 + 1);
      save_write_ptr(&value, static_cast<size_t>(round % 512), 1);
      change_save_file("rounds", std::to_string(round));
    }
    mark_quit_requested();
    stop_save_writer();
    for (int round = 1; round < kRounds; ++round) {
      const std::vector<uint8_t> file =
          read_whole_file(folder / "saves" / "rounds" / (std::to_string(round - 1) + ".bin"));
      ASSERT_EQ(file.size(), 512u) << "round " << round;
      EXPECT_EQ(file[static_cast<size_t>(round % 512)], round % 250 + 1) << "round " << round;
    }
  });
}

// The writer's first answer is held until the caller it woke has written again and
// asked for the next flush: that request came after the drain and must wait for its
// own write.
std::atomic<int> answers{0};
void hold_first_answer() {
  if (answers.fetch_add(1) == 0)
    wait_for_save_flush_requests(2);
}

TEST(SaveMedium, AFlushAskedForAfterADrainWaitsForItsOwnWrite) {
  EXPECT_CHILD_OK([] {
    TempFolder folder;
    flash_game(folder);
    set_save_writer_answer_hook(hold_first_answer);
    start_save_writer();
    const uint8_t first = 0x11, second = 0x22;
    save_write_ptr(&first, 0, 1);
    change_save_file("", "one");
    save_write_ptr(&second, 1, 1);
    change_save_file("", "two");
    const std::vector<uint8_t> one = read_whole_file(folder / "saves" / "one.bin");
    ASSERT_EQ(one.size(), 0x20000u) << "the second change was answered before its write";
    EXPECT_EQ(one[1], 0x22);
    EXPECT_EQ(read_whole_file(folder / "saves" / "qv.orv.us.bin").at(0), 0x11);
    mark_quit_requested();
    stop_save_writer();
    EXPECT_FALSE(fs::exists(folder / "saves" / "two.bin"));
  });
}

// A save file that cannot be written is reported with what failed and why, each time;
// the buffer keeps the game's bytes, whatever held the name stays and no temporary is
// left behind.
TEST(SaveMedium, AnUnwritableSaveFileIsReportedAndKeptInTheBuffer) {
  const std::string advice =
      "Failed to write to the save file. Check your file permissions and whether the save folder has been moved to "
      "Dropbox or similar, as this can cause issues.\n";
  {
    TempFolder folder;
    const fs::path path = folder / "saves" / "qv.orv.us.bin";
    const platform::testing::ChildResult child = platform::testing::run_in_child([&] {
      flash_game(folder);
      fs::create_directories(platform::files::temp_path(save_file_path()));  // the temporary cannot be opened as a file
      const uint8_t byte = 1;
      save_write_ptr(&byte, 0, 1);
      save_write_ptr(&byte, 1, 1);
      start_save_writer();
      wait_for_save_file_writes(1);
      save_write_ptr(&byte, 2, 1);  // each failing write is reported again
      wait_for_save_file_writes(2);
      mark_quit_requested();
      stop_save_writer();
      EXPECT_EQ(save_buffer_copy()[0], 1);
      EXPECT_EQ(save_buffer_copy()[2], 1);
      EXPECT_FALSE(fs::exists(save_file_path()));
    });
    const std::string reason = "Could not create " + platform::files::temp_path(path).string() + ": Is a directory\n";
    EXPECT_EQ(child.exit_code, 0) << child.err;
    EXPECT_EQ(child.err, advice + reason + advice + reason);
  }
  {
    // The save file's name is taken by a folder: its backup is read, and the finished
    // temporary cannot replace the folder.
    TempFolder folder;
    const fs::path path = folder / "saves" / "qv.orv.us.bin";
    fs::create_directories(path / "inside");
    write_whole_file(platform::files::backup_path(path), std::vector<uint8_t>(0x20000, 0x5A));
    const platform::testing::ChildResult child = platform::testing::run_in_child([&] {
      flash_game(folder);
      const uint8_t byte = 1;
      save_write_ptr(&byte, 0, 1);
      EXPECT_EQ(save_buffer_copy()[1], 0x5A);
      start_save_writer();
      wait_for_save_file_writes(1);
      mark_quit_requested();
      stop_save_writer();
    });
    EXPECT_EQ(child.exit_code, 0) << child.err;
    EXPECT_EQ(child.err.rfind("[WARN] The save file " + path.string() + " is not a file; its backup is read", 0), 0u)
        << child.err;
    EXPECT_NE(child.err.find(advice + "Could not "), std::string::npos) << child.err;
    EXPECT_NE(child.err.find(path.string() + ": "), std::string::npos) << child.err;
    EXPECT_TRUE(fs::is_directory(path / "inside"));
    EXPECT_FALSE(fs::exists(platform::files::temp_path(path)));
  }
  {
    // A file where the saves folder should be: the game starts with an empty save.
    TempFolder folder;
    write_whole_file(folder / "saves", std::vector<uint8_t>{7});
    const platform::testing::ChildResult child = platform::testing::run_in_child([&] {
      flash_game(folder);
      EXPECT_EQ(save_buffer_copy(), std::vector<uint8_t>(0x20000, 0xFF));
    });
    EXPECT_EQ(child.exit_code, 0) << child.err;
    EXPECT_EQ(child.err.rfind("[WARN] Could not create the save folder " + (folder / "saves").string() + ": ", 0), 0u)
        << child.err;
    EXPECT_EQ(read_whole_file(folder / "saves"), std::vector<uint8_t>{7});
  }
}

// A machine that stops while the game saves: a child whose game writes its whole save
// again and again, each time with other bytes, is killed at random moments; the save
// file, and its backup, always hold one whole generation.
TEST(SaveMedium, KillsDuringWritesLeaveAWholeFile) {
  TempFolder folder;
  const fs::path path = folder / "saves" / "qv.orv.us.bin";
  fs::create_directories(path.parent_path());
  write_whole_file(path, std::vector<uint8_t>(0x20000, 0xAA));
  platform::testing::kill_at_random_moments(
      12, 0x5A7E, std::chrono::milliseconds(5), std::chrono::milliseconds(150),
      [&] {
        flash_game(folder);
        start_save_writer();
        for (uint64_t generation = 1;; ++generation) {
          const std::vector<uint8_t> bytes(0x20000, static_cast<uint8_t>(generation));
          save_write_ptr(bytes.data(), 0, bytes.size());
          wait_for_save_file_writes(generation);
        }
      },
      [&](int round) {
        ASSERT_TRUE(fs::exists(path)) << "round " << round;
        for (const fs::path& file : {path, platform::files::backup_path(path)}) {
          if (!fs::exists(file))
            continue;
          const std::vector<uint8_t> bytes = read_whole_file(file);
          ASSERT_EQ(bytes.size(), 0x20000u) << "round " << round << " " << file;
          EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [&](uint8_t b) { return b == bytes[0]; }))
              << "round " << round << " " << file;
        }
      });
}

// A machine that stops while the game saves, and a disk that then damages the save
// file: each round a child loads the save and writes newer generations until it is
// killed at a random moment; then the file is often cut or grown to another size. The
// backup is always whole, no generation older than the last whole one is ever all that
// is left, and a start loads the last whole generation.
TEST(SaveMedium, KillsAndDamagedFilesNeverLoseTheLastWholeGeneration) {
  TempFolder folder;
  const fs::path path = folder / "saves" / "qv.orv.us.bin";
  fs::create_directories(path.parent_path());
  write_whole_file(path, generation_bytes(1));
  uint32_t last_whole = 1;  // the newest generation the files hold whole
  std::mt19937 random(0xDA3A);
  const size_t sizes[] = {0, 1, 4, 0x1000, 0x1FFFF, 0x20001, 0x30000};
  // A start that is not killed: the generation it loads.
  const auto loaded_generation = [&] {
    const platform::testing::ChildResult child = platform::testing::run_in_child([&] {
      flash_game(folder);
      const std::vector<uint8_t> loaded = save_buffer_copy();
      std::printf("%u", uint32_t{loaded[0]} << 24 | uint32_t{loaded[1]} << 16 | uint32_t{loaded[2]} << 8 | loaded[3]);
    });
    EXPECT_EQ(child.exit_code, 0) << child.err;
    return child.out;
  };
  platform::testing::kill_at_random_moments(
      16, 0x5AFE, std::chrono::milliseconds(5), std::chrono::milliseconds(150),
      [&] {
        flash_game(folder);
        const std::vector<uint8_t> loaded = save_buffer_copy();
        uint32_t g = uint32_t{loaded[0]} << 24 | uint32_t{loaded[1]} << 16 | uint32_t{loaded[2]} << 8 | loaded[3];
        start_save_writer();
        for (uint64_t writes = 1;; ++writes) {
          const std::vector<uint8_t> bytes = generation_bytes(++g);
          save_write_ptr(bytes.data(), 0, bytes.size());
          wait_for_save_file_writes(writes);
        }
      },
      [&](int round) {
        const std::optional<uint32_t> file = generation_in(path),
                                      backup = generation_in(platform::files::backup_path(path));
        if (fs::exists(platform::files::backup_path(path))) {
          ASSERT_TRUE(backup.has_value()) << "round " << round << ": the backup is not a whole save";
        }
        ASSERT_TRUE(file || backup) << "round " << round << ": no whole save is left";
        const uint32_t newest = std::max(file.value_or(0), backup.value_or(0));
        ASSERT_GE(newest, last_whole) << "round " << round;
        last_whole = newest;
        // Damage the file when a whole backup can stand in for it.
        if (file && backup && random() % 4 != 0) {
          fs::resize_file(path, sizes[random() % std::size(sizes)]);
          last_whole = *backup;
        }
        EXPECT_EQ(loaded_generation(), std::to_string(last_whole)) << "round " << round;
      });
}

TEST(SaveMedium, RangesOutsideTheBufferEndTheProcess) {
  TempFolder folder;  // the child ends without running destructors
  const auto result = platform::testing::run_in_child([&] {
    flash_game(folder);
    save_clear(0x1FFFF, 2, 0);
  });
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_NE(result.err.find("offset 0x1FFFF, 0x2 bytes, buffer of 0x20000 bytes"), std::string::npos) << result.err;
}

}  // namespace
