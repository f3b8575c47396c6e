#include "state_flight.h"

#include "recomp/game_status.h"
#include "recomp/state_bounds.h"

namespace recomp {

SaveStateResult Flight::blocker(bool save) {
  std::lock_guard lock(mutex_);
  return blocker_locked(save);
}

bool Flight::idle() {
  std::lock_guard lock(mutex_);
  return in_flight_ == nullptr;
}

SaveStateResult Flight::queue(const std::shared_ptr<Operation>& operation) {
  std::lock_guard lock(mutex_);
  if (const SaveStateResult blocked = blocker_locked(!operation->load); blocked != SaveStateResult::Ok)
    return blocked;
  in_flight_ = operation;
  stage_ = Stage::kQueued;
  asked_ = pace_.mark_request();
  frames_tried_ = 0;
  return SaveStateResult::Ok;
}

SaveStateResult Flight::answer_of(const Operation& save) {
  std::unique_lock lock(mutex_);
  uint64_t frames_seen = pace_.frames_begun();
  while (!changed_.wait_for(lock, kSaveFrameWait, [&] { return save.answer.has_value(); })) {
    const uint64_t frames_now = pace_.frames_begun();
    if (frames_now == frames_seen && stage_ == Stage::kQueued)
      end_locked(SaveStateResult::NotSafe);
    frames_seen = frames_now;
  }
  return *save.answer;
}

Flight::Turn Flight::take() {
  std::lock_guard lock(mutex_);
  const bool waiting = in_flight_ && stage_ == Stage::kQueued;
  pace_.frame_begins(waiting ? &asked_ : nullptr);
  if (!waiting)
    return {};
  stage_ = Stage::kTried;
  return {in_flight_, pace_.step()};
}

void Flight::moment_made() {
  std::lock_guard lock(mutex_);
  pace_.taken(asked_);
}

bool Flight::requeue(bool counted) {
  std::lock_guard lock(mutex_);
  stage_ = Stage::kQueued;
  if (!counted)
    return false;
  if (++frames_tried_ < kMostFramesTried && StatePace::Clock::now() - asked_.at < kMostRequestWait)
    return false;
  end_locked(SaveStateResult::NotSafe);
  return true;
}

void Flight::write() {
  std::lock_guard lock(mutex_);
  stage_ = Stage::kWriting;
}

void Flight::answer(SaveStateResult result) {
  std::lock_guard lock(mutex_);
  end_locked(result);
}

void Flight::withdraw() {
  std::lock_guard lock(mutex_);
  if (in_flight_ && stage_ == Stage::kQueued)
    end_locked(SaveStateResult::QuitFirst);
}

void Flight::wait_until_written() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return !in_flight_ || stage_ == Stage::kQueued; });
}

StateWait Flight::last_wait() {
  std::lock_guard lock(mutex_);
  return pace_.last_wait();
}

SaveStateResult Flight::blocker_locked(bool save) const {
  if (in_flight_)
    return SaveStateResult::AlreadyQueued;
  return save && exit_requested() ? SaveStateResult::QuitFirst : SaveStateResult::Ok;
}

void Flight::end_locked(SaveStateResult result) {
  in_flight_->answer = result;
  in_flight_.reset();
  changed_.notify_all();
}

}  // namespace recomp
