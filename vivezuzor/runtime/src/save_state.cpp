#include "recomp/save_state.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/safe_file.h"
#include "platform/thread.h"
#include "recomp/game_status.h"
#include "recomp/memory.h"
#include "recomp/overlays.h"

namespace recomp {

namespace fs = std::filesystem;

namespace {

constexpr char kMagic[16] = "QVVTSTATE";
constexpr size_t kHeaderSize = 32;
// The header's last word says that a trailer follows the image (every state this build
// writes has one), so that a state cut right after the image is no state at all
// rather than one of the form without a trailer, whose word is 0.
constexpr size_t kTrailerFlagOffset = 28;
constexpr uint32_t kTrailerFollows = 1;

// After the image: the code sections that were loaded and the mapped-range table, so
// that a state taken in another room brings back that room's functions. A loaded
// section is named by its registration number (its number in the game's table), which
// stays the same whichever rows the start-up binding could bind, with its link address
// and cartridge range, so that a state from another build loads only where that build
// placed the same code at the same addresses.
//
// Version 4: magic, version, record count, then per record {load address, number, link
// address, cartridge start, size}, then the mapped ranges, then the OS services' block
// (StateServices::host_records): its length in bytes and its bytes. Version 3 (still
// read) ended with the ranges; version 2 (still read) had the table's section count
// before the record count and no cartridge range.
constexpr char kTrailerMagic[8] = {'Q', 'V', 'V', 'T', 'C', 'O', 'D', 'E'};
constexpr uint32_t kTrailerVersion = 4;

struct TrailerForm {
  uint32_t version;
  size_t head_words;   // after the version: [section count,] record count
  size_t record_size;  // bytes
  bool host_records;
};
constexpr TrailerForm kTrailerForms[] = {{2, 2, 12, false}, {3, 1, 20, false}, {4, 1, 20, true}};
constexpr size_t kRangeRecordSize = 16;
// The services keep a handful of records: a longer block is no state's.
constexpr uint32_t kMostHostRecordBytes = 1 << 20;

using Clock = std::chrono::steady_clock;

// When an operation was queued (the game frames begun so far, the host's time, how long
// the three game frames before took and the longest of them), the longest gap between
// two frames' begins since the last frame before it, and the frames that could not take
// it.
struct Queued {
  uint64_t frame = 0;
  Clock::time_point at;
  std::chrono::nanoseconds pace{0};
  std::chrono::nanoseconds longest_step{0};
  std::chrono::nanoseconds longest_gap{0};
  int frames_tried = 0;
};

struct LoadedState {
  Queued queued;
  std::unique_ptr<uint8_t[]> image;
  bool has_code_state = false;
  std::vector<overlays::LoadedSection> sections;
  MappedRangeTable ranges{};
  // The OS services' block; none in a state of an earlier form.
  std::optional<std::vector<uint8_t>> host_records;
};

std::mutex state_mutex;
std::optional<LoadedState> queued_load;
// A save waiting for the game's next frame; its requester waits for the result.
struct SaveRequest {
  Queued queued;
  fs::path path;
  std::optional<SaveStateResult> result;
};
std::shared_ptr<SaveRequest> queued_save;
// A save taken and not yet on the disk: its file is written on a thread of its own once
// its frame has gone on, one at a time.
bool state_writing = false;
std::condition_variable save_finished;
// A save whose game runs no frame for this long is withdrawn: the game has stopped.
constexpr std::chrono::seconds kSaveFrameWait{10};
// An operation none of whose frames could take it in this many is refused: the host did
// not come to rest for it, or the live threads could not take a load's image.
constexpr int kMostFramesTried = 30;
std::atomic<uint8_t*> published_rdram{nullptr};
// Set once, before the game starts; read on the game thread.
StateServices state_services;
std::atomic<uint64_t> frames_begun{0};
std::atomic<uint64_t> loads_applied{0};
std::atomic<uint64_t> saves_captured{0};
// Under the mutex: the last operation taken, and the host's time at the last game
// frames' begins, the newest last.
StateWait last_wait;
constexpr size_t kPaceFrames = 3;
std::array<Clock::time_point, kPaceFrames + 1> frame_begins{};

// With the mutex held.
Queued queued_now() {
  Queued queued{frames_begun.load(), Clock::now()};
  if (queued.frame <= kPaceFrames)
    return queued;
  queued.pace = frame_begins.back() - frame_begins.front();
  for (size_t i = 1; i < frame_begins.size(); ++i)
    queued.longest_step =
        std::max<std::chrono::nanoseconds>(queued.longest_step, frame_begins[i] - frame_begins[i - 1]);
  return queued;
}

// With the mutex held, as a game frame begins: its time, and the gap since the frame
// before for the operation queued and for the last one taken, whose gaps end with the
// first frame after the one that took it.
void note_frame_begin() {
  const Clock::time_point now = Clock::now();
  if (frames_begun.load() > 0) {
    const std::chrono::nanoseconds gap = now - frame_begins.back();
    for (Queued* queued :
         {queued_load ? &queued_load->queued : nullptr, queued_save ? &queued_save->queued : nullptr}) {
      if (queued != nullptr)
        queued->longest_gap = std::max(queued->longest_gap, gap);
    }
    if (!last_wait.gaps_whole) {
      last_wait.longest_gap = std::max(last_wait.longest_gap, gap);
      last_wait.gaps_whole = true;
    }
  }
  std::shift_left(frame_begins.begin(), frame_begins.end(), 1);
  frame_begins.back() = now;
  frames_begun.fetch_add(1);
}

// With the mutex held, as an operation queued at `queued` is taken.
void note_taken(const Queued& queued) {
  const Clock::time_point now = Clock::now();
  last_wait = {frames_begun.load() - queued.frame,
               now - queued.at,
               now - frame_begins.back(),
               queued.pace,
               queued.longest_step,
               queued.longest_gap,
               false};
}

// Guest memory and the code state that goes with it, copied at the state's moment.
struct Capture {
  struct alignas(32) Block {
    uint8_t bytes[32];
  };
  std::unique_ptr<Block[]> image;
  std::vector<uint8_t> trailer;
};
// The image the next save copies guest memory into, under the mutex: made by the first
// request and kept from save to save. A new one takes the faults of its 64 MiB of pages
// in the copy, which the game's frame then stood for.
std::unique_ptr<Capture::Block[]> kept_image;
constexpr size_t kImageBlocks = kSaveStateImageSize / sizeof(Capture::Block);

// On the requester's thread: makes the image unless one is kept (or a save being written
// has it), every page of it touched, and the pages of guest memory the capture reads.
void keep_an_image() {
  {
    std::lock_guard lock(state_mutex);
    if (kept_image || state_writing)
      return;
  }
  make_guest_pages_present(published_rdram.load(), kSaveStateImageSize);
  auto image = std::make_unique<Capture::Block[]>(kImageBlocks);
  std::lock_guard lock(state_mutex);
  if (!kept_image)
    kept_image = std::move(image);
}

void put32(std::vector<uint8_t>& out, uint32_t value) {
  for (int i = 0; i < 4; ++i)
    out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

uint32_t get32(const uint8_t* bytes) {
  return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24;
}

std::vector<uint8_t> make_header() {
  std::vector<uint8_t> header(kMagic, kMagic + sizeof kMagic);
  put32(header, kSaveStateVersion);
  put32(header, kSaveStateImageSize);
  put32(header, 0);
  put32(header, kTrailerFollows);
  return header;
}

std::vector<uint8_t> make_trailer(uint8_t* rdram) {
  std::vector<uint8_t> out(kTrailerMagic, kTrailerMagic + sizeof kTrailerMagic);
  put32(out, kTrailerVersion);
  const std::vector<overlays::LoadedSection> sections = overlays::loaded_sections();
  put32(out, static_cast<uint32_t>(sections.size()));
  for (const overlays::LoadedSection& section : sections) {
    const overlays::SectionRange range = overlays::get_section_range(section.position);
    put32(out, section.load_address);
    put32(out, static_cast<uint32_t>(overlays::section_number(section.position)));
    put32(out, range.guest_address);
    put32(out, range.rom_address);
    put32(out, range.size);
  }
  for (const MappedRange& range : mapped_range_table()) {
    put32(out, range.valid);
    put32(out, range.virtual_start);
    put32(out, range.physical_start);
    put32(out, range.size);
  }
  const std::vector<uint8_t> host_records =
      state_services.host_records != nullptr ? state_services.host_records(rdram) : std::vector<uint8_t>();
  put32(out, static_cast<uint32_t>(host_records.size()));
  out.insert(out.end(), host_records.begin(), host_records.end());
  return out;
}

SaveStateResult other_build(uint32_t number, const char* what) {
  std::fprintf(stderr, "[WARN] The save state names code section %u, %s; it was made by another build.\n", number,
               what);
  return SaveStateResult::OtherBuild;
}

// The section a record names, when this build has it where the record says: its
// position, or the reason the state cannot be loaded.
SaveStateResult find_section(const TrailerForm& form, const uint8_t* record, size_t& position) {
  const uint32_t number = get32(record + 4);
  position = overlays::section_position(number);
  if (position >= overlays::section_count())
    return other_build(number, "which this build does not have");
  const overlays::SectionRange here = overlays::get_section_range(position);
  overlays::SectionRange saved{here.rom_address, get32(record + 8), here.size};
  if (form.version >= 3)
    saved = {get32(record + 12), get32(record + 8), get32(record + 16)};
  if (!(saved == here))
    return other_build(number, "which this build links or places elsewhere");
  return SaveStateResult::Ok;
}

// Reads what follows the image. No bytes at all: a state without code state, unless
// its header said a trailer follows. Invalid when the trailer is malformed or followed
// by more bytes (its record count is checked against the file's length before anything
// is allocated); OtherBuild when it names sections this build does not have where the
// state had them.
SaveStateResult read_trailer(std::ifstream& file, bool trailer_follows, LoadedState& state) {
  const std::streamoff start = file.tellg();
  file.seekg(0, std::ios::end);
  const std::streamoff end = file.tellg();
  file.seekg(start);
  if (start < 0 || end < start)
    return SaveStateResult::Invalid;
  const uint64_t left = static_cast<uint64_t>(end - start);
  if (left == 0)
    return trailer_follows ? SaveStateResult::Invalid : SaveStateResult::Ok;
  uint8_t head[20];
  file.read(reinterpret_cast<char*>(head), 12);
  if (file.gcount() != 12 || std::memcmp(head, kTrailerMagic, sizeof kTrailerMagic) != 0)
    return SaveStateResult::Invalid;
  const TrailerForm* form = nullptr;
  for (const TrailerForm& f : kTrailerForms) {
    if (f.version == get32(head + 8))
      form = &f;
  }
  if (form == nullptr)
    return SaveStateResult::Invalid;
  const size_t head_size = 12 + 4 * form->head_words;
  file.read(reinterpret_cast<char*>(head + 12), static_cast<std::streamsize>(head_size - 12));
  if (static_cast<size_t>(file.gcount()) != head_size - 12)
    return SaveStateResult::Invalid;
  const uint32_t count = get32(head + head_size - 4);
  const uint64_t records_end = head_size + uint64_t{count} * form->record_size + kMappedRangeCount * kRangeRecordSize;
  // The services' block says its own length, checked once it is read.
  const bool sized = form->host_records ? left >= records_end + 4 && left - records_end - 4 <= kMostHostRecordBytes
                                        : left == records_end;
  if (!sized)
    return SaveStateResult::Invalid;
  if (form->version == 2 && get32(head + 12) != overlays::section_count()) {
    std::fprintf(stderr, "[WARN] The save state comes from a table of %u code sections; this build has %zu.\n",
                 get32(head + 12), overlays::section_count());
    return SaveStateResult::OtherBuild;
  }
  std::vector<uint8_t> body(left - head_size);
  file.read(reinterpret_cast<char*>(body.data()), static_cast<std::streamsize>(body.size()));
  if (static_cast<size_t>(file.gcount()) != body.size())
    return SaveStateResult::Invalid;
  if (form->host_records) {
    const size_t block = records_end - head_size + 4;
    if (get32(body.data() + block - 4) != body.size() - block)
      return SaveStateResult::Invalid;
    state.host_records.emplace(body.begin() + static_cast<std::ptrdiff_t>(block), body.end());
  }
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* record = body.data() + size_t{i} * form->record_size;
    size_t position = 0;
    if (const SaveStateResult found = find_section(*form, record, position); found != SaveStateResult::Ok)
      return found;
    state.sections.push_back({get32(record), position});
  }
  for (size_t i = 0; i < kMappedRangeCount; ++i) {
    const uint8_t* record = body.data() + size_t{count} * form->record_size + i * kRangeRecordSize;
    state.ranges[i] =
        MappedRange{static_cast<uint8_t>(get32(record) != 0), get32(record + 4), get32(record + 8), get32(record + 12)};
    if (!can_map(state.ranges[i]))
      return SaveStateResult::Invalid;
  }
  state.has_code_state = true;
  return SaveStateResult::Ok;
}

bool game_running() { return published_rdram.load() != nullptr && is_game_started(); }

}  // namespace

void publish_guest_memory(uint8_t* rdram) { published_rdram.store(rdram); }

void set_state_services(const StateServices& services) { state_services = services; }

uint64_t loaded_state_count() { return loads_applied.load(); }

uint64_t saved_state_count() { return saves_captured.load(); }

StateWait last_state_wait() {
  std::lock_guard lock(state_mutex);
  return last_wait;
}

SaveStateResult request_save_state(const fs::path& path) {
  if (!game_running())
    return SaveStateResult::NotRunning;
  std::error_code error;
  if (path.has_parent_path())
    fs::create_directories(path.parent_path(), error);
  if (error)
    return SaveStateResult::WriteFailed;
  keep_an_image();
  std::unique_lock lock(state_mutex);
  if (queued_load || queued_save || state_writing)
    return SaveStateResult::AlreadyQueued;
  const auto request = std::make_shared<SaveRequest>();
  request->path = path;
  request->queued = queued_now();
  queued_save = request;
  // The answer comes once the file is written or failed to be, or once the game's frames
  // could not take the save: a save is never called done before it is on the disk. A
  // game that runs no frame meanwhile has stopped, and its save is withdrawn; a save
  // that has been taken is waited for.
  const auto answered = [&] { return request->result.has_value(); };
  uint64_t frames_seen = frames_begun.load();
  while (!save_finished.wait_for(lock, kSaveFrameWait, answered)) {
    const uint64_t frames_now = frames_begun.load();
    if (frames_now != frames_seen) {
      frames_seen = frames_now;
      continue;
    }
    if (queued_save == request) {
      queued_save.reset();
      return SaveStateResult::NotSafe;
    }
  }
  return *request->result;
}

SaveStateResult request_load_state(const fs::path& path) {
  if (!game_running())
    return SaveStateResult::NotRunning;
  {
    std::lock_guard lock(state_mutex);
    if (queued_load || queued_save)
      return SaveStateResult::AlreadyQueued;
  }
  std::ifstream file(path, std::ios::binary);
  if (!file.is_open())
    return SaveStateResult::ReadFailed;
  uint8_t header[kHeaderSize];
  file.read(reinterpret_cast<char*>(header), kHeaderSize);
  if (file.gcount() != kHeaderSize || std::memcmp(header, kMagic, sizeof kMagic) != 0)
    return SaveStateResult::Invalid;
  if (get32(header + 16) != kSaveStateVersion)
    return SaveStateResult::OtherVersion;
  if (get32(header + 20) != kSaveStateImageSize || get32(header + 24) != 0)
    return SaveStateResult::Invalid;
  LoadedState state;
  // The read fills the whole image (or the state is refused): no clearing first.
  state.image = std::make_unique_for_overwrite<uint8_t[]>(kSaveStateImageSize);
  file.read(reinterpret_cast<char*>(state.image.get()), kSaveStateImageSize);
  if (file.gcount() != kSaveStateImageSize)
    return SaveStateResult::Invalid;
  const bool trailer_follows = get32(header + kTrailerFlagOffset) == kTrailerFollows;
  if (const SaveStateResult trailer = read_trailer(file, trailer_follows, state); trailer != SaveStateResult::Ok)
    return trailer;
  // The game's frame copies the image over guest memory: its pages are made here.
  make_guest_pages_present(published_rdram.load(), kSaveStateImageSize);
  std::lock_guard lock(state_mutex);
  state.queued = queued_now();
  queued_load = std::move(state);
  return SaveStateResult::Ok;
}

std::string_view save_state_result_text(SaveStateResult result) {
  switch (result) {
    case SaveStateResult::Ok:
      return "OK";
    case SaveStateResult::NotRunning:
      return "The game is not running yet.";
    case SaveStateResult::NotSafe:
      return "The game has not reached a safe save point yet. Try again after the next game frame.";
    case SaveStateResult::ReadFailed:
      return "Could not read that save-state slot.";
    case SaveStateResult::WriteFailed:
      return "Could not write that save-state slot.";
    case SaveStateResult::Invalid:
      return "That save-state slot is missing or invalid.";
    case SaveStateResult::AlreadyQueued:
      return "A save-state operation is already queued.";
    case SaveStateResult::OtherBuild:
      return "That save state was made by a build whose game code differs from this one.";
    case SaveStateResult::OtherVersion:
      return "That save state has another format version than this build of Tarvolo Velt reads.";
  }
  return "Unknown save-state error.";
}

namespace {

// Copies guest memory into `image`, or into a new one where it is null.
Capture capture(uint8_t* rdram, std::unique_ptr<Capture::Block[]> image = nullptr) {
  Capture taken;
  taken.image = image ? std::move(image) : std::make_unique<Capture::Block[]>(kImageBlocks);
  std::memcpy(taken.image.get(), rdram, kSaveStateImageSize);
  taken.trailer = make_trailer(rdram);
  return taken;
}

bool write_capture(const fs::path& path, const Capture& taken, std::string* why) {
  std::error_code error;
  if (path.has_parent_path())
    fs::create_directories(path.parent_path(), error);
  if (error) {
    if (why != nullptr)
      *why = "Could not create the folder " + path.parent_path().string() + ": " + error.message();
    return false;
  }
  // Written beside the slot and renamed over it, so a failed write keeps the old state.
  const std::vector<uint8_t> header = make_header();
  return platform::files::replace_file(
      path, {header, {reinterpret_cast<const uint8_t*>(taken.image.get()), kSaveStateImageSize}, taken.trailer}, why);
}

void tell_load_refused(const std::string& why) {
  const std::string message = "The queued save state was not loaded: " + why + ".";
  if (state_services.load_refused != nullptr)
    state_services.load_refused(message);
  else
    std::fprintf(stderr, "[WARN] %s\n", message.c_str());
}

// With the mutex held: answers a save, and wakes its requester.
void answer(SaveRequest& save, SaveStateResult result) {
  save.result = result;
  save_finished.notify_all();
}

// Writes a save's capture and answers it once the file is whole on the disk or failed;
// its image is kept for the next save's.
void write_and_answer(const std::shared_ptr<SaveRequest>& save, Capture& taken) {
  std::string why;
  const bool written = write_capture(save->path, taken, &why);
  if (!written)
    std::fprintf(stderr, "[WARN] Could not write the save state %s: %s\n", save->path.c_str(), why.c_str());
  std::lock_guard lock(state_mutex);
  state_writing = false;
  kept_image = std::move(taken.image);
  answer(*save, written ? SaveStateResult::Ok : SaveStateResult::WriteFailed);
}

// A frame that could not take the operation queued, for `why`: once it has had its
// frames, the operation is refused (a load told through the services, a save answered
// NotSafe); else it waits for the next frame.
void note_frame_not_taken(const std::string& why) {
  std::unique_lock lock(state_mutex);
  if (!queued_load && !queued_save)
    return;  // withdrawn meanwhile
  Queued& queued = queued_load ? queued_load->queued : queued_save->queued;
  if (++queued.frames_tried < kMostFramesTried)
    return;
  if (queued_load) {
    queued_load.reset();
    lock.unlock();
    tell_load_refused(why);
    return;
  }
  std::fprintf(stderr, "[WARN] The queued save state was not saved: %s.\n", why.c_str());
  answer(*queued_save, SaveStateResult::NotSafe);
  queued_save.reset();
}

// At rest, with the load taken from the queue: copies it over guest memory unless the
// live threads cannot take it, in which case it goes back to the queue for the next
// frame, or is refused after a few. Whether it was applied.
bool apply_load(uint8_t* rdram, std::optional<LoadedState>& load) {
  const std::vector<uint8_t>* host_records = load->host_records ? &*load->host_records : nullptr;
  const std::string blocker =
      state_services.load_blocker != nullptr ? state_services.load_blocker(rdram, load->image.get(), host_records) : "";
  if (!blocker.empty()) {
    {
      std::lock_guard lock(state_mutex);
      // A load queued meanwhile replaces this one.
      if (queued_load)
        return false;
      queued_load = std::move(load);
    }
    note_frame_not_taken(blocker);
    return false;
  }
  // Taken once the moment is made and the image agrees with it: the copy that follows is
  // the state's own, as a save's copy and its file are.
  {
    std::lock_guard lock(state_mutex);
    note_taken(load->queued);
  }
  std::memcpy(rdram, load->image.get(), kSaveStateImageSize);
  if (load->has_code_state) {
    overlays::restore_loaded_sections(load->sections);
    set_mapped_ranges(load->ranges);
    overlays::run_data_binders(rdram);
  }
  if (state_services.adopt != nullptr)
    state_services.adopt(rdram, host_records);
  loads_applied.fetch_add(1);
  return true;
}

}  // namespace

void perform_queued_state(uint8_t* rdram) {
  {
    std::lock_guard lock(state_mutex);
    note_frame_begin();
    if (!queued_load && !queued_save)
      return;
  }
  // The moment is made, not waited for: the host holds back what it would start for the
  // guest, and what it has under way ends. A frame that does not come to rest goes on as
  // any other, and the next tries again; a quit takes nothing and refuses nothing.
  const std::string unsettled = state_services.settle != nullptr ? state_services.settle(rdram) : "";
  const auto resume = [](bool restored) {
    if (state_services.resume != nullptr)
      state_services.resume(restored);
  };
  if (!unsettled.empty()) {
    resume(false);
    if (!exit_requested())
      note_frame_not_taken(unsettled);
    return;
  }
  std::optional<LoadedState> load;
  std::shared_ptr<SaveRequest> save;
  std::unique_ptr<Capture::Block[]> image;
  {
    std::lock_guard lock(state_mutex);
    if (queued_load) {
      load = std::move(queued_load);
      queued_load.reset();
    } else if (queued_save) {
      save = std::move(queued_save);
      queued_save.reset();
      note_taken(save->queued);
      state_writing = true;
      image = std::move(kept_image);
    }
  }
  if (load) {
    resume(apply_load(rdram, load));
    return;
  }
  if (!save) {
    resume(false);
    return;
  }
  // Memory is copied at rest; the host goes on, and the file is written beside the
  // game's frames: written in the frame, its 64 MiB and their flush stood the game still
  // for several of its steps.
  Capture taken = capture(rdram, std::move(image));
  saves_captured.fetch_add(1);
  resume(false);
  platform::start_thread([save, taken = std::move(taken)]() mutable { write_and_answer(save, taken); }).detach();
}

void wait_until_states_written() {
  std::unique_lock lock(state_mutex);
  save_finished.wait(lock, [] { return !state_writing; });
}

bool write_state_file(const fs::path& path, uint8_t* rdram, std::string* why) {
  return write_capture(path, capture(rdram), why);
}

}  // namespace recomp
