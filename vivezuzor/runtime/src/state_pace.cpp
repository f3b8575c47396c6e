#include "state_pace.h"

#include <algorithm>

namespace recomp {

std::chrono::nanoseconds StatePace::step() const {
  if (frames_begun_ <= kPaceFrames)
    return std::chrono::nanoseconds(0);
  return (frame_begins_.back() - frame_begins_.front()) / kPaceFrames;
}

StatePace::Mark StatePace::mark_request() const {
  Mark mark{frames_begun_, Clock::now()};
  if (frames_begun_ <= kPaceFrames)
    return mark;
  mark.pace = frame_begins_.back() - frame_begins_.front();
  for (size_t i = 1; i < frame_begins_.size(); ++i)
    mark.longest_step = std::max<std::chrono::nanoseconds>(mark.longest_step, frame_begins_[i] - frame_begins_[i - 1]);
  return mark;
}

void StatePace::frame_begins(Mark* waiting) {
  const Clock::time_point now = Clock::now();
  if (frames_begun_ > 0) {
    const std::chrono::nanoseconds gap = now - frame_begins_.back();
    if (waiting != nullptr)
      waiting->longest_gap = std::max(waiting->longest_gap, gap);
    // The last operation's gaps end with the first frame after the one that took it.
    if (!last_wait_.gaps_whole) {
      last_wait_.longest_gap = std::max(last_wait_.longest_gap, gap);
      last_wait_.gaps_whole = true;
    }
  }
  std::shift_left(frame_begins_.begin(), frame_begins_.end(), 1);
  frame_begins_.back() = now;
  ++frames_begun_;
}

void StatePace::taken(const Mark& asked) {
  const Clock::time_point now = Clock::now();
  last_wait_ = {frames_begun_ - asked.frame, now - asked.at, now - frame_begins_.back(), asked.pace, asked.longest_step,
                asked.longest_gap,           false};
}

}  // namespace recomp
