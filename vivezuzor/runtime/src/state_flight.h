#pragma once

// The one save or load in flight, from its request to its answer, and the game's pace
// around it (StatePace). The save-state code holds one Flight; it changes only by the
// transitions below, each made under the flight's mutex:
//   queue      a request goes in flight, waiting for a frame (refused while another is
//              in flight: no load reads a slot whose save is still being written)
//   take       a game frame begins and tries the request waiting for one
//   requeue    the frame could not take it and lets the game go on: the request waits
//              for the next frame, or is refused once it has had its frames or its time
//              (recomp/state_bounds.h)
//   taken      the frame took its state (a load applied, a save's memory copied) and
//              lets the game go on
//   write      the frame captured a save, whose file is being written
//   answer     the request ends, a save's requester with its answer
//   withdraw   the quit's end: a request no frame is trying ends without its state
// and answer_of, the requester's wait for its save's answer, ends a save that no frame is
// trying once the game has begun no frame for kSaveFrameWait (the game stopped stepping).

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "recomp/memory.h"
#include "recomp/overlays.h"
#include "recomp/save_state.h"
#include "state_pace.h"

namespace recomp {

// A state file as a load read it.
struct LoadedState {
  std::unique_ptr<uint8_t[]> image;
  bool has_code_state = false;
  std::vector<overlays::LoadedSection> sections;
  MappedRangeTable ranges{};
  // The OS services' block; none in a state of an earlier form.
  std::optional<std::vector<uint8_t>> host_records;
};

// What a request asks for, and its answer.
struct Operation {
  // A load's state; none for a save.
  std::optional<LoadedState> load;
  std::filesystem::path save_path;
  // Once it has ended: a save's answer, which its requester waits for (a load's has none
  // waiting).
  std::optional<SaveStateResult> answer;
};

class Flight {
 public:
  // What a frame that begins is to try: the request taken (null when none waits), and one
  // of the game's own steps as the frames just before went (StatePace::step).
  struct Turn {
    std::shared_ptr<Operation> operation;
    std::chrono::nanoseconds game_step{0};
  };
  // What became of a request its frame could not take.
  enum class Untaken {
    kWaits,    // for the next frame
    kRefused,  // answered NotSafe: it had its frames or its time
  };

  // Why a request cannot go in flight now, or Ok: a save asked once the program quits
  // would wait for frames that take nothing.
  SaveStateResult blocker(bool save);
  // Whether no request is in flight (a save's capture may hold the kept image).
  bool idle();
  SaveStateResult queue(const std::shared_ptr<Operation>& operation);
  // The requester's wait for its save's answer. A game that begins no frame for
  // kSaveFrameWait meanwhile has stopped: a save no frame is at then ends, answered
  // NotSafe.
  SaveStateResult answer_of(const Operation& save);
  Turn take();
  // The frame trying the request took its state and lets the game go on: the request's
  // wait is the last one.
  void taken();
  // The frame trying the request lets the game go on without its state. A frame cut
  // short by the quit (`counted` false) refuses nothing.
  Untaken requeue(bool counted);
  // The save taken is being written.
  void write();
  // The request ends with `result`: a load at its frame, a save once its file is written.
  void answer(SaveStateResult result);
  // The quit's end: a request no frame is trying ends, answered QuitFirst.
  void withdraw();
  // Until no frame is at a request and no save's file is being written.
  void wait_until_written();
  StateWait last_wait();

 private:
  // Queued: waiting for a frame. Tried: a frame is at it (settling, applying the load or
  // capturing the save). Writing: the save's file is being written. Only the one at it
  // ends a request Tried (the game thread) or Writing (the writer); the quit's withdrawal
  // and a stopped game's (answer_of) end only a request Queued.
  enum class Stage { kQueued, kTried, kWriting };

  SaveStateResult blocker_locked(bool save) const;
  // The request in flight ends with `result`, and every wait on the flight looks again.
  void end_locked(SaveStateResult result);

  std::mutex mutex_;
  // Notified whenever the request in flight ends.
  std::condition_variable changed_;
  std::shared_ptr<Operation> in_flight_;
  Stage stage_ = Stage::kQueued;
  // The pace as the request came, and its gaps since.
  StatePace::Mark asked_;
  // The frames that tried it and could not take it, the quit's aside.
  int frames_tried_ = 0;
  StatePace pace_;
};

}  // namespace recomp
