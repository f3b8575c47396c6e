// A process that calls exit() ends with its status, whichever thread calls it and
// whatever the runtime's threads are doing then: the save writer writing the game's
// saves, a guest thread transferring from the cartridge and the save medium. The threads
// that do not call it run on while the exit destroys the statics of the process, and the
// save file they leave is whole.

#include <malloc.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/safe_file.h"
#include "platform/testing/eventually.h"
#include "platform/testing/exit_scene.h"
#include "platform/testing/exit_tail.h"
#include "recomp/game_status.h"
#include "recomp/pi.h"
#include "recomp/save_medium.h"
#include "runtime_fixture.h"
#include "save_generations.h"

namespace {

using namespace recomp;
using namespace recomp::testing;
namespace fs = std::filesystem;

// The thread that calls exit: the main thread, the game's thread right after it saved (its
// write under way), the save writer once it wrote a save, or the guest thread that
// transfers, after a transfer.
enum class Caller { kMain, kGameThread, kWriter, kTransferThread };

// What runs as exit is called.
enum Running : unsigned {
  kWriter = 1,     // the save writer writes each save the game's thread makes, one after another
  kTransfers = 2,  // a guest thread reads the cartridge and the save medium, transfer after transfer
};

struct Row : platform::testing::ExitRow {
  Caller caller;
  unsigned running;
};

// Each row holds the threads where an exit that destroyed what they use would crash the
// process: the writer's std::thread, destroyed running, ends it with std::terminate, and a
// transfer from a cartridge image or a save buffer that was freed faults. The exit's tail
// holds the exit until the threads that go on have taken their steps past the destroyed
// statics.
constexpr Row kRows[] = {
    {{"MainThreadWhileTheWriterWrites", 51}, Caller::kMain, kWriter},
    {{"MainThreadWhileAGuestThreadTransfers", 52}, Caller::kMain, kTransfers},
    {{"GameThreadWithItsSaveUnderWay", 53}, Caller::kGameThread, kWriter | kTransfers},
    {{"WriterOnceItWroteASave", 54}, Caller::kWriter, kWriter | kTransfers},
    {{"GuestThreadAfterATransfer", 55}, Caller::kTransferThread, kWriter | kTransfers},
};

constexpr const char* kGameId = "exit.test";
constexpr uint32_t kImageBytes = 0x100000;
constexpr uint32_t kTransferBytes = 0x1000;
constexpr uint32_t kTransferAddress = 0x80300000;

// What the row's threads share. Each is destroyed trivially, so every thread reads it
// to the process's end.
Row row{};
std::atomic<uint32_t> saved{1};      // the last generation the game's thread saved
std::atomic<uint64_t> transfers{0};  // the guest thread's transfers done
std::atomic<bool> writer_exits{false};

bool runs(unsigned what) { return (row.running & what) != 0; }

platform::testing::ExitTail exit_tail __attribute__((init_priority(101)));

// Once every static has gone: the writer writes two more saves (only the one under way,
// when the game's thread saved no more), and the transferring thread makes two more
// transfers.
void step_on_after_the_statics() {
  const uint64_t written = save_file_write_count();
  const uint64_t transferred = transfers.load();
  platform::testing::hold_the_exit_until([&] {
    const bool wrote_on = !runs(kWriter) || row.caller == Caller::kWriter ||
                          save_file_write_count() >= (row.caller == Caller::kGameThread ? saved.load() : written + 2);
    const bool transferred_on =
        !runs(kTransfers) || row.caller == Caller::kTransferThread || transfers.load() >= transferred + 2;
    return wrote_on && transferred_on;
  });
}

[[noreturn]] void exit_with_the_rows_status() { std::exit(row.status); }

void exit_in_the_writer() {
  if (writer_exits.load())
    exit_with_the_rows_status();
}

// The game saves one whole generation after another, each once the one before is on the
// disk: generation g is the writer's write g.
void game_thread() {
  for (uint32_t generation = 2;; ++generation) {
    const std::vector<uint8_t> bytes = generation_bytes(generation);
    save_write_ptr(bytes.data(), 0, bytes.size());
    saved = generation;
    if (row.caller == Caller::kGameThread && transfers.load() > 0)
      exit_with_the_rows_status();
    wait_for_save_file_writes(generation);
  }
}

// A guest thread's transfers: from the cartridge, then from the save medium.
void transfer_thread() {
  uint8_t* rdram = test_rdram();
  for (;;) {
    pi_transfer(rdram, kTransferAddress, kRomWindowStart, kTransferBytes, 0);
    pi_transfer(rdram, kTransferAddress, kSramWindowStart, kTransferBytes, 0);
    transfers.fetch_add(1);
    if (row.caller == Caller::kTransferThread && (!runs(kWriter) || save_file_write_count() > 0))
      exit_with_the_rows_status();
  }
}

// The scene the row asks for is set: each thread it runs has begun its work.
bool scene_set() {
  return (!runs(kWriter) || save_file_write_count() > 0) && (!runs(kTransfers) || transfers.load() > 0);
}

void run_row(const fs::path& folder) {
  // The cartridge image and the save buffer are each a mapping of their own, which the
  // system takes back once they are freed: a transfer from a destroyed one faults at once.
  mallopt(M_MMAP_THRESHOLD, 64 * 1024);
  exit_tail.arm(step_on_after_the_statics);
  set_config_folder(folder);
  const std::vector<uint8_t> image = make_image(kImageBytes);
  register_game(make_game(kGameId, image));
  write_whole_file(installed_rom_path(kGameId), image);
  if (!load_stored_rom(kGameId))
    platform::testing::scene_never_set();
  request_game_start(kGameId);
  set_save_type(SaveType::AllowAll);
  set_save_file_path(folder / "saves" / (std::string(kGameId) + ".bin"));
  load_save_file();
  if (runs(kWriter)) {
    // The first generation is on the disk before the game goes on: every exit finds a file.
    const std::vector<uint8_t> first = generation_bytes(1);
    save_write_ptr(first.data(), 0, first.size());
    set_save_writer_cycle_hook(exit_in_the_writer);
    start_save_writer();
    wait_for_save_file_writes(1);
    std::thread(game_thread).detach();
  }
  if (runs(kTransfers))
    std::thread(transfer_thread).detach();
  if (!platform::testing::eventually(scene_set))
    platform::testing::scene_never_set();
  if (row.caller == Caller::kMain)
    exit_with_the_rows_status();
  if (row.caller == Caller::kWriter)
    writer_exits = true;
  // The process ends on the row's thread.
  platform::testing::park_until_the_exit();
}

class ExitFromAnyThread : public ::testing::TestWithParam<Row> {};

TEST_P(ExitFromAnyThread, EndsTheProcessWithItsStatusAndAWholeSave) {
  row = GetParam();
  const TempFolder folder;  // the child ends without running destructors
  ASSERT_NO_FATAL_FAILURE(
      platform::testing::run_exit_scene([&] { run_row(folder.path()); }, row.status, "the scene was never set"));
  if (runs(kWriter)) {
    // The old save or the new one, whole, whatever the writer was doing as the process
    // ended; its backup too, when there is one.
    const fs::path path = folder / "saves" / (std::string(kGameId) + ".bin");
    EXPECT_TRUE(generation_in(path).has_value()) << "the save file is not one whole save";
    if (fs::exists(platform::files::backup_path(path))) {
      EXPECT_TRUE(generation_in(platform::files::backup_path(path)).has_value()) << "the backup is not one whole save";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(ProcessExit, ExitFromAnyThread, ::testing::ValuesIn(kRows), platform::testing::ExitRowName());

}  // namespace
