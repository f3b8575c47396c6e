#pragma once

// Save states: a snapshot of the first 64 MiB of guest memory with the code sections
// that were loaded, the guest's mapped ranges and what the OS services keep beside
// guest memory (their block, below). A request is checked and queued at
// once and performed at the next game frame, on the game thread, right before the
// guest's per-frame step.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "recomp/state_bounds.h"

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
  // The program quit before any game frame took the save (withdraw_queued_state), or
  // was quitting when it was asked for.
  QuitFirst = 9,
};

// Queues a save for the game's next frame and returns once it was written (Ok) or
// failed (WriteFailed, the reason on standard error). NotSafe when the game's frames
// could not take it (see perform_queued_state), or when the game begins no frame for
// kSaveFrameWait (it has stopped), the save then withdrawn; QuitFirst when the quit
// withdrew it. AlreadyQueued while another save or load is in flight: queued, being taken, or a
// save whose file is being written (a load then never reads the slot's earlier file).
// Never called from the game thread.
SaveStateResult request_save_state(const std::filesystem::path& path);
SaveStateResult request_load_state(const std::filesystem::path& path);
std::string_view save_state_result_text(SaveStateResult result);

// Runs once per game frame on the game thread. A queued operation is taken at that
// frame: the state services (below) bring the guest and the host to rest for it, the
// save is captured or the load applied, and the host goes on. A frame they do not bring
// to rest within its try, or that finds the live threads unable to take a load's image,
// takes nothing and goes on; after kMostFramesTried such frames, or at the first such
// frame kMostRequestWait or more after the request (recomp/state_bounds.h), the operation
// is refused, a load with the player told why (StateServices::load_refused), a save
// answered NotSafe (the reason on standard error). Once the program quits a frame takes nothing and refuses nothing.
// A save's file is written on a thread of its own once the host goes on, and the save
// answered once it is whole on the disk.
void perform_queued_state(uint8_t* rdram);
// The quit's end, once no frame takes a state any more: an operation no frame has taken
// is withdrawn, a save answered QuitFirst and a load dropped. One a frame has taken is
// left to end.
void withdraw_queued_state();
// Waits until no operation a frame has taken is under way, a save's file included (the
// quit's end: a state is never cut off half-way).
void wait_until_states_written();

// What the guest operating system keeps beside guest memory (its threads' host side,
// the messages and work it has under way for the guest) must agree with the memory a
// state holds: the program installs the services that bring it to rest for a state,
// check a state's image against it and take what they need from restored memory. Any
// of them may be null.
//
// What the services keep beside guest memory that a state must carry (the armed
// timers) travels in the state file as a block of theirs: taken at the capture, handed
// back to the check and the adoption of a load, its bytes read by no one else. A state
// of an earlier form has none (null).
struct StateServices {
  // On the game thread at a frame: holds back what the host would start for the guest
  // and lets what is under way end, within a try of a few of the game's retraces or of
  // its steps (`game_step`: how long one of the game's own steps took in the frames just
  // before this one, what the tries held them left out; 0 before the game has had as
  // many) and never past the program's quit. Empty once at rest; else what kept it from
  // rest, and the operation waits for the next frame.
  std::string (*settle)(uint8_t* rdram, std::chrono::nanoseconds game_step) = nullptr;
  // After every settle: the host goes on. `restored` once a loaded image is in guest
  // memory, so that what the host held back for the timeline left behind is dropped.
  void (*resume)(bool restored) = nullptr;
  // At rest, as guest memory is captured: the services' block for the state.
  std::vector<uint8_t> (*host_records)(uint8_t* rdram) = nullptr;
  // At rest: empty when `image`, the state's guest memory in the layout of `rdram`, can
  // be copied over it with the services' block; else why not (a malformed block too).
  std::string (*load_blocker)(uint8_t* rdram, const uint8_t* image, const std::vector<uint8_t>* host_records) = nullptr;
  // After the image is copied over guest memory and its code is bound.
  void (*adopt)(uint8_t* rdram, const std::vector<uint8_t>* host_records) = nullptr;
  // A queued load refused at its frames, with the message that says why; without it
  // the message goes to standard error.
  void (*load_refused)(const std::string& message) = nullptr;
};
void set_state_services(const StateServices& services);

// The states loaded and saved so far in this run, each counted once its image is in
// guest memory or captured.
uint64_t loaded_state_count();
uint64_t saved_state_count();

// How the last operation taken went from its request to its frame: the game frames
// that began from the request on until the one that took it (that one included; 0 when
// it was taken by the frame under way as it was queued), the host time from the request
// until that frame had taken it and let the game go on, the part of it the game stood for
// the state (from the begin of the frame that took it: the host brought to rest, the
// load's image checked, guest memory copied into a save's image, or a load's copied over
// it with its code bound and the services' adoption; a save's file comes after), how
// long the three game frames just before the request took (from the begin of the first
// to the begin of the one after the third; 0 before the game has had as many) and the
// longest of them, and the longest time between two game frames' begins from the last
// before the request to the first after the one that took it, the gaps whole once that
// frame has begun.
struct StateWait {
  uint64_t frames = 0;
  std::chrono::nanoseconds time{0};
  std::chrono::nanoseconds stand{0};
  std::chrono::nanoseconds pace{0};
  std::chrono::nanoseconds longest_step{0};
  std::chrono::nanoseconds longest_gap{0};
  bool gaps_whole = true;
};
StateWait last_state_wait();

// Writes the state file at once; false when any part of it could not be written, with
// what failed and why in `why` (when given). The slot then keeps its old state.
bool write_state_file(const std::filesystem::path& path, uint8_t* rdram, std::string* why = nullptr);

// The guest-memory base the requests check for; the runtime start publishes it once
// guest memory is reserved and clears it after releasing it.
void publish_guest_memory(uint8_t* rdram);

}  // namespace recomp
