#pragma once

// Save states: a snapshot of the first 64 MiB of guest memory with the code sections
// that were loaded and the guest's mapped ranges. A request is checked and queued at
// once and performed at the next game frame, on the game thread, right before the
// guest's per-frame step.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace recomp {

inline constexpr uint32_t kSaveStateVersion = 2;
inline constexpr uint32_t kSaveStateImageSize = 0x4000000;

enum class SaveStateResult : int {
  Ok = 0,
  NotRunning = 1,
  NotSafe = 2,
  ReadFailed = 3,
  WriteFailed = 4,
  Invalid = 5,
  AlreadyQueued = 6,
  // The state names code sections that this build does not have, or has elsewhere.
  OtherBuild = 7,
  // A save state of another format version than this build reads.
  OtherVersion = 8,
};

// Queues a save for the game's next frame and returns once it was written (Ok) or
// failed (WriteFailed, the reason on standard error); NotSafe when no frame came within
// a few seconds (the save is then withdrawn). Never called from the game thread.
SaveStateResult request_save_state(const std::filesystem::path& path);
SaveStateResult request_load_state(const std::filesystem::path& path);
std::string_view save_state_result_text(SaveStateResult result);

// Runs once per game frame on the game thread. A queued operation waits for a frame
// at which the state services (below) let it go ahead; a load that none lets go ahead
// within a few seconds is withdrawn, and the player told why (StateServices::load_withdrawn).
void perform_queued_state(uint8_t* rdram);

// What the guest operating system keeps beside guest memory (its threads' host side,
// the messages and work it has under way for the guest) must agree with the memory a
// state holds: the program installs the services' checks, which name what stands in
// the way (empty when nothing does), and what they take from restored memory. Any of
// them may be null.
struct StateServices {
  std::string (*save_blocker)() = nullptr;
  // `image` is the state's guest memory, in the layout of `rdram`.
  std::string (*load_blocker)(uint8_t* rdram, const uint8_t* image) = nullptr;
  // After the image is copied over guest memory and its code is bound.
  void (*adopt)(uint8_t* rdram) = nullptr;
  // A queued load withdrawn because no frame let it go ahead, with the message that
  // says why; without it the message goes to standard error.
  void (*load_withdrawn)(const std::string& message) = nullptr;
};
void set_state_services(const StateServices& services);

// The states loaded so far in this run, each counted once its image is in guest memory.
uint64_t loaded_state_count();

// Writes the state file at once; false when any part of it could not be written, with
// what failed and why in `why` (when given). The slot then keeps its old state.
bool write_state_file(const std::filesystem::path& path, uint8_t* rdram, std::string* why = nullptr);

// The guest-memory base the requests check for; the runtime start publishes it once
// guest memory is reserved and clears it after releasing it.
void publish_guest_memory(uint8_t* rdram);

}  // namespace recomp
