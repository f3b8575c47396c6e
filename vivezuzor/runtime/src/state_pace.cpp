/*
 * Keeps a sliding window of the last three gaps between frame begins. Each begin closes a gap with
 * the hold that let_go or taken left in held_, then clears it for the new frame. A hold is thus
 * measured after its own frame's begin and before the next one.
 */
#include "state_pace.h"

#include <algorithm>

namespace recomp {

std::chrono::nanoseconds StatePace::step() const {
  // Three gaps need four begins, so at three frames or fewer the window still has empty entries.
  if (frames_begun_ <= kPaceFrames)
    return std::chrono::nanoseconds(0);
  std::chrono::nanoseconds own{0};
  for (const Gap& gap : gaps_)
    own += gap.whole - gap.held;
  return own / kPaceFrames;
}

StatePace::Mark StatePace::mark_request() const {
  Mark mark{frames_begun_, Clock::now()};
  if (frames_begun_ <= kPaceFrames)
    return mark;
  for (const Gap& gap : gaps_) {
    mark.pace += gap.whole;
    mark.longest_step = std::max(mark.longest_step, gap.whole);
  }
  return mark;
}

void StatePace::frame_begins(Mark* waiting) {
  const Clock::time_point now = Clock::now();
  if (frames_begun_ > 0) {
    const std::chrono::nanoseconds gap = now - last_begin_;
    if (waiting != nullptr)
      waiting->longest_gap = std::max(waiting->longest_gap, gap);
    // The last operation's gaps end with the first frame after the one that took it.
    if (!last_wait_.gaps_whole) {
      last_wait_.longest_gap = std::max(last_wait_.longest_gap, gap);
      last_wait_.gaps_whole = true;
    }
    std::shift_left(gaps_.begin(), gaps_.end(), 1);
    gaps_.back() = {gap, held_};
  }
  last_begin_ = now;
  held_ = std::chrono::nanoseconds(0);
  ++frames_begun_;
}

void StatePace::let_go() { held_ = Clock::now() - last_begin_; }

void StatePace::taken(const Mark& asked) {
  const Clock::time_point now = Clock::now();
  held_ = now - last_begin_;
  // The closing false lets the next frame_begins add one more gap. Asked at frame 10 and taken in
  // frame 11, a request waited 1 frame.
  last_wait_ = {frames_begun_ - asked.frame, now - asked.at,    held_, asked.pace,
                asked.longest_step,          asked.longest_gap, false};
}

}  // namespace recomp
