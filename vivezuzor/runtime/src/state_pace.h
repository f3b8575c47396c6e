#pragma once

// The game's pace around a save or load (recomp::StateWait): when the request came, how
// the game's frames went just before it, how long the tries held the frames that tried
// it, the longest gap between two frames' begins while it waited and after it was taken,
// and how long it waited. The save-state code holds one StatePace and calls it under its
// own mutex.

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
  // As the frame that tried a request lets the game go on without its state: the time
  // since the frame began is the try's hold.
  void let_go();
  // As the frame that tried the request marked `asked` lets the game go on with its state
  // taken: the hold as let_go's, and the request's wait becomes the last one.
  void taken(const Mark& asked);

  // One of the game's own steps as the three before the last frame's begin went, each the
  // gap between two frames' begins less what a try held the first of them (0 before the
  // game has had as many): read at each frame that tries a request, so that a burst of
  // fast steps before the request paces none of the tries after it, and a try that holds
  // its frame lengthens none of the tries after it.
  std::chrono::nanoseconds step() const;

  uint64_t frames_begun() const { return frames_begun_; }
  const StateWait& last_wait() const { return last_wait_; }

 private:
  static constexpr size_t kPaceFrames = 3;
  // A gap between two frames' begins, and the part of it a try held the game at the first.
  struct Gap {
    std::chrono::nanoseconds whole{0};
    std::chrono::nanoseconds held{0};
  };

  uint64_t frames_begun_ = 0;
  Clock::time_point last_begin_;
  // What a try held the frame begun last (0 while none let it go).
  std::chrono::nanoseconds held_{0};
  // The last gaps, the newest last.
  std::array<Gap, kPaceFrames> gaps_{};
  StateWait last_wait_;
};

}  // namespace recomp
