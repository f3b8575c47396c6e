#include "recomp/save_medium.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <concurrentqueue/blockingconcurrentqueue.h>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/error_report.h"
#include "platform/safe_file.h"
#include "platform/thread.h"
#include "recomp/config_folder.h"
#include "recomp/game_status.h"
#include "recomp/memory.h"

namespace recomp {

namespace fs = std::filesystem;

namespace {

constexpr size_t kBatchLimit = 129;  // signals taken in one batch at most
// A batch stays open while each signal comes this close to the previous ones.
constexpr std::chrono::milliseconds kBatchGap{10};

struct SaveMedium {
  std::mutex mutex;  // the buffer and the path
  std::vector<uint8_t> buffer;
  fs::path path;
  SaveType type = SaveType::None;

  // What the writer answers, counted under wake_mutex: the write signals and flush
  // requests it has not taken yet. It sleeps on `wake` until one of them, or the exit
  // flag, is set.
  std::mutex wake_mutex;
  std::condition_variable wake;
  size_t write_signals = 0;
  size_t flush_requests = 0;
  moodycamel::LightweightSemaphore flush_done;
  std::mutex writer_mutex;  // writer_running, and the writer's start and end
  bool writer_running = false;
  std::thread writer;
  std::atomic<uint64_t> writes{0};
  std::atomic<void (*)()> cycle_hook{nullptr};
  std::atomic<void (*)()> answer_hook{nullptr};
  std::atomic<uint64_t> flush_requests_made{0};
};

// Made once and never destroyed: the writer and the game's threads that save run on
// while the process exits, on whichever thread exit is called. A running writer's
// std::thread destroyed would end the process with std::terminate, and a writer asleep on
// `wake` would hang the condition's destruction; a write under way when the process ends
// leaves the old file or the new one whole (it is written under a temporary name and
// renamed over the file).
SaveMedium& medium() {
  static SaveMedium& instance = *new SaveMedium;
  return instance;
}

// Called with the save mutex held.
void check_range(size_t offset, size_t count, const char* operation) {
  const size_t size = medium().buffer.size();
  if (offset <= size && count <= size - offset)
    return;
  char text[160];
  std::snprintf(text, sizeof text, "Save medium access out of range: offset 0x%zX, 0x%zX bytes, buffer of 0x%zX bytes",
                offset, count, size);
  platform::report_error_message(text);
  platform::exit_with_error_location(operation, 1);
}

// What the load and the writer need to know of a save file or its backup: a regular
// file whose size is the medium's is whole; any other size is damaged.
struct SaveFileState {
  bool regular = false;
  bool whole = false;
  uintmax_t size = 0;
};

SaveFileState save_file_state(const fs::path& path, size_t medium_size) {
  SaveFileState state;
  std::error_code error;
  if (!fs::is_regular_file(path, error))
    return state;
  state.size = fs::file_size(path, error);
  state.regular = !error;
  state.whole = state.regular && state.size == medium_size;
  return state;
}

// What the player is told of a damaged file, and of the one the game goes on from
// (null: the damaged file itself, read as far as it goes).
std::string damaged_save_text(const fs::path& damaged, uintmax_t size, size_t medium_size, const fs::path* used) {
  std::string text = "The save file " + damaged.string() + " is damaged: it holds " + std::to_string(size) +
                     " bytes instead of " + std::to_string(medium_size) + ".\n";
  if (used != nullptr)
    text += "Its backup " + used->string() + " was loaded instead.";
  else
    text += "There is no whole backup, so it was read as far as it goes.";
  return text;
}

void signal_write() {
  SaveMedium& m = medium();
  {
    std::lock_guard lock(m.wake_mutex);
    ++m.write_signals;
  }
  m.wake.notify_one();
}

// Takes every write signal not taken yet.
size_t take_write_signals() {
  SaveMedium& m = medium();
  std::lock_guard lock(m.wake_mutex);
  return std::exchange(m.write_signals, 0);
}

// A write that fails keeps the previous file and its backup, leaves no temporary and
// says what failed and why below the advice.
void write_save_file() {
  SaveMedium& m = medium();
  std::string why;
  bool written = false;
  {
    std::lock_guard lock(m.mutex);
    // A damaged file is never made the backup: the backup keeps the last whole
    // generation, and the file is simply replaced.
    const SaveFileState old_file = save_file_state(m.path, m.buffer.size());
    if (old_file.regular && !old_file.whole)
      written = platform::files::replace_file(m.path, {m.buffer}, &why);
    else
      written = platform::files::write_file_with_backup(m.path, {m.buffer}, &why);
  }
  if (!written) {
    const std::string text =
        "Failed to write to the save file. Check your file permissions and whether the save folder has been moved to "
        "Dropbox or similar, as this can cause issues.\n" +
        why;
    platform::report_error_message(text.c_str());
  }
  m.writes.fetch_add(1);
  m.writes.notify_all();
}

// A flush request is answered only once the file holds every write signalled before
// it: a write that arrived after this cycle's wait ended still belongs to the file
// being left, so it is written here, before change_save_file moves the path.
// The requests answered are the ones taken before the drain: a request that arrives
// during it (its caller may have written again since) waits for the next cycle.
void answer_flush_requests() {
  SaveMedium& m = medium();
  size_t requests = 0, pending = 0;
  {
    std::lock_guard lock(m.wake_mutex);
    requests = std::exchange(m.flush_requests, 0);
    if (requests == 0)
      return;
    pending = std::exchange(m.write_signals, 0);
  }
  if (pending > 0)
    write_save_file();
  m.flush_done.signal(static_cast<ssize_t>(requests));
  if (void (*hook)() = m.answer_hook.load())
    hook();
}

struct WriterBatch {
  size_t signals = 0;  // write signals taken
  bool exiting = false;
};

// Sleeps until there is something to answer, then takes the write signals of one
// batch: all of them once the exit flag is set, else signals while each comes within
// the gap of the previous ones, up to the batch limit.
WriterBatch wait_for_batch() {
  SaveMedium& m = medium();
  WriterBatch batch;
  std::unique_lock lock(m.wake_mutex);
  m.wake.wait(lock, [&] { return m.write_signals > 0 || m.flush_requests > 0 || exit_requested(); });
  batch.exiting = exit_requested();
  if (batch.exiting) {
    // Whatever was signalled before the exit flag was seen is still written.
    batch.signals = std::exchange(m.write_signals, 0);
    return batch;
  }
  while (m.write_signals > 0) {
    const size_t take = std::min(m.write_signals, kBatchLimit - batch.signals);
    batch.signals += take;
    m.write_signals -= take;
    if (batch.signals == kBatchLimit || !m.wake.wait_for(lock, kBatchGap, [&] { return m.write_signals > 0; }))
      break;
  }
  return batch;
}

void writer_loop() {
  SaveMedium& m = medium();
  for (;;) {
    const WriterBatch batch = wait_for_batch();
    if (batch.signals > 0)
      write_save_file();
    if (void (*hook)() = m.cycle_hook.load())
      hook();
    answer_flush_requests();
    if (batch.exiting)
      break;
  }
  std::lock_guard lock(m.writer_mutex);
  m.writer_running = false;
  answer_flush_requests();
}

}  // namespace

size_t save_buffer_size(SaveType type) {
  switch (type) {
    case SaveType::None:
      return 0;
    case SaveType::Eep4k:
      return 512;
    case SaveType::Eep16k:
      return 2048;
    case SaveType::Sram:
      return 0x8000;
    case SaveType::Flash:
    case SaveType::AllowAll:
      return 0x20000;
  }
  return 0;
}

void set_save_type(SaveType type) {
  std::lock_guard lock(medium().mutex);
  medium().type = type;
  medium().buffer.resize(save_buffer_size(type), 0);
}

SaveType current_save_type() {
  std::lock_guard lock(medium().mutex);
  return medium().type;
}

bool save_type_allows_sram() {
  const SaveType type = current_save_type();
  return type == SaveType::Sram || type == SaveType::AllowAll;
}

bool save_type_allows_flash() {
  const SaveType type = current_save_type();
  return type == SaveType::Flash || type == SaveType::AllowAll;
}

void init_saving(uint8_t* /*rdram*/) {
  set_save_file_path(config_folder() / "saves" / (current_game_id() + ".bin"));
  set_save_type(current_save_type());
  load_save_file();
  start_save_writer();
}

void load_save_file() {
  SaveMedium& m = medium();
  std::string damage;
  {
    std::lock_guard lock(m.mutex);
    std::error_code error;
    fs::create_directories(m.path.parent_path(), error);
    if (error) {
      std::fprintf(stderr, "[WARN] Could not create the save folder %s: %s\n", m.path.parent_path().c_str(),
                   error.message().c_str());
    }
    const bool flash = m.type == SaveType::Flash || m.type == SaveType::AllowAll;
    std::fill(m.buffer.begin(), m.buffer.end(), flash ? 0xFF : 0x00);
    if (m.buffer.empty())
      return;
    // A folder (or anything else that is not a file) under the save file's name holds
    // no save: the backup is read instead, and the writes report that they cannot
    // replace it.
    const fs::file_type kind = fs::status(m.path, error).type();
    if (kind != fs::file_type::not_found && kind != fs::file_type::regular && kind != fs::file_type::none) {
      std::fprintf(stderr, "[WARN] The save file %s is not a file; its backup is read instead, if there is one.\n",
                   m.path.c_str());
    }
    const fs::path backup = platform::files::backup_path(m.path);
    const SaveFileState file_state = save_file_state(m.path, m.buffer.size());
    const SaveFileState backup_state = save_file_state(backup, m.buffer.size());
    fs::path source;
    if (file_state.whole) {
      source = m.path;
    } else if (backup_state.whole) {
      // A damaged file gives way to a whole backup; a missing one does so quietly.
      source = backup;
      if (file_state.regular)
        damage = damaged_save_text(m.path, file_state.size, m.buffer.size(), &backup);
    } else if (file_state.regular || backup_state.regular) {
      // No whole generation is left: the damaged bytes are the best there is.
      source = file_state.regular ? m.path : backup;
      damage =
          damaged_save_text(source, file_state.regular ? file_state.size : backup_state.size, m.buffer.size(), nullptr);
    } else {
      return;
    }
    std::ifstream file(source, std::ios::binary);
    file.read(reinterpret_cast<char*>(m.buffer.data()), static_cast<std::streamsize>(m.buffer.size()));
  }
  // Told with the buffer free: the message box waits for the player.
  if (!damage.empty())
    platform::report_error_message(damage.c_str());
}

void start_save_writer() {
  SaveMedium& m = medium();
  std::lock_guard lock(m.writer_mutex);
  if (m.writer.joinable()) {
    platform::report_error_message("The save writer was started twice");
    platform::exit_with_error_location("start_save_writer", 1);
  }
  m.writer_running = true;
  m.writer = platform::start_thread(writer_loop);
}

void wake_save_writer() {
  SaveMedium& m = medium();
  // Taken so that a writer between its look at the exit flag and its sleep is asleep,
  // and so woken, before the notification.
  { std::lock_guard lock(m.wake_mutex); }
  m.wake.notify_one();
}

void stop_save_writer() {
  if (!medium().writer.joinable())
    return;
  wake_save_writer();
  medium().writer.join();
  // Guest threads are not stopped by the quit: what they signalled after the writer's
  // last pass is written here, once.
  if (take_write_signals() > 0)
    write_save_file();
}

void save_read(uint8_t* rdram, uint32_t guest_address, size_t offset, size_t count) {
  std::lock_guard lock(medium().mutex);
  check_range(offset, count, "save_read");
  copy_to_guest(rdram, sign_extend32(guest_address), medium().buffer.data() + offset, count);
}

void save_write(uint8_t* rdram, uint32_t guest_address, size_t offset, size_t count) {
  {
    std::lock_guard lock(medium().mutex);
    check_range(offset, count, "save_write");
    copy_from_guest(rdram, sign_extend32(guest_address), medium().buffer.data() + offset, count);
  }
  signal_write();
}

void save_write_ptr(const uint8_t* source, size_t offset, size_t count) {
  {
    std::lock_guard lock(medium().mutex);
    check_range(offset, count, "save_write_ptr");
    std::copy(source, source + count, medium().buffer.begin() + static_cast<std::ptrdiff_t>(offset));
  }
  signal_write();
}

void save_clear(size_t offset, size_t count, uint8_t value) {
  {
    std::lock_guard lock(medium().mutex);
    check_range(offset, count, "save_clear");
    std::fill_n(medium().buffer.begin() + static_cast<std::ptrdiff_t>(offset), count, value);
  }
  signal_write();
}

void change_save_file(const std::string& subfolder, const std::string& name) {
  SaveMedium& m = medium();
  bool wait = false;
  {
    std::lock_guard lock(m.writer_mutex);
    if (m.writer_running) {
      {
        std::lock_guard wake_lock(m.wake_mutex);
        ++m.flush_requests;
      }
      m.wake.notify_one();
      wait = true;
      m.flush_requests_made.fetch_add(1);
      m.flush_requests_made.notify_all();
    }
  }
  if (wait)
    m.flush_done.wait();
  fs::path path = config_folder() / "saves";
  if (!subfolder.empty())
    path /= subfolder;
  set_save_file_path(path / (name + ".bin"));
  load_save_file();
}

fs::path save_file_path() {
  std::lock_guard lock(medium().mutex);
  return medium().path;
}

void set_save_file_path(const fs::path& path) {
  std::lock_guard lock(medium().mutex);
  medium().path = path;
}

uint64_t save_file_write_count() { return medium().writes.load(); }

void set_save_writer_cycle_hook(void (*hook)()) { medium().cycle_hook.store(hook); }

void set_save_writer_answer_hook(void (*hook)()) { medium().answer_hook.store(hook); }

void wait_for_save_flush_requests(uint64_t count) {
  for (uint64_t seen = medium().flush_requests_made.load(); seen < count; seen = medium().flush_requests_made.load())
    medium().flush_requests_made.wait(seen);
}

void wait_for_save_file_writes(uint64_t count) {
  for (uint64_t seen = medium().writes.load(); seen < count; seen = medium().writes.load())
    medium().writes.wait(seen);
}

std::vector<uint8_t> save_buffer_copy() {
  std::lock_guard lock(medium().mutex);
  return medium().buffer;
}

}  // namespace recomp
