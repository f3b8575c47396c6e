#pragma once

// The game's pace around a save or load (recomp::StateWait): when the request came, how
// the game's frames went just before it, the longest gap between two frames' begins
// while it waited and after it was taken, and how long it waited. The save-state code
// holds one StatePace and calls it under its own mutex.

#include <array>
#include <chrono>
#include <cstdint>

#include "recomp/save_state.h"

namespace recomp {

class StatePace {
 public:
  using Clock = std::chrono::steady_clock;

  // What a request saw as it came: the game frames begun so far, the host's time, how
  // long the three game frames before took and the longest of them, and the longest gap
  // between two frames' begins since the last frame before it.
  struct Mark {
    uint64_t frame = 0;
    Clock::time_point at;
    std::chrono::nanoseconds pace{0};
    std::chrono::nanoseconds longest_step{0};
    std::chrono::nanoseconds longest_gap{0};
  };

  // At a request.
  Mark mark_request() const;
  // As a game frame begins, with the mark of the request waiting for a frame (null when
  // none is): the gap since the frame before counts for it, and for the last operation
  // taken until its gaps are whole.
  void frame_begins(Mark* waiting);
  // As the request marked `asked` is taken: it becomes the last wait.
  void taken(const Mark& asked);

  // One of the game's steps as the three before the last frame's begin went (0 before the
  // game has had as many): read at each frame that tries a request, so that a burst of
  // fast steps before the request paces none of the tries after it.
  std::chrono::nanoseconds step() const;

  uint64_t frames_begun() const { return frames_begun_; }
  const StateWait& last_wait() const { return last_wait_; }

 private:
  static constexpr size_t kPaceFrames = 3;
  uint64_t frames_begun_ = 0;
  // The host's time at the last game frames' begins, the newest last.
  std::array<Clock::time_point, kPaceFrames + 1> frame_begins_{};
  StateWait last_wait_;
};

}  // namespace recomp
