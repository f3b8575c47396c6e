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
  // Checked again under the mutex: a request that came while this one's file was read is
  // the one in flight.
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
  // At each kSaveFrameWait without an answer the frames begun are counted again: none
  // since the last look, with the save still queued, is a game that stopped stepping. A
  // save a frame or its writer is at is waited for, however long its file takes.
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
  // Every frame begins here, whether it tries anything or not: the game's pace is made of
  // them all.
  const bool waiting = in_flight_ && stage_ == Stage::kQueued;
  pace_.frame_begins(waiting ? &asked_ : nullptr);
  if (!waiting)
    return {};
  stage_ = Stage::kTried;
  // Read at every try, so that the pace of this try is that of the game's own steps just
  // before it, the holds of the tries before it left out.
  return {in_flight_, pace_.step()};
}

void Flight::taken() {
  std::lock_guard lock(mutex_);
  pace_.taken(asked_);
}

Flight::Untaken Flight::requeue(bool counted) {
  std::lock_guard lock(mutex_);
  pace_.let_go();
  stage_ = Stage::kQueued;
  if (!counted)
    return Untaken::kWaits;
  // The frames and the time count from the request: a request is refused at the first try
  // that fails once either is over, never between tries.
  if (++frames_tried_ < kMostFramesTried && StatePace::Clock::now() - asked_.at < kMostRequestWait)
    return Untaken::kWaits;
  end_locked(SaveStateResult::NotSafe);
  return Untaken::kRefused;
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
  // A request a frame or a writer is at ends there.
  if (in_flight_ && stage_ == Stage::kQueued)
    end_locked(SaveStateResult::QuitFirst);
}

void Flight::wait_until_written() {
  std::unique_lock lock(mutex_);
  // Queued is no work under way: the quit's end withdraws such a request.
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
  // The requester reads its answer from its own Operation, which it holds: the flight may
  // drop the request at once.
  in_flight_->answer = result;
  in_flight_.reset();
  changed_.notify_all();
}

}  // namespace recomp
