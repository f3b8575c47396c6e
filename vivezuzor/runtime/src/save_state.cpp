#include "recomp/save_state.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/safe_file.h"
#include "platform/thread.h"
#include "recomp/game_status.h"
#include "recomp/memory.h"
#include "recomp/overlays.h"
#include "state_flight.h"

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

// Whatever has a destructor below is made once and never destroyed: the game's frames,
// a requester's wait and a save's writer go on with it while the process exits.
Flight& flight = *new Flight;
std::atomic<uint8_t*> published_rdram{nullptr};
// Set once, before the game starts; read on the game thread.
StateServices state_services;
std::atomic<uint64_t> loads_applied{0};
std::atomic<uint64_t> saves_captured{0};

// Guest memory and the code state that goes with it, copied at the state's moment.
struct Capture {
  struct alignas(32) Block {
    uint8_t bytes[32];
  };
  std::unique_ptr<Block[]> image;
  std::vector<uint8_t> trailer;
};
// The image the next save copies guest memory into, under its mutex: made by the first
// request and kept from save to save. A new one takes the faults of its 64 MiB of pages
// in the copy, which the game's frame then stood for.
std::mutex image_mutex;
std::unique_ptr<Capture::Block[]>& kept_image = *new std::unique_ptr<Capture::Block[]>;
constexpr size_t kImageBlocks = kSaveStateImageSize / sizeof(Capture::Block);

// On the requester's thread: makes the image unless one is kept (or an operation is in
// flight: a save's capture has the image, and a request is refused meanwhile anyway),
// every page of it touched, and the pages of guest memory the capture reads.
void keep_an_image() {
  {
    std::lock_guard lock(image_mutex);
    if (kept_image || !flight.idle())
      return;
  }
  make_guest_pages_present(published_rdram.load(), kSaveStateImageSize);
  auto image = std::make_unique<Capture::Block[]>(kImageBlocks);
  std::lock_guard lock(image_mutex);
  if (!kept_image)
    kept_image = std::move(image);
}

std::unique_ptr<Capture::Block[]> take_kept_image() {
  std::lock_guard lock(image_mutex);
  return std::move(kept_image);
}

void keep_image(std::unique_ptr<Capture::Block[]> image) {
  std::lock_guard lock(image_mutex);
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

StateWait last_state_wait() { return flight.last_wait(); }

SaveStateResult request_save_state(const fs::path& path) {
  if (!game_running())
    return SaveStateResult::NotRunning;
  std::error_code error;
  if (path.has_parent_path())
    fs::create_directories(path.parent_path(), error);
  if (error)
    return SaveStateResult::WriteFailed;
  keep_an_image();
  const auto request = std::make_shared<Operation>();
  request->save_path = path;
  if (const SaveStateResult queued = flight.queue(request); queued != SaveStateResult::Ok)
    return queued;
  // The answer comes once the file is written or failed to be, once the game's frames
  // could not take the save, or once the quit withdrew it: a save is never called done
  // before it is on the disk.
  return flight.answer_of(*request);
}

SaveStateResult request_load_state(const fs::path& path) {
  if (!game_running())
    return SaveStateResult::NotRunning;
  if (const SaveStateResult blocked = flight.blocker(false); blocked != SaveStateResult::Ok)
    return blocked;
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
  const auto request = std::make_shared<Operation>();
  request->load = std::move(state);
  // A request that came while the file was read is the one in flight.
  return flight.queue(request);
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
    case SaveStateResult::QuitFirst:
      return "The program quit before the game reached a frame that could save it.";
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

void resume(bool restored) {
  if (state_services.resume != nullptr)
    state_services.resume(restored);
}

// The frame could not take `operation`, for `why`: it waits for the next frame, or, once
// it has had its frames or its time, it is refused (a load told through the services, a
// save answered NotSafe). A frame cut short by the quit refuses nothing.
void not_taken(const Operation& operation, const std::string& why) {
  if (flight.requeue(!exit_requested()) == Flight::Untaken::kWaits)
    return;
  if (operation.load)
    tell_load_refused(why);
  else
    std::fprintf(stderr, "[WARN] The queued save state was not saved: %s.\n", why.c_str());
}

// At rest: copies the load over guest memory unless the live threads cannot take it,
// in which case the frame did not take it. Whether it was applied.
bool apply_load(uint8_t* rdram, const Operation& operation) {
  const LoadedState& load = *operation.load;
  const std::vector<uint8_t>* host_records = load.host_records ? &*load.host_records : nullptr;
  const std::string blocker =
      state_services.load_blocker != nullptr ? state_services.load_blocker(rdram, load.image.get(), host_records) : "";
  if (!blocker.empty()) {
    not_taken(operation, blocker);
    return false;
  }
  std::memcpy(rdram, load.image.get(), kSaveStateImageSize);
  if (load.has_code_state) {
    overlays::restore_loaded_sections(load.sections);
    set_mapped_ranges(load.ranges);
    overlays::run_data_binders(rdram);
  }
  if (state_services.adopt != nullptr)
    state_services.adopt(rdram, host_records);
  // Taken before it is counted: whoever sees the count reads this wait.
  flight.taken();
  loads_applied.fetch_add(1);
  flight.answer(SaveStateResult::Ok);
  return true;
}

// At rest: copies guest memory for the save; the host goes on, and the file is written
// beside the game's frames (written in the frame, its 64 MiB and their flush stood the
// game still for several of its steps), the save answered once it is whole on the disk
// or failed. Its image is kept for the next save's.
void capture_and_write(uint8_t* rdram, const std::shared_ptr<Operation>& save) {
  Capture taken = capture(rdram, take_kept_image());
  flight.taken();
  saves_captured.fetch_add(1);
  flight.write();
  resume(false);
  platform::start_thread([save, taken = std::move(taken)]() mutable {
    std::string why;
    const bool written = write_capture(save->save_path, taken, &why);
    if (!written)
      std::fprintf(stderr, "[WARN] Could not write the save state %s: %s\n", save->save_path.c_str(), why.c_str());
    keep_image(std::move(taken.image));
    flight.answer(written ? SaveStateResult::Ok : SaveStateResult::WriteFailed);
  }).detach();
}

}  // namespace

void perform_queued_state(uint8_t* rdram) {
  const Flight::Turn turn = flight.take();
  if (!turn.operation)
    return;
  // The moment is made, not waited for: the host holds back what it would start for the
  // guest, and what it has under way ends. A frame that does not come to rest goes on as
  // any other, and the next tries again.
  const std::string unsettled = state_services.settle != nullptr ? state_services.settle(rdram, turn.game_step) : "";
  if (!unsettled.empty()) {
    resume(false);
    not_taken(*turn.operation, unsettled);
  } else if (turn.operation->load) {
    resume(apply_load(rdram, *turn.operation));
  } else {
    capture_and_write(rdram, turn.operation);
  }
}

void withdraw_queued_state() { flight.withdraw(); }

void wait_until_states_written() { flight.wait_until_written(); }

bool write_state_file(const fs::path& path, uint8_t* rdram, std::string* why) {
  return write_capture(path, capture(rdram), why);
}

}  // namespace recomp
